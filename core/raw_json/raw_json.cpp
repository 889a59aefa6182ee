#include "core/raw_json/raw_json.h"

#include <locale.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/raw_json/text_utilities.h"
#include "platform/utf8.h"

namespace pexa {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether the bytes walked so far end inside a string literal.
class LiteralState {
 public:
  // True when c belongs to a literal, its quotes included.
  bool Take(char c) {
    if (inString_) {
      if (escaped_) {
        escaped_ = false;
      } else if (c == '\\') {
        escaped_ = true;
      } else if (c == '"') {
        inString_ = false;
      }
      return true;
    }
    inString_ = c == '"';
    return inString_;
  }

 private:
  bool inString_ = false;
  bool escaped_ = false;
};

// The brace depth of the bytes walked so far; a '}' at depth 0 is ignored.
class BraceDepthScanner {
 public:
  void Step(char c) {
    if (literal_.Take(c)) return;
    if (c == '{') {
      ++depth_;
    } else if (c == '}' && depth_ > 0) {
      --depth_;
    }
  }
  bool At(int depth) const { return depth >= 0 && depth_ == static_cast<size_t>(depth); }

 private:
  LiteralState literal_;
  size_t depth_ = 0;
};

// One pass: the needle search and the depth scanner only move forward, so a payload with many
// occurrences of the key costs one walk over it rather than one walk per occurrence.
const char* FindKey(const std::string& text, const char* key, bool atDepth, int depth) {
  if (key == nullptr) return nullptr;
  std::string needle;
  needle.reserve(std::strlen(key) + 2);
  needle.append(1, '"').append(key).append(1, '"');
  const std::string_view view(text);
  BraceDepthScanner scanner;
  size_t scanned = 0;
  for (size_t at = view.find(needle); at != std::string_view::npos; at = view.find(needle, at + needle.size())) {
    if (atDepth) {
      for (; scanned < at; ++scanned) scanner.Step(text[scanned]);
      if (!scanner.At(depth)) continue;
    }
    size_t j = at + needle.size();
    while (j < text.size() && IsBlank(text[j])) ++j;
    if (j < text.size() && text[j] == ':') return text.data() + j + 1;
  }
  return nullptr;
}

const char* ValueOf(const std::string& text, const char* key) { return SkipJsonBlanks(FindKey(text, key, false, 0)); }

const char* ValueAtDepth(const std::string& text, const char* key, int depth) {
  return SkipJsonBlanks(FindKey(text, key, true, depth));
}

// Decodes a literal whose opening quote precedes p; the position after its closing quote, or
// null for an unterminated literal or a bad \u escape.
const char* DecodeLiteral(const char* p, std::string* out) {
  for (;;) {
    const char* run = p;
    while (*p != '\0' && *p != '"' && *p != '\\') ++p;
    out->append(run, p);
    if (*p == '\0') return nullptr;
    if (*p == '"') return p + 1;
    const char escape = p[1];
    switch (escape) {
      case '\0':
        return nullptr;
      case 'n':
        out->push_back('\n');
        p += 2;
        break;
      case 'r':
        out->push_back('\r');
        p += 2;
        break;
      case 't':
        out->push_back('\t');
        p += 2;
        break;
      case 'u': {
        uint16_t unit = 0;
        if (!ReadHex4(p + 2, &unit)) return nullptr;
        p += 6;
        uint32_t codePoint = unit;
        uint16_t low = 0;
        if (pexa_utf8::IsHighSurrogate(unit) && p[0] == '\\' && p[1] == 'u' && ReadHex4(p + 2, &low) &&
            pexa_utf8::IsLowSurrogate(low)) {
          codePoint = pexa_utf8::CombineSurrogates(unit, low);
          p += 6;
        }
        pexa_utf8::AppendUtf8(*out, codePoint);
        break;
      }
      default:
        out->push_back(escape);
        p += 2;
        break;
    }
  }
}

// A value that must begin with `opening`: its text up to the matching bracket, looked for up to
// the first NUL; the other sort of bracket is not counted.
bool ReadBracketed(const char* open, char opening, char closing, std::string* out) {
  if (open == nullptr || out == nullptr || *open != opening) return false;
  size_t count = 0;
  LiteralState literal;
  for (const char* p = open; *p != '\0'; ++p) {
    const char c = *p;
    if (literal.Take(c)) continue;
    if (c == opening) {
      ++count;
    } else if (c == closing && --count == 0) {
      out->assign(open, p + 1);
      return true;
    }
  }
  return false;
}

bool ReadBool(const char* p, bool* out) {
  if (p == nullptr || out == nullptr) return false;
  if (std::strncmp(p, "true", 4) == 0) {
    *out = true;
    return true;
  }
  if (std::strncmp(p, "false", 5) == 0) {
    *out = false;
    return true;
  }
  return false;
}

bool ReadNumber(const char* p, double* out) {
  if (p == nullptr || out == nullptr) return false;
  char* end = nullptr;
  const double value = StrtodC(p, &end);
  if (end == p) return false;
  *out = value;
  return true;
}

bool ReadString(const char* p, std::string* out) {
  const char* end = nullptr;
  return ReadJsonStringLiteralAt(p, out, &end);
}

}  // namespace

double StrtodC(const char* p, char** end) {
#ifdef _WIN32
  static const _locale_t cLocale = _create_locale(LC_NUMERIC, "C");
  return _strtod_l(p, end, cLocale);
#else
  static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
  return strtod_l(p, end, cLocale);
#endif
}

const char* FindRawJsonKey(const std::string& text, const char* key) { return FindKey(text, key, false, 0); }

const char* FindRawJsonKeyAtDepth(const std::string& text, const char* key, int depth) {
  return FindKey(text, key, true, depth);
}

bool BraceDepthAt(const std::string& text, size_t position, int depth) {
  BraceDepthScanner scanner;
  const size_t stop = position < text.size() ? position : text.size();
  for (size_t i = 0; i < stop; ++i) scanner.Step(text[i]);
  return scanner.At(depth);
}

const char* SkipJsonBlanks(const char* p) {
  if (p == nullptr) return nullptr;
  while (IsBlank(*p)) ++p;
  return p;
}

bool ReadRawJsonBool(const std::string& text, const char* key, bool* out) { return ReadBool(ValueOf(text, key), out); }

bool ReadRawJsonBoolAtDepth(const std::string& text, const char* key, int depth, bool* out) {
  return ReadBool(ValueAtDepth(text, key, depth), out);
}

bool ReadRawJsonNumber(const std::string& text, const char* key, double* out) {
  return ReadNumber(ValueOf(text, key), out);
}

bool ReadRawJsonNumberAtDepth(const std::string& text, const char* key, int depth, double* out) {
  return ReadNumber(ValueAtDepth(text, key, depth), out);
}

bool ReadRawJsonString(const std::string& text, const char* key, std::string* out) {
  return ReadString(ValueOf(text, key), out);
}

bool ReadRawJsonStringAtDepth(const std::string& text, const char* key, int depth, std::string* out) {
  return ReadString(ValueAtDepth(text, key, depth), out);
}

bool ReadRawJsonStringAnyOf(const std::string& text, int depth, const char* const* keys, size_t count,
                            std::string* out) {
  if (keys == nullptr) return false;
  for (size_t i = 0; i < count; ++i) {
    if (ReadRawJsonStringAtDepth(text, keys[i], depth, out)) return true;
  }
  return false;
}

bool ReadRawJsonArrayText(const std::string& text, const char* key, std::string* out) {
  return ReadBracketed(ValueOf(text, key), '[', ']', out);
}

bool ReadRawJsonObjectText(const std::string& text, const char* key, int depth, std::string* out) {
  return ReadBracketed(ValueAtDepth(text, key, depth), '{', '}', out);
}

bool ReadRawJsonObjectAnyOf(const std::string& text, int depth, const char* const* keys, size_t count,
                            std::string* out) {
  if (keys == nullptr) return false;
  for (size_t i = 0; i < count; ++i) {
    if (ReadRawJsonObjectText(text, keys[i], depth, out)) return true;
  }
  return false;
}

bool ReadRawJsonStringArray(const std::string& text, const char* key, std::vector<std::string>* out) {
  if (out == nullptr) return false;
  std::string array;
  if (!ReadRawJsonArrayText(text, key, &array)) return false;
  out->clear();
  // The array text holds no NUL: the bracket match stopped at the first one.
  for (const char* p = array.c_str(); *p != '\0';) {
    if (*p != '"') {
      ++p;
      continue;
    }
    std::string item;
    const char* end = nullptr;
    if (!ReadJsonStringLiteralAt(p, &item, &end)) return false;
    out->push_back(std::move(item));
    p = end;
  }
  return true;
}

bool ReadJsonStringLiteralAt(const char* p, std::string* out, const char** end) {
  if (p == nullptr || out == nullptr || *p != '"') return false;
  out->clear();
  const char* after = DecodeLiteral(p + 1, out);
  if (after == nullptr) return false;
  if (end != nullptr) *end = after;
  return true;
}

void SplitTopLevelObjects(const std::string& text, std::vector<std::string>* out) {
  if (out == nullptr) return;
  out->clear();
  size_t depth = 0;
  size_t start = 0;
  LiteralState literal;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (literal.Take(c)) continue;
    if (c == '{') {
      if (depth++ == 0) start = i;
    } else if (c == '}' && depth > 0 && --depth == 0) {
      out->emplace_back(text, start, i - start + 1);
    }
  }
}

}  // namespace pexa
