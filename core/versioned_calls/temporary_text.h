// Texts made for one host call and disposed of when the call returns, whatever it answered.
// Failures are host codes ('PARM' while the string suites are unbound); nothing throws.
#pragma once
#include <string>
#include <string_view>

#include "sdk/sp_basic.h"
#include "sdk/suites/ai_unicode_string.h"

namespace pexa {

class TemporaryHostString {
 public:
  TemporaryHostString() = default;
  ~TemporaryHostString();
  TemporaryHostString(const TemporaryHostString&) = delete;
  TemporaryHostString& operator=(const TemporaryHostString&) = delete;

  ASErr Make(std::string_view utf8);
  AIUnicodeStringHandle get() const { return handle_; }

 private:
  AIUnicodeStringHandle handle_ = nullptr;
};

// The text in the host's platform encoding, obtained through a host string made from the UTF-8.
ASErr MakePlatformText(std::string_view utf8, std::string* out);

}  // namespace pexa
