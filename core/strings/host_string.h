// An owned host Unicode string, used through the published string-suite table. Every operation
// throws a runtime error "Host string (SDK <code>)" when the host refuses it or while the string
// suites are unbound ('PARM').
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/sp_basic.h"
#include "sdk/suites/ai_unicode_string.h"

namespace pexa {

// True while the string suites are bound and host strings can be used.
bool HostStringsReady();

class HostString {
 public:
  HostString();                             // an empty string
  explicit HostString(std::string_view utf8);  // malformed UTF-8 becomes U+FFFD
  ~HostString();
  HostString(const HostString&) = delete;
  HostString& operator=(const HostString&) = delete;
  HostString(HostString&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  HostString& operator=(HostString&& other) noexcept;

  AIUnicodeStringHandle get() const { return handle_; }
  // Gives up ownership; the caller disposes of the handle.
  AIUnicodeStringHandle release();

  std::string Utf8() const { return ReadUtf8(handle_); }
  std::u16string Utf16() const { return ReadUtf16(handle_); }

  // Makes a host string from UTF-8 without throwing: 'PARM' while the string suites are unbound
  // or when the host answers no string, else the host's code. Nothing is left behind on failure.
  static ASErr TryMake(std::string_view utf8, AIUnicodeStringHandle* made);

  // Borrowed host strings (a message's input and output strings, names handed out by a suite).
  static std::string ReadUtf8(AIUnicodeStringHandle string);
  // The text when its UTF-8 form is at most `maxBytes` long; nothing, and no copy made, when longer.
  static std::optional<std::string> ReadUtf8(AIUnicodeStringHandle string, size_t maxBytes);
  static std::u16string ReadUtf16(AIUnicodeStringHandle string);
  // Replaces the content of `target` with `utf8`.
  static void AssignUtf8(AIUnicodeStringHandle target, std::string_view utf8);

 private:
  AIUnicodeStringHandle handle_ = nullptr;
};

}  // namespace pexa
