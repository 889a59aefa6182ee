#include "simhost/suites/unicode_strings.h"

#include <algorithm>
#include <cstring>

#include "platform/utf8.h"
#include "simhost/host.h"
#include "simhost/suites/slots.h"

namespace simhost {

namespace {
// The suite's (text, bytes) pairs: a null text is allowed with no bytes.
std::u16string Utf8ToUtf16(const char* text, size_t bytes) {
  return bytes == 0 ? std::u16string() : pexa_utf8::Utf8ToUtf16(std::string_view(text, bytes));
}
std::string Utf16ToUtf8(const std::u16string& u) { return pexa_utf8::Utf16ToUtf8(u); }
}  // namespace

UnicodeStrings::~UnicodeStrings() {
  for (AIUnicodeStringHandle h : live_) delete h;
}

AIUnicodeStringHandle UnicodeStrings::Make(const std::string& utf8) {
  return MakeUtf16(Utf8ToUtf16(utf8.data(), utf8.size()));
}

AIUnicodeStringHandle UnicodeStrings::MakeUtf16(std::u16string units) {
  auto* h = new AIUnicodeStringOpaque{std::move(units)};
  live_.insert(h);
  return h;
}

std::string UnicodeStrings::Text(AIUnicodeStringHandle h) const { return Valid(h) ? Utf16ToUtf8(h->units) : ""; }

std::string UnicodeStrings::ToPlatform(const std::u16string& units) const {
  if (platformUtf8) return Utf16ToUtf8(units);
  std::string bytes;
  for (char16_t unit : units) bytes.push_back(unit < 0x100 ? static_cast<char>(unit) : '?');
  return bytes;
}

std::u16string UnicodeStrings::FromPlatform(const std::string& bytes) const {
  if (platformUtf8) return Utf8ToUtf16(bytes.data(), bytes.size());
  std::u16string units;
  for (unsigned char byte : bytes) units.push_back(byte);
  return units;
}

bool UnicodeStrings::Dispose(AIUnicodeStringHandle h) {
  if (!Valid(h)) return false;
  live_.erase(h);
  delete h;
  return true;
}

namespace {

UnicodeStrings& Store() { return Host::Current().Service<UnicodeStrings>(); }
bool Ok(AIUnicodeStringHandle h) { return Store().Valid(h); }
std::u16string& U(AIUnicodeStringHandle h) { return h->units; }

ASErr New(AIUnicodeStringHandle* out) {
  if (!out) return kBadParameterCode;
  *out = Store().MakeUtf16({});
  return kNoErr;
}
ASErr NewFromUTF8(AIUnicodeStringHandle* out, const char* text, size_t bytes) {
  if (!out || (!text && bytes)) return kBadParameterCode;
  *out = Store().MakeUtf16(Utf8ToUtf16(text, bytes));
  return kNoErr;
}
ASErr NewFromUTF16(AIUnicodeStringHandle* out, const ASUnicode* text, size_t units) {
  if (!out || (!text && units)) return kBadParameterCode;
  *out = Store().MakeUtf16(units ? std::u16string(reinterpret_cast<const char16_t*>(text), units) : std::u16string());
  return kNoErr;
}
ASErr NewCopy(AIUnicodeStringHandle* out, AIUnicodeStringHandle source) {
  if (!out || !Ok(source)) return kBadParameterCode;
  *out = Store().MakeUtf16(U(source));
  return kNoErr;
}
ASErr Dispose(AIUnicodeStringHandle s) { return Store().Dispose(s) ? kNoErr : kBadParameterCode; }
ASErr Assign(AIUnicodeStringHandle target, AIUnicodeStringHandle source) {
  if (!Ok(target) || !Ok(source)) return kBadParameterCode;
  U(target) = U(source);
  return kNoErr;
}
ASErr AssignUTF8(AIUnicodeStringHandle target, const char* text, size_t bytes) {
  if (!Ok(target) || (!text && bytes)) return kBadParameterCode;
  U(target) = Utf8ToUtf16(text, bytes);
  return kNoErr;
}
ASErr AssignUTF16(AIUnicodeStringHandle target, const ASUnicode* text, size_t units) {
  if (!Ok(target) || (!text && units)) return kBadParameterCode;
  U(target) = units ? std::u16string(reinterpret_cast<const char16_t*>(text), units) : std::u16string();
  return kNoErr;
}
ASErr Length(AIUnicodeStringHandle s, size_t* units) {
  if (!Ok(s) || !units) return kBadParameterCode;
  *units = U(s).size();
  return kNoErr;
}
ASErr IsEmpty(AIUnicodeStringHandle s, ASBoolean* empty) {
  if (!Ok(s) || !empty) return kBadParameterCode;
  *empty = U(s).empty();
  return kNoErr;
}
ASErr Clear(AIUnicodeStringHandle s) {
  if (!Ok(s)) return kBadParameterCode;
  U(s).clear();
  return kNoErr;
}
ASErr UTF8Length(AIUnicodeStringHandle s, size_t* bytes) {
  if (!Ok(s) || !bytes) return kBadParameterCode;
  *bytes = Utf16ToUtf8(U(s)).size();
  return kNoErr;
}
ASErr GetUTF8(AIUnicodeStringHandle s, char* buffer, size_t capacity, size_t* written) {
  if (!Ok(s) || (!buffer && capacity)) return kBadParameterCode;
  std::string text = Utf16ToUtf8(U(s));
  if (capacity) std::memcpy(buffer, text.data(), std::min(capacity, text.size()));
  if (written) *written = text.size();
  return kNoErr;
}
ASErr GetUTF16(AIUnicodeStringHandle s, const ASUnicode** units, size_t* count) {
  if (!Ok(s) || !units || !count) return kBadParameterCode;
  *units = reinterpret_cast<const ASUnicode*>(U(s).c_str());
  *count = U(s).size();
  return kNoErr;
}
ASErr Append(AIUnicodeStringHandle target, AIUnicodeStringHandle source) {
  if (!Ok(target) || !Ok(source)) return kBadParameterCode;
  U(target) += std::u16string(U(source));
  return kNoErr;
}
ASErr AppendUTF8(AIUnicodeStringHandle target, const char* text, size_t bytes) {
  if (!Ok(target) || (!text && bytes)) return kBadParameterCode;
  U(target) += Utf8ToUtf16(text, bytes);
  return kNoErr;
}
int32_t Order(const std::u16string& a, const std::u16string& b) { return a < b ? -1 : (b < a ? 1 : 0); }
std::u16string Folded(std::u16string s) {
  for (char16_t& c : s)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return s;
}
ASErr Compare(AIUnicodeStringHandle a, AIUnicodeStringHandle b, int32_t* order) {
  if (!Ok(a) || !Ok(b) || !order) return kBadParameterCode;
  *order = Order(U(a), U(b));
  return kNoErr;
}
ASErr CompareNoCase(AIUnicodeStringHandle a, AIUnicodeStringHandle b, int32_t* order) {
  if (!Ok(a) || !Ok(b) || !order) return kBadParameterCode;
  *order = Order(Folded(U(a)), Folded(U(b)));
  return kNoErr;
}
ASErr Find(AIUnicodeStringHandle s, AIUnicodeStringHandle needle, size_t from, size_t* at) {
  if (!Ok(s) || !Ok(needle) || !at) return kBadParameterCode;
  size_t pos = U(s).find(U(needle), from);
  *at = pos == std::u16string::npos ? SIZE_MAX : pos;
  return kNoErr;
}
ASErr FindLast(AIUnicodeStringHandle s, AIUnicodeStringHandle needle, size_t from, size_t* at) {
  if (!Ok(s) || !Ok(needle) || !at) return kBadParameterCode;
  size_t pos = U(s).rfind(U(needle), from);
  *at = pos == std::u16string::npos ? SIZE_MAX : pos;
  return kNoErr;
}
ASErr Substring(AIUnicodeStringHandle s, size_t at, size_t count, AIUnicodeStringHandle* out) {
  if (!Ok(s) || !out || at > U(s).size()) return kBadParameterCode;
  *out = Store().MakeUtf16(U(s).substr(at, count));
  return kNoErr;
}
ASErr Erase(AIUnicodeStringHandle s, size_t at, size_t count) {
  if (!Ok(s) || at > U(s).size()) return kBadParameterCode;
  U(s).erase(at, count);
  return kNoErr;
}
ASErr Insert(AIUnicodeStringHandle s, size_t at, AIUnicodeStringHandle source) {
  if (!Ok(s) || !Ok(source) || at > U(s).size()) return kBadParameterCode;
  U(s).insert(at, std::u16string(U(source)));
  return kNoErr;
}
ASErr Replace(AIUnicodeStringHandle s, size_t at, size_t count, AIUnicodeStringHandle source) {
  if (!Ok(s) || !Ok(source) || at > U(s).size()) return kBadParameterCode;
  U(s).replace(at, count, std::u16string(U(source)));
  return kNoErr;
}
ASErr UnitAt(AIUnicodeStringHandle s, size_t at, ASUnicode* unit) {
  if (!Ok(s) || !unit || at >= U(s).size()) return kBadParameterCode;
  *unit = U(s)[at];
  return kNoErr;
}
ASErr ToLower(AIUnicodeStringHandle s) {
  if (!Ok(s)) return kBadParameterCode;
  U(s) = Folded(U(s));
  return kNoErr;
}
ASErr ToUpper(AIUnicodeStringHandle s) {
  if (!Ok(s)) return kBadParameterCode;
  for (char16_t& c : U(s))
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return kNoErr;
}
ASErr Hash(AIUnicodeStringHandle s, uint64_t* hash) {
  if (!Ok(s) || !hash) return kBadParameterCode;
  uint64_t h = 1469598103934665603ull;  // FNV-1a over the units
  for (char16_t c : U(s)) h = (h ^ c) * 1099511628211ull;
  *hash = h;
  return kNoErr;
}
ASErr NewFromPlatform(AIUnicodeStringHandle* out, const char* text, size_t bytes) {
  if (!out || (!text && bytes)) return kBadParameterCode;
  *out = Store().MakeUtf16(Store().FromPlatform(std::string(text ? text : "", bytes)));
  return kNoErr;
}
ASErr GetPlatform(AIUnicodeStringHandle s, char* buffer, size_t capacity, size_t* written) {
  if (!Ok(s) || (!buffer && capacity)) return kBadParameterCode;
  const std::string text = Store().ToPlatform(U(s));
  for (size_t i = 0; i < text.size() && i < capacity; ++i) buffer[i] = text[i];
  if (written) *written = text.size();
  return kNoErr;
}
ASErr Swap(AIUnicodeStringHandle a, AIUnicodeStringHandle b) {
  if (!Ok(a) || !Ok(b)) return kBadParameterCode;
  U(a).swap(U(b));
  return kNoErr;
}
ASErr Resize(AIUnicodeStringHandle s, size_t units, ASUnicode fill) {
  if (!Ok(s)) return kBadParameterCode;
  U(s).resize(units, fill);
  return kNoErr;
}
ASErr StartsWith(AIUnicodeStringHandle s, AIUnicodeStringHandle prefix, ASBoolean* yes) {
  if (!Ok(s) || !Ok(prefix) || !yes) return kBadParameterCode;
  *yes = U(s).starts_with(U(prefix));
  return kNoErr;
}
ASErr EndsWith(AIUnicodeStringHandle s, AIUnicodeStringHandle suffix, ASBoolean* yes) {
  if (!Ok(s) || !Ok(suffix) || !yes) return kBadParameterCode;
  *yes = U(s).ends_with(U(suffix));
  return kNoErr;
}
ASErr CodePointCount(AIUnicodeStringHandle s, size_t* count) {
  if (!Ok(s) || !count) return kBadParameterCode;
  *count = pexa_utf8::CountCodePoints(U(s));
  return kNoErr;
}
ASErr EqualsUTF8(AIUnicodeStringHandle s, const char* text, size_t bytes, ASBoolean* yes) {
  if (!Ok(s) || (!text && bytes) || !yes) return kBadParameterCode;
  *yes = U(s) == Utf8ToUtf16(text, bytes);
  return kNoErr;
}
ASErr Trim(AIUnicodeStringHandle s) {
  if (!Ok(s)) return kBadParameterCode;
  auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
  std::u16string& u = U(s);
  size_t b = 0, e = u.size();
  while (b < e && blank(u[b])) ++b;
  while (e > b && blank(u[e - 1])) --e;
  u = u.substr(b, e - b);
  return kNoErr;
}
ASErr IsValid(AIUnicodeStringHandle s, ASBoolean* valid) {
  if (!valid) return kBadParameterCode;
  *valid = Ok(s);
  return kNoErr;
}

// Functions that only the newer versions have: a reserve hint and two copy helpers.
ASErr Reserve(AIUnicodeStringHandle s, size_t units) {
  if (!Ok(s)) return kBadParameterCode;
  U(s).reserve(units);
  return kNoErr;
}
ASErr CopyUTF16(AIUnicodeStringHandle s, ASUnicode* buffer, size_t capacity, size_t* written) {
  if (!Ok(s) || (!buffer && capacity)) return kBadParameterCode;
  size_t n = std::min(capacity, U(s).size());
  if (n) std::memcpy(buffer, U(s).data(), n * sizeof(ASUnicode));
  if (written) *written = U(s).size();
  return kNoErr;
}
ASErr IsASCII(AIUnicodeStringHandle s, ASBoolean* yes) {
  if (!Ok(s) || !yes) return kBadParameterCode;
  *yes = std::all_of(U(s).begin(), U(s).end(), [](char16_t c) { return c < 0x80; });
  return kNoErr;
}
ASErr CompareUTF8(AIUnicodeStringHandle s, const char* text, size_t bytes, int32_t* order) {
  if (!Ok(s) || (!text && bytes) || !order) return kBadParameterCode;
  *order = Order(U(s), Utf8ToUtf16(text, bytes));
  return kNoErr;
}

const AIUnicodeStringSuite kVersion8 = {
    New,     NewFromUTF8, NewFromUTF16, NewCopy,   Dispose,   Assign,     AssignUTF8,   AssignUTF16,
    Length,  IsEmpty,     Clear,        UTF8Length, GetUTF8,  GetUTF16,   Append,       AppendUTF8,
    Compare, CompareNoCase, Find,       FindLast,  Substring, Erase,      Insert,       Replace,
    UnitAt,  ToLower,     ToUpper,      Hash,      NewFromPlatform, GetPlatform, Swap,  Resize,
    StartsWith, EndsWith, CodePointCount, EqualsUTF8, Trim,   IsValid,
};

}  // namespace

void InstallUnicodeStringSuites(Host& host) {
  const std::vector<SPSuiteFn> v8 = SlotsOf(kVersion8);
  // Builds a newer table: the version-8 functions in order, with `extras` inserted at their positions.
  auto layout = [&](size_t count, std::vector<std::pair<size_t, SPSuiteFn>> extras) {
    std::vector<SPSuiteFn> table;
    size_t next = 0;
    for (size_t position = 0; position < count; ++position) {
      SPSuiteFn fn = nullptr;
      for (const auto& [at, extra] : extras)
        if (at == position) fn = extra;
      table.push_back(fn ? fn : v8[next++]);
    }
    return table;
  };
  host.Suites().Offer(kAIUnicodeStringSuite, kAIUnicodeStringSuiteVersion8, layout(kUnicodeStringV8Count, {}));
  host.Suites().Offer(kAIUnicodeStringSuite, kAIUnicodeStringSuiteVersion9,
                      layout(kUnicodeStringV9Count, {{31, SlotOf(CopyUTF16)}, {32, SlotOf(IsASCII)}}));
  host.Suites().Offer(
      kAIUnicodeStringSuite, kAIUnicodeStringSuiteVersion10,
      layout(kUnicodeStringV10Count,
             {{10, SlotOf(Reserve)}, {14, SlotOf(CompareUTF8)}, {33, SlotOf(CopyUTF16)}, {34, SlotOf(IsASCII)}}));
}

}  // namespace simhost
