/*
 * Reduces a small flat JSON object to one choice, English or not. LoadUiLocale finds the path,
 * ReadLocaleRecord brings the bytes into memory, and ParseLocaleRecord walks the members with
 * MatchLocaleField, gathers them in a map and then checks them. Failures travel up as exceptions
 * and end in LoadUiLocale, where the language set at its start then stands.
 */
#include "core/locale/locale_record.h"

#include <cstdint>
#include <map>

#include "core/errors.h"
#include "core/json/json_parser.h"
#include "core/json/json_value.h"
#include "core/locale/locale_field.h"
#include "core/ui_language.h"
#include "platform/win32.h"

namespace pexa {
namespace {

constexpr size_t kMaxTimestampDigits = 16;
constexpr uint64_t kMaxTimestamp = 8640000000000000;
constexpr size_t kMaxSourceBytes = 100;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

size_t SkipBlanks(std::string_view text, size_t at) {
  while (at < text.size() && IsBlank(text[at])) ++at;
  return at;
}

std::string DecodeString(std::string_view literal) {
  return AsJsonString(JsonParser(literal, kDefaultJsonMaxBytes, kDefaultJsonMaxValues).Parse());
}

// At most 16 digits, so the value is exact in 64 bits and compares as its double would.
bool TimestampInRange(const std::string& raw) {
  // String values keep their quotes, so the first byte tells them from numbers, and the loop below
  // meets digits only.
  if (raw.empty() || raw.front() == '"' || raw.size() > kMaxTimestampDigits) return false;
  uint64_t value = 0;
  for (char c : raw) value = value * 10 + static_cast<uint64_t>(c - '0');
  return value <= kMaxTimestamp;
}

}  // namespace

bool ParseLocaleRecord(std::string_view text) {
  RequireOrThrow(text.size() <= kMaxLocaleRecordBytes, "Locale record exceeds 4 KiB");
  size_t at = SkipBlanks(text, 0);
  RequireOrThrow(at < text.size() && text[at] == '{', "Invalid locale object");
  ++at;

  std::map<std::string, std::string> fields;
  for (;;) {
    // A member is required before any closing brace is looked for, so "{}" fails here, as does a
    // comma right before '}'.
    const std::optional<LocaleFieldMatch> field = MatchLocaleField(text, at);
    RequireOrThrow(field.has_value(), "Invalid locale field");
    std::string key = DecodeString(field->key);
    // Keys are compared decoded, so an escaped spelling counts as a duplicate of the plain one.
    RequireOrThrow(fields.count(key) == 0, "Duplicate locale field");
    fields.emplace(std::move(key), std::string(field->value));
    at += field->length;
    RequireOrThrow(at < text.size(), "Truncated locale object");
    const char separator = text[at++];
    if (separator == '}') break;
    RequireOrThrow(separator == ',', "Invalid locale separator");
  }

  const bool onlyBlanksAfter = SkipBlanks(text, at) == text.size();
  // Keys in the map are distinct, so four entries with these four names present leave no place for
  // an unknown field.
  RequireOrThrow(onlyBlanksAfter && fields.size() == 4 && fields.count("version") && fields.count("locale") &&
                     fields.count("updatedAt") && fields.count("source"),
                 "Invalid locale record fields");
  // Raw text is compared: the number 1 passes, while the string "1" still has its quotes and
  // fails.
  RequireOrThrow(fields["version"] == "1", "Unsupported locale version");
  RequireOrThrow(TimestampInRange(fields["updatedAt"]), "Invalid locale timestamp");
  RequireOrThrow(DecodeString(fields["source"]).size() <= kMaxSourceBytes, "Invalid locale source");
  const std::string locale = DecodeString(fields["locale"]);
  RequireOrThrow(locale == "en" || locale == "zh-CN", "Unsupported locale");
  return locale == "en";
}

bool ReadLocaleRecord(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // One byte more than allowed, so an oversized file shows itself.
  std::string bytes(kMaxLocaleRecordBytes + 1, '\0');
  DWORD read = 0;
  const BOOL ok = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  // Closed before the check below, which may throw and would then leave the handle open.
  CloseHandle(file);
  RequireOrThrow(ok && read > 0 && read <= kMaxLocaleRecordBytes, "Cannot read locale record");
  // Without this cut the unused zero bytes would follow the object and fail the test for trailing
  // blanks.
  bytes.resize(read);
  return ParseLocaleRecord(bytes);
}

void LoadUiLocale() {
  SetUiEnglish(false);
  try {
    WCHAR folder[MAX_PATH] = {};
    if (SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, folder) < 0) return;
    std::wstring path(folder);
    path += L"\\PexaData\\locale.json";
    SetUiEnglish(ReadLocaleRecord(path));
  } catch (...) {
    // Every failure means Chinese; the record is the panel's business, not the user's.
  }
}

}  // namespace pexa
