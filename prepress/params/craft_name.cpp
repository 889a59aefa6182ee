#include "prepress/params/craft_name.h"

#include <algorithm>

#include "core/errors.h"
#include "platform/utf8.h"

namespace pexa {

std::string CleanCraftName(std::string_view raw, const CraftNameTexts& texts) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const std::size_t first = raw.find_first_not_of(kBlanks);
  const std::string_view name =
      first == std::string_view::npos ? std::string_view() : raw.substr(first, raw.find_last_not_of(kBlanks) - first + 1);
  // The host string holds UTF-16: a character beyond the basic plane takes two units.
  const std::size_t units = pexa_utf8::Utf8ToUtf16(name).size();
  RequireOrThrow(units >= 1 && units <= kMaxCraftNameUnits, texts.length);
  RequireOrThrow(std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x20; }),
                 texts.control);
  return std::string(name);
}

}  // namespace pexa
