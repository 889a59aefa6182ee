#include "core/versioned_calls/temporary_text.h"

#include "core/strings/host_string.h"
#include "core/strings/string_suites.h"
#include "core/suites/host_call.h"

namespace pexa {

TemporaryHostString::~TemporaryHostString() {
  // Whatever the call answered is its caller's; a refused disposal has no one to tell.
  if (handle_ != nullptr && HostStringsReady())
    (void)HostCall(gUnicodeStringSuite, &AIUnicodeStringSuite::Dispose, handle_);
}

ASErr TemporaryHostString::Make(std::string_view utf8) {
  if (handle_ != nullptr) return kBadParameterCode;
  return HostString::TryMake(utf8, &handle_);
}

ASErr MakePlatformText(std::string_view utf8, std::string* out) {
  TemporaryHostString string;
  ASErr code = string.Make(utf8);
  if (code != kNoErr) return code;
  size_t bytes = 0;
  code = HostCall(gUnicodeStringSuite, &AIUnicodeStringSuite::GetPlatform, string.get(), nullptr, 0, &bytes);
  if (code != kNoErr) return code;
  std::string text(bytes, '\0');
  size_t written = 0;
  code = HostCall(gUnicodeStringSuite, &AIUnicodeStringSuite::GetPlatform, string.get(), text.data(), text.size(),
                  &written);
  if (code != kNoErr) return code;
  if (written < text.size()) text.resize(written);
  *out = std::move(text);
  return kNoErr;
}

}  // namespace pexa
