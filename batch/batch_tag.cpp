#include "batch/batch_tag.h"

namespace pexa {

bool IsBatchTagName(std::string_view tag) { return IsLocatorTagName(tag, "pexaBatch_"); }

bool IsLocatorTagName(std::string_view tag, std::string_view prefix) {
  constexpr size_t kMaxBytes = 30;
  if (tag.substr(0, prefix.size()) != prefix || tag.size() > kMaxBytes) return false;
  for (char c : tag)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

}  // namespace pexa
