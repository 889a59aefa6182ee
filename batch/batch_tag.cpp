#include "batch/batch_tag.h"

namespace pexa {

bool IsBatchTagName(std::string_view tag) {
  constexpr std::string_view kPrefix = "pexaBatch_";
  constexpr size_t kMaxBytes = 30;
  if (tag.substr(0, kPrefix.size()) != kPrefix || tag.size() > kMaxBytes) return false;
  for (char c : tag)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

}  // namespace pexa
