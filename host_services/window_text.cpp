#include "host_services/window_text.h"

#include "core/errors.h"
#include "platform/utf8.h"

namespace pexa {

std::u16string Utf8ToUiText(std::string_view utf8) {
  std::u16string text;
  RequireOrThrow(pexa_utf8::TryUtf8ToUtf16(utf8, text), "Invalid UI text");
  return text;
}

std::u16string MenuLabelText(std::string_view label) {
  const std::u16string text = Utf8ToUiText(label);
  std::u16string escaped;
  escaped.reserve(text.size());
  for (char16_t unit : text) {
    escaped.push_back(unit);
    if (unit == u'&') escaped.push_back(u'&');
  }
  return escaped;
}

}  // namespace pexa
