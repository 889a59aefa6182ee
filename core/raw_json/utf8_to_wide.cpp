#include "core/raw_json/utf8_to_wide.h"

#include <stdexcept>

#include "core/strings/host_string.h"

namespace pexa {

std::wstring Utf8ToWide(std::string_view text) {
  if (text.empty()) return {};
  try {
    const std::u16string units = HostString(text).Utf16();
    return std::wstring(units.begin(), units.end());
  } catch (const std::runtime_error&) {
    return {};
  }
}

}  // namespace pexa
