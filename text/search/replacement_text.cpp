/*
 * Turns a replacement request into the text for one match. ParseReplaceList reads the pieces of a
 * sequence once per request; MakeReplacement is then called with the match number n and picks the
 * fixed text, the n-th text of the cycle or the assembled sequence. The functions keep no state,
 * so the numbering rests wholly on the n the caller passes.
 */
#include "text/search/replacement_text.h"

#include <algorithm>
#include <limits>

#include "core/raw_json/raw_json.h"
#include "platform/utf8.h"

namespace pexa {

bool ParseReplaceList(const std::string& payload, std::vector<ReplaceListItem>* out) {
  out->clear();
  std::string array;
  if (!ReadRawJsonArrayText(payload, "replaceList", &array)) return false;
  std::vector<std::string> objects;
  // Objects without a "type" are dropped and the rest keep their order, which is the order their
  // pieces are joined in.
  SplitTopLevelObjects(array, &objects);
  for (const std::string& object : objects) {
    ReplaceListItem item;
    if (!ReadRawJsonString(object, "type", &item.type)) continue;
    (void)ReadRawJsonString(object, "value", &item.value);
    out->push_back(std::move(item));
  }
  return !out->empty();
}

int32_t ParseLenientInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Gathered in 64 bits and held at the int32 range, so a long number cannot overflow.
  int64_t v = 0;
  // One above the int32 maximum, so that -2147483648 can be reached; a positive number that stops
  // here is brought down to 2147483647 by the clamp.
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) v = std::min(kLimit, v * 10 + (text[i] - '0'));
  if (negative) v = -v;
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

namespace {

// n + the start, in 32-bit arithmetic: added in 64 bits and wrapped to 32 explicitly.
int32_t Add32(int32_t a, int32_t b) {
  // Unsigned addition wraps where signed overflow would be undefined: 2147483647 + 1 becomes
  // -2147483648.
  const uint32_t sum = static_cast<uint32_t>(a) + static_cast<uint32_t>(b);
  return static_cast<int32_t>(sum);
}

// Adds n to the letters as base-26 digits with A as 0, carrying leftwards: "AZ" with n = 1 gives
// "BA". The length never grows, so "Z" with n = 1 gives "A". One lowercase letter makes the whole
// value count as lowercase, and a character outside that alphabet fails once the carry reaches it.
bool Letters(std::string& value, int32_t n) {
  bool lower = false;
  for (char c : value)
    if (c >= 'a' && c <= 'z') lower = true;
  const char first = lower ? 'a' : 'A';
  int64_t carry = n;
  for (size_t k = value.size(); k-- > 0;) {
    const char c = value[k];
    if (c < first || c > first + 25) return false;
    const int64_t d = carry + (c - first);
    value[k] = static_cast<char>(first + d % 26);
    carry = d / 26;
    if (carry == 0) break;
  }
  return true;
}

}  // namespace

// All pieces use the same n: number "01", text "-" and letter "A" give "03-C" for n = 2.
std::string MakeSequenceText(const std::vector<ReplaceListItem>& list, int32_t n) {
  std::string out;
  for (const ReplaceListItem& item : list) {
    if (item.type == "number") {
      std::string written = std::to_string(Add32(n, ParseLenientInt(item.value)));
      // Pads with zeros to the width of the starting value: "001" at n = 9 gives 10, written
      // "010".
      if (written.size() < item.value.size()) written.insert(0, item.value.size() - written.size(), '0');
      out += written;
    } else if (item.type == "letter") {
      if (item.value.empty()) continue;
      std::string letters = item.value;
      if (!Letters(letters, n)) return "Error: Invalid starting letter";
      out += letters;
    } else if (item.type == "text") {
      out += item.value;
    }
  }
  return out;
}

std::u16string MakeReplacement(const std::string& mode, const std::string& replaceString,
                               const std::vector<std::string>& replaceArr, const std::vector<ReplaceListItem>& list,
                               int32_t n) {
  std::string text;
  if (mode == "simple") text = replaceString;
  else if (mode == "cycle") text = replaceArr.empty() ? std::string() : replaceArr[static_cast<size_t>(n) % replaceArr.size()];
  else text = MakeSequenceText(list, n);
  return pexa_utf8::Utf8ToUtf16(text);
}

}  // namespace pexa
