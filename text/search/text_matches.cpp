/*
 * Finds the ranges of a pattern in UTF-16 text, either by plain substring search or through PCRE2.
 * CollectMatches empties the list and picks the way; for a regular expression, RegexMatches checks
 * the length, has Rewrite translate the pattern, compiles it and loops over the text. Failures go
 * through Fail, which discards ranges already found, so a caller gets a complete list or an empty
 * one.
 */
#include "text/search/text_matches.h"

// Both macros must stand before the include: pcre2.h reads the width to map its generic names, and
// PCRE2_STATIC to drop the DLL import declarations on Windows.
#define PCRE2_CODE_UNIT_WIDTH 16
#ifdef _WIN32
#define PCRE2_STATIC
#endif
#include <pcre2.h>

#include <memory>

namespace pexa {

namespace {

constexpr char16_t kDotClass[] = u"[^\\x0a\\x0d\\u2028\\u2029]";
// ECMAScript's WhiteSpace and LineTerminator, for a class's inside.
constexpr char16_t kSpaceRanges[] = u"\\x09-\\x0d\\x20\\u00a0\\u1680\\u2000-\\u200a\\u2028\\u2029\\u202f\\u205f\\u3000\\ufeff";

// The pattern with `.`, \s and \S spelt out as ECMAScript reads them (PCRE2 would take its own
// newline and space sets). Inside a class, \s adds the ranges; \S there keeps PCRE2's meaning.
std::u16string Rewrite(const std::u16string& p) {
  // Outside a class, `\s` becomes a bracketed class of its own; in `[\s.]` just the ranges are
  // inserted, without brackets, and the dot stays a literal dot.
  std::u16string out;
  bool inClass = false;
  for (size_t i = 0; i < p.size(); ++i) {
    const char16_t c = p[i];
    // An escape is consumed as a pair, so `\.`, `\[` and `\]` do not reach the tests below. A lone
    // backslash at the very end is copied as it is and left for the compiler to reject.
    if (c == u'\\' && i + 1 < p.size()) {
      const char16_t n = p[++i];
      if (n == u's' || (n == u'S' && !inClass)) {
        if (!inClass) out += n == u's' ? u"[" : u"[^";
        out += kSpaceRanges;
        if (!inClass) out += u']';
      } else {
        out += c;
        out += n;
      }
      continue;
    }
    if (inClass) {
      if (c == u']') inClass = false;
      out += c;
      continue;
    }
    if (c == u'[') {
      inClass = true;
      out += c;
      // A leading ^ and a leading ] belong to the class's start ([^] and [] are whole classes).
      if (i + 1 < p.size() && p[i + 1] == u'^') out += p[++i];
      // Closes the class at once, so `[]a]` reads as an empty class followed by `a]`.
      // PCRE2_ALLOW_EMPTY_CLASS makes PCRE2 read it the same way; the two must agree or inClass
      // goes wrong for the rest of the pattern.
      if (i + 1 < p.size() && p[i + 1] == u']') {
        out += p[++i];
        inClass = false;
      }
      continue;
    }
    if (c == u'.') {
      out += kDotClass;
      continue;
    }
    out += c;
  }
  return out;
}

PCRE2_SPTR16 Units(const std::u16string& s) { return reinterpret_cast<PCRE2_SPTR16>(s.data()); }  // UTF-16 units as PCRE2's

// These deleters let unique_ptr free the PCRE2 objects on each early return below.
struct CodeFree {
  void operator()(pcre2_code_16* c) const { pcre2_code_free_16(c); }
};
struct MatchDataFree {
  void operator()(pcre2_match_data_16* m) const { pcre2_match_data_free_16(m); }
};
struct MatchContextFree {
  void operator()(pcre2_match_context_16* m) const { pcre2_match_context_free_16(m); }
};
struct CompileContextFree {
  void operator()(pcre2_compile_context_16* m) const { pcre2_compile_context_free_16(m); }
};

bool Fail(std::vector<TextMatch>* out, std::string* error, const char* text) {
  out->clear();
  if (error != nullptr) *error = text;
  return false;
}

// Steps by 2 over a surrogate pair and by 1 otherwise. At the end of the text it returns size + 1,
// which ends the loop in RegexMatches.
size_t NextCodePoint(const std::u16string& text, size_t at) {
  if (at + 1 < text.size() && text[at] >= 0xD800 && text[at] <= 0xDBFF && text[at + 1] >= 0xDC00 &&
      text[at + 1] <= 0xDFFF)
    return at + 2;
  return at + 1;
}

bool RegexMatches(const std::u16string& text, const std::u16string& pattern, std::vector<TextMatch>* out,
                  std::string* error) {
  // The limit counts the pattern as given; the rewritten one may be longer.
  if (pattern.size() > kMaxRegexUnits) return Fail(out, error, kRegexTooComplexText);
  const std::u16string rewritten = Rewrite(pattern);
  std::unique_ptr<pcre2_compile_context_16, CompileContextFree> compileContext(pcre2_compile_context_create_16(nullptr));
  if (!compileContext) return Fail(out, error, kInvalidRegexText);
  // Decides what counts as a line end where a pattern switches on `(?m)`. The dot no longer
  // depends on it, since Rewrite has spelt it out.
  pcre2_set_newline_16(compileContext.get(), PCRE2_NEWLINE_ANYCRLF);
  int code = 0;
  PCRE2_SIZE offset = 0;
  // PCRE2_MATCH_INVALID_UTF lets a text with lone surrogates be searched instead of failing the
  // whole call, and PCRE2_MATCH_UNSET_BACKREF makes a reference to a group that took no part match
  // the empty string, as ECMAScript does.
  const uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_ALT_BSUX | PCRE2_DOLLAR_ENDONLY |
                           PCRE2_MATCH_UNSET_BACKREF | PCRE2_ALLOW_EMPTY_CLASS;
  std::unique_ptr<pcre2_code_16, CodeFree> compiled(
      pcre2_compile_16(Units(rewritten), rewritten.size(), options, &code, &offset, compileContext.get()));
  if (!compiled) return Fail(out, error, kInvalidRegexText);
  std::unique_ptr<pcre2_match_data_16, MatchDataFree> data(pcre2_match_data_create_from_pattern_16(compiled.get(), nullptr));
  std::unique_ptr<pcre2_match_context_16, MatchContextFree> context(pcre2_match_context_create_16(nullptr));
  if (!data || !context) return Fail(out, error, kInvalidRegexText);
  // Runaway backtracking then ends with an error code, reported below as too complex, instead of
  // running on.
  pcre2_set_match_limit_16(context.get(), kRegexMatchLimit);
  pcre2_set_depth_limit_16(context.get(), kRegexDepthLimit);

  size_t start = 0;
  uint32_t flags = 0;
  // The end position itself is searched too, since an expression such as `$` can match there.
  while (start <= text.size()) {
    const int rc = pcre2_match_16(compiled.get(), Units(text), text.size(), start, flags, data.get(), context.get());
    if (rc == PCRE2_ERROR_NOMATCH) {
      if (flags == 0) break;
      // No non-empty match where the empty one was: search on from the next code point.
      flags = 0;
      start = NextCodePoint(text, start);
      continue;
    }
    if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT)
      return Fail(out, error, kRegexTooComplexText);
    if (rc < 0) return Fail(out, error, kInvalidRegexText);
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer_16(data.get());
    const size_t b = ovector[0], e = ovector[1];
    if (e > b) out->push_back({static_cast<int32_t>(b), static_cast<int32_t>(e)});
    // Empty matches are not stored, but the same spot is tried once more for a non-empty one. `a*`
    // on "ba": empty at 0, retry fails, start 1; {1, 2} is stored; empty at 2, retry fails, start
    // 3 ends the loop. Without these flags an empty match would repeat forever.
    flags = e == b ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0;
    start = e;
  }
  return true;
}

}  // namespace

bool CollectMatches(const std::u16string& text, const std::u16string& pattern, bool useRegex,
                    std::vector<TextMatch>* out, std::string* error) {
  out->clear();
  if (pattern.empty()) return true;
  if (useRegex) return RegexMatches(text, pattern, out, error);
  // Searching resumes after the match, so "aa" in "aaa" gives just {0, 2}. The empty pattern has
  // returned above; here it would keep `at` from advancing.
  for (size_t at = 0; at <= text.size();) {
    const size_t found = text.find(pattern, at);
    if (found == std::u16string::npos) break;
    out->push_back({static_cast<int32_t>(found), static_cast<int32_t>(found + pattern.size())});
    at = found + pattern.size();
  }
  return true;
}

}  // namespace pexa
