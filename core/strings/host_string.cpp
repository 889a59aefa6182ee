#include "core/strings/host_string.h"

#include <limits>
#include <utility>

#include "core/errors.h"
#include "core/strings/string_suites.h"
#include "core/suites/host_call.h"

namespace pexa {
namespace {

constexpr char kStage[] = "Host string";

using S = AIUnicodeStringSuite;

const S* Suite() {
  if (!HostStringsReady()) ThrowIfSdkError(kBadParameterCode, kStage);
  return gUnicodeStringSuite;
}

void Check(ASErr code) { ThrowIfSdkError(code, kStage); }

}  // namespace

bool HostStringsReady() { return gSPBlocksSuite != nullptr && gUnicodeStringSuite != nullptr; }

HostString::HostString() : HostString(std::string_view()) {}

HostString::HostString(std::string_view utf8) { Check(TryMake(utf8, &handle_)); }

ASErr HostString::TryMake(std::string_view utf8, AIUnicodeStringHandle* made) {
  *made = nullptr;
  if (!HostStringsReady()) return kBadParameterCode;
  AIUnicodeStringHandle string = nullptr;
  const ASErr code = HostCall(gUnicodeStringSuite, &S::NewFromUTF8, &string, utf8.data(), utf8.size());
  // A host that refuses but still hands out a string gets it back, so nothing leaks; the
  // refusal's code is the answer, whatever the disposal answers.
  if (code != kNoErr) {
    if (string != nullptr) (void)HostCall(gUnicodeStringSuite, &S::Dispose, string);
    return code;
  }
  if (string == nullptr) return kBadParameterCode;
  *made = string;
  return kNoErr;
}

HostString::~HostString() {
  // The suites may have been released at shut-down before a late owner goes away. A refused
  // disposal has no one to tell.
  if (handle_ != nullptr && HostStringsReady()) (void)HostCall(gUnicodeStringSuite, &S::Dispose, handle_);
}

HostString& HostString::operator=(HostString&& other) noexcept {
  if (this != &other) {
    HostString gone(std::move(*this));
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

AIUnicodeStringHandle HostString::release() { return std::exchange(handle_, nullptr); }

std::string HostString::ReadUtf8(AIUnicodeStringHandle string) {
  return *ReadUtf8(string, std::numeric_limits<size_t>::max());
}

std::optional<std::string> HostString::ReadUtf8(AIUnicodeStringHandle string, size_t maxBytes) {
  const S* suite = Suite();
  size_t bytes = 0;
  Check(HostCall(suite, &S::UTF8Length, string, &bytes));
  if (bytes > maxBytes) return std::nullopt;
  std::string text(bytes, '\0');
  size_t written = 0;
  Check(HostCall(suite, &S::GetUTF8, string, text.data(), text.size(), &written));
  // The string cannot change in between on the one thread, but never trust a length blindly.
  if (written < text.size()) text.resize(written);
  return text;
}

std::u16string HostString::ReadUtf16(AIUnicodeStringHandle string) {
  const ASUnicode* units = nullptr;
  size_t count = 0;
  Check(HostCall(Suite(), &S::GetUTF16, string, &units, &count));
  if (units == nullptr || count == 0) return {};
  // Copied unit by unit: the host's units are not char16_t objects.
  return std::u16string(units, units + count);
}

void HostString::AssignUtf8(AIUnicodeStringHandle target, std::string_view utf8) {
  Check(HostCall(Suite(), &S::AssignUTF8, target, utf8.data(), utf8.size()));
}

}  // namespace pexa
