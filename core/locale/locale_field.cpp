/*
 * Recognises one key and value pair at a given position and leaves escapes undecoded.
 * MatchLocaleField moves a Cursor over the text, notes where the key and the value begin, and cuts
 * each out with Since once it is read. The views in the result point into the caller's text, which
 * must outlive them.
 */
#include "core/locale/locale_field.h"

namespace pexa {
namespace {

// \s of the pattern in the C locale.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Moves forward only. Peek does not test for the end, so AtEnd comes first. A failed StringLiteral
// leaves the position where it stopped, and the whole match is then given up.
class Cursor {
 public:
  Cursor(std::string_view text, size_t at) : text_(text), at_(at) {}
  size_t at() const { return at_; }
  bool AtEnd() const { return at_ >= text_.size(); }
  char Peek() const { return text_[at_]; }
  void SkipSpace() {
    while (!AtEnd() && IsSpace(Peek())) ++at_;
  }
  bool Take(char c) {
    if (AtEnd() || Peek() != c) return false;
    ++at_;
    return true;
  }

  // "(?:[^"\\\x00-\x1f]|\\(?:["\\/bfnrt]|u[0-9a-fA-F]{4}))*"
  bool StringLiteral() {
    if (!Take('"')) return false;
    while (!AtEnd()) {
      // Unsigned, so that bytes from 0x80 up do not look negative and fail the control-byte test.
      const unsigned char c = static_cast<unsigned char>(Peek());
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c < 0x20) return false;
      ++at_;
      if (c != '\\') continue;
      if (AtEnd()) return false;
      const char e = Peek();
      ++at_;
      if (e == 'u') {
        for (int i = 0; i < 4; ++i) {
          if (AtEnd() || !IsHexDigit(Peek())) return false;
          ++at_;
        }
      } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
        return false;
      }
    }
    return false;
  }

  // 0|[1-9][0-9]*
  bool Integer() {
    // A leading zero ends the number: "012" yields "0", and the caller then meets '1' where it
    // expects a separator.
    if (Take('0')) return true;
    if (AtEnd() || !IsDigit(Peek())) return false;
    while (!AtEnd() && IsDigit(Peek())) ++at_;
    return true;
  }

  std::string_view Since(size_t start) const { return text_.substr(start, at_ - start); }

 private:
  std::string_view text_;
  size_t at_;
};

}  // namespace

std::optional<LocaleFieldMatch> MatchLocaleField(std::string_view text, size_t position) {
  if (position > text.size()) return std::nullopt;
  Cursor cursor(text, position);
  cursor.SkipSpace();
  const size_t keyStart = cursor.at();
  if (!cursor.StringLiteral()) return std::nullopt;
  LocaleFieldMatch match;
  match.key = cursor.Since(keyStart);
  cursor.SkipSpace();
  if (!cursor.Take(':')) return std::nullopt;
  cursor.SkipSpace();
  const size_t valueStart = cursor.at();
  const bool valueRead = !cursor.AtEnd() && cursor.Peek() == '"' ? cursor.StringLiteral() : cursor.Integer();
  if (!valueRead) return std::nullopt;
  match.value = cursor.Since(valueStart);
  cursor.SkipSpace();
  // Leading white space counts too: ` "a": 1 ` matched at 0 has length 8.
  match.length = cursor.at() - position;
  return match;
}

}  // namespace pexa
