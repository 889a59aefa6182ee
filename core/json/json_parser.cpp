#include "core/json/json_parser.h"

#include <charconv>
#include <exception>

#include "core/errors.h"
#include "platform/utf8.h"

namespace pexa {
namespace {

[[noreturn, gnu::cold, gnu::noinline]] void Refuse(const char* message) {
  RequireOrThrow(false, message);
  std::terminate();  // not reached: the check above always throws
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Bytes that a string copies as they are: neither quote, backslash, control byte nor UTF-8.
struct PlainTable {
  bool plain[256] = {};
  constexpr PlainTable() {
    for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
  }
};
constexpr PlainTable kPlain;

}  // namespace

JsonParser::JsonParser(std::string_view source, uint64_t maxBytes, uint64_t maxValues)
    : source_(source), maxBytes_(maxBytes), maxValues_(maxValues) {}

JsonValue JsonParser::Parse() {
  if (source_.size() > maxBytes_) Refuse(kJsonPayloadTooLargeText);
  JsonValue root;
  ParseValue(0, root);
  SkipBlanks();
  if (position_ != source_.size()) Refuse("Trailing JSON content");
  return root;
}

unsigned char JsonParser::NextChar() {
  if (position_ >= source_.size()) Refuse("Truncated JSON");
  return static_cast<unsigned char>(source_[position_++]);
}

void JsonParser::SkipBlanks() {
  while (position_ < source_.size()) {
    char c = source_[position_];
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
    ++position_;
  }
}

void JsonParser::ParseValue(int depth, JsonValue& out) {
  if (depth > kMaxJsonDepth) Refuse("JSON complexity limit");
  if (++valueCount_ > maxValues_) Refuse("JSON complexity limit");
  SkipBlanks();
  if (position_ >= source_.size()) Refuse("Missing JSON value");
  std::string_view rest = source_.substr(position_);
  switch (rest[0]) {
    case '"':
      out.kind = JsonKind::kString;
      ParseString(out.text);
      return;
    case '{':
    case '[':
      ParseContainer(depth, out);
      return;
    default:
      break;
  }
  // What follows a literal is the caller's to judge: a comma, a closer or the end.
  if (rest.starts_with("true")) {
    out.kind = JsonKind::kBool;
    out.boolean = true;
    position_ += 4;
  } else if (rest.starts_with("false")) {
    out.kind = JsonKind::kBool;
    position_ += 5;
  } else if (rest.starts_with("null")) {
    position_ += 4;
  } else {
    ParseNumber(out);
  }
}

void JsonParser::ParseContainer(int depth, JsonValue& out) {
  const bool object = source_[position_++] == '{';
  const char closer = object ? '}' : ']';
  out.kind = object ? JsonKind::kObject : JsonKind::kArray;
  SkipBlanks();
  if (position_ < source_.size() && source_[position_] == closer) {
    ++position_;
    return;
  }
  if (object) {
    for (;;) {
      SkipBlanks();
      ParseString(key_);
      auto [slot, inserted] = out.members.try_emplace(key_);
      if (!inserted) Refuse("Duplicate JSON key");
      SkipBlanks();
      if (NextChar() != ':') Refuse("Expected colon");
      ParseValue(depth + 1, slot->second);
      SkipBlanks();
      unsigned char c = NextChar();
      if (c == closer) return;
      if (c != ',') Refuse("Expected comma");
    }
  }
  // depth <= kMaxJsonDepth here; a deeper element is refused before it is stored.
  std::vector<JsonValue>& pending = pending_[depth];
  pending.clear();
  for (;;) {
    SkipBlanks();
    ParseValue(depth + 1, pending.emplace_back());
    SkipBlanks();
    unsigned char c = NextChar();
    if (c == closer) break;
    if (c != ',') Refuse("Expected comma");
  }
  out.items.reserve(pending.size());
  for (JsonValue& item : pending) out.items.push_back(std::move(item));
  pending.clear();
}

void JsonParser::ParseNumber(JsonValue& out) {
  const char* text = source_.data();
  const std::size_t size = source_.size();
  const std::size_t start = position_;
  std::size_t at = position_;
  auto digitAt = [&](std::size_t i) { return i < size && IsDigit(static_cast<unsigned char>(text[i])); };
  if (text[at] == '-') ++at;
  if (!digitAt(at)) Refuse("Invalid JSON number");
  if (text[at] == '0') {
    ++at;
  } else {
    while (digitAt(at)) ++at;
  }
  if (at < size && text[at] == '.') {
    ++at;
    if (!digitAt(at)) Refuse("Missing fraction");
    while (digitAt(at)) ++at;
  }
  if (at < size && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < size && (text[at] == '+' || text[at] == '-')) ++at;
    if (!digitAt(at)) Refuse("Missing exponent");
    while (digitAt(at)) ++at;
  }
  position_ = at;
  // from_chars reads the nearest double whatever the locale; out of range, overflow as well
  // as underflow to zero, is refused.
  double value = 0;
  auto [end, error] = std::from_chars(text + start, text + at, value);
  if (error != std::errc() || end != text + at) Refuse("Invalid number");
  out.kind = JsonKind::kNumber;
  out.number = CheckNumericRange(value);
}

void JsonParser::ParseString(std::string& out) {
  if (NextChar() != '"') Refuse("Expected JSON string");
  out.clear();
  const char* text = source_.data();
  const std::size_t size = source_.size();
  for (;;) {
    // Copy the run of plain bytes at once, never more than one byte past the length limit.
    const std::size_t room = maxStringBytes_ - out.size();  // the text held so far is within the limit
    const std::size_t scanEnd = room < size - position_ ? position_ + room + 1 : size;
    std::size_t at = position_;
    while (at < scanEnd && kPlain.plain[static_cast<unsigned char>(text[at])]) ++at;
    out.append(text + position_, at - position_);
    position_ = at;
    if (out.size() > maxStringBytes_) Refuse("String too long");
    unsigned char c = NextChar();
    if (c == '"') return;
    if (c < 0x20) Refuse("Control character in JSON string");
    if (c == '\\') {
      ParseEscape(out);
    } else {
      ParseUtf8Sequence(out);
    }
    if (out.size() > maxStringBytes_) Refuse("String too long");
  }
}

void JsonParser::ParseEscape(std::string& out) {
  unsigned char e = NextChar();
  switch (e) {
    case '"':
    case '/':
    case '\\':
      out.push_back(static_cast<char>(e));
      return;
    case 'b':
      out.push_back('\b');
      return;
    case 'f':
      out.push_back('\f');
      return;
    case 'n':
      out.push_back('\n');
      return;
    case 'r':
      out.push_back('\r');
      return;
    case 't':
      out.push_back('\t');
      return;
    case 'u':
      break;
    default:
      Refuse("Invalid JSON escape");
  }
  uint32_t unit = ReadHex4();
  uint32_t codePoint = unit;
  if (pexa_utf8::IsHighSurrogate(unit)) {
    // The second escape is read only as far as it goes: "\" first, then "u".
    if (NextChar() != '\\' || NextChar() != 'u') Refuse("Missing low surrogate");
    uint32_t low = ReadHex4();
    if (!pexa_utf8::IsLowSurrogate(low)) Refuse("Invalid low surrogate");
    codePoint = pexa_utf8::CombineSurrogates(unit, low);
  } else if (pexa_utf8::IsLowSurrogate(unit)) {
    Refuse("Unexpected low surrogate");
  }
  AppendCodePointChecked(out, codePoint);
}

void JsonParser::ParseUtf8Sequence(std::string& out) {
  const std::size_t lead = position_ - 1;
  const pexa_utf8::DecodedUtf8 d = pexa_utf8::DecodeUtf8(source_, lead);
  switch (d.fault) {
    case pexa_utf8::Utf8Fault::kNone:
      break;
    case pexa_utf8::Utf8Fault::kBadLead:
      Refuse("Invalid UTF-8");
    case pexa_utf8::Utf8Fault::kTruncated:
      Refuse("Truncated JSON");
    case pexa_utf8::Utf8Fault::kBadContinuation:
      Refuse("Invalid UTF-8 continuation");
    case pexa_utf8::Utf8Fault::kBadCodePoint:
      Refuse("Invalid UTF-8 code point");
  }
  position_ = lead + d.length;
  AppendCodePointChecked(out, d.codePoint);
}

uint32_t JsonParser::ReadHex4() {
  uint32_t unit = 0;
  for (int i = 0; i < 4; ++i) {
    unsigned char b = NextChar();
    uint32_t digit;
    if (b >= '0' && b <= '9') {
      digit = b - '0';
    } else if (b >= 'a' && b <= 'f') {
      digit = b - 'a' + 10;
    } else if (b >= 'A' && b <= 'F') {
      digit = b - 'A' + 10;
    } else {
      Refuse("Invalid Unicode escape");
    }
    unit = (unit << 4) | digit;
  }
  return unit;
}

void JsonParser::AppendCodePointChecked(std::string& out, uint32_t codePoint) {
  if (codePoint == 0) Refuse("NUL is not supported");
  pexa_utf8::AppendUtf8(out, codePoint);
}

}  // namespace pexa
