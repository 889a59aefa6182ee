#include "core/json/json_writer.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace pexa {
namespace {

// The text being written, grown ahead of the writing so that each token is copied straight in:
// `used` bytes of `text` are written, the rest is room.
class Out {
 public:
  // Room for n more bytes, at the end of what is written.
  char* Room(std::size_t n) {
    if (text_.size() - used_ < n) text_.resize(std::max(2 * text_.size(), used_ + n + 256));
    return text_.data() + used_;
  }
  void Wrote(std::size_t n) { used_ += n; }
  void Put(char c) {
    *Room(1) = c;
    ++used_;
  }
  void Put(const char* bytes, std::size_t n) {
    std::memcpy(Room(n), bytes, n);
    used_ += n;
  }
  std::string Take() {
    text_.resize(used_);
    return std::move(text_);
  }

 private:
  std::string text_;
  std::size_t used_ = 0;
};

// Bytes a string copies as they are: neither quote, backslash nor control byte.
struct PlainTable {
  bool plain[256] = {};
  constexpr PlainTable() {
    for (int c = 0x20; c < 0x100; ++c) plain[c] = c != '"' && c != '\\';
  }
};
constexpr PlainTable kPlain;

void AppendQuoted(Out& out, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  // Most texts need no escape: one copy between the quotes.
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return kPlain.plain[static_cast<unsigned char>(c)]; })) {
    char* at = out.Room(bytes.size() + 2);
    at[0] = '"';
    std::memcpy(at + 1, bytes.data(), bytes.size());
    at[bytes.size() + 1] = '"';
    out.Wrote(bytes.size() + 2);
    return;
  }
  out.Put('"');
  std::size_t run = 0;  // start of the bytes not yet copied
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (kPlain.plain[c]) continue;
    out.Put(bytes.data() + run, i - run);
    run = i + 1;
    if (c < 0x20) {
      const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
      out.Put(escape, sizeof escape);
    } else {
      const char escape[] = {'\\', static_cast<char>(c)};
      out.Put(escape, sizeof escape);
    }
  }
  out.Put(bytes.data() + run, bytes.size() - run);
  out.Put('"');
}

// The powers of five up to 5^27, which fit in 64 bits.
struct PowersOfFive {
  uint64_t power[28] = {};
  constexpr PowersOfFive() {
    power[0] = 1;
    for (int i = 1; i < 28; ++i) power[i] = power[i - 1] * 5;
  }
};
constexpr PowersOfFive kFive;

constexpr uint64_t kTen[] = {1,
                             10,
                             100,
                             1000,
                             10000,
                             100000,
                             1000000,
                             10000000,
                             100000000,
                             1000000000,
                             10000000000,
                             100000000000,
                             1000000000000,
                             10000000000000,
                             100000000000000,
                             1000000000000000,
                             10000000000000000,
                             100000000000000000};

// %.*g of a number that has its digits worked out exactly in 128 bits: normal, 1e-5 <= |x| <=
// 1e7 (every number the tree holds but the tiniest), at most 17 digits. x = m * 2^e, and the
// first `precision` digits are x * 10^s = m * 5^s * 2^(e + s) rounded to the nearest integer,
// a tie to the even one, as printf rounds; s brings the leading digit to its place. False
// where another number needs the general route.
bool AppendNumberExactly(Out& out, double x, int precision) {
  const double a = std::fabs(x);
  if (!(a >= 1e-5 && a <= 1e7) || precision < 1 || precision > 17) return false;
  const uint64_t bits = std::bit_cast<uint64_t>(a);
  const uint64_t m = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  const int e = static_cast<int>(bits >> 52) - 1075;  // a = m * 2^e
  // The decimal exponent from the binary one (log10 2 = 0.30103), put right below by the digits.
  int exponent = ((static_cast<int>(bits >> 52) - 1023) * 78913) >> 18;
  uint64_t digits = 0;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int s = precision - 1 - exponent;
    if (s < 0 || s > 27) return false;
    const int shift = -(e + s);
    if (shift < 1 || shift > 120) return false;
    const unsigned __int128 scaled = static_cast<unsigned __int128>(m) * kFive.power[s];
    const unsigned __int128 whole = scaled >> shift;
    if (whole >= kTen[precision]) {
      ++exponent;
      continue;
    }
    if (whole < kTen[precision - 1]) {
      --exponent;
      continue;
    }
    const unsigned __int128 rest = scaled - (whole << shift), half = static_cast<unsigned __int128>(1) << (shift - 1);
    digits = static_cast<uint64_t>(whole);
    if (rest > half || (rest == half && (digits & 1) != 0)) ++digits;
    if (digits == kTen[precision]) {  // rounded up to the next power of ten
      digits = kTen[precision - 1];
      ++exponent;
    }
    break;
  }
  if (digits == 0) return false;
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  char text[24];
  int count = precision;
  for (int i = precision; i > 1; i -= 2) {
    std::memcpy(text + i - 2, kPairs + 2 * (digits % 100), 2);
    digits /= 100;
  }
  if (precision % 2 == 1) text[0] = static_cast<char>('0' + digits);
  while (count > 1 && text[count - 1] == '0') --count;  // %g drops trailing zeros
  char* at = out.Room(40);
  char* const first = at;
  if (std::signbit(x)) *at++ = '-';
  if (exponent < -4 || exponent >= precision) {
    *at++ = text[0];
    if (count > 1) {
      *at++ = '.';
      std::memcpy(at, text + 1, static_cast<std::size_t>(count - 1));
      at += count - 1;
    }
    *at++ = 'e';
    *at++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    *at++ = static_cast<char>('0' + magnitude / 10);
    *at++ = static_cast<char>('0' + magnitude % 10);
  } else if (exponent >= 0) {
    const int whole = exponent + 1;
    for (int i = 0; i < whole; ++i) *at++ = i < count ? text[i] : '0';
    if (count > whole) {
      *at++ = '.';
      std::memcpy(at, text + whole, static_cast<std::size_t>(count - whole));
      at += count - whole;
    }
  } else {
    *at++ = '0';
    *at++ = '.';
    for (int i = 0; i < -exponent - 1; ++i) *at++ = '0';
    std::memcpy(at, text, static_cast<std::size_t>(count));
    at += count;
  }
  out.Wrote(static_cast<std::size_t>(at - first));
  return true;
}

// printf's %.*g in the "C" locale, exactly rounded: worked out above where it can be, else by
// to_chars with a precision, which is the same.
void AppendNumber(Out& out, double x, int precision) {
  if (AppendNumberExactly(out, x, precision)) return;
  // %g never needs more than its digits plus sign, point, leading zeros and exponent.
  const std::size_t room = static_cast<std::size_t>(std::max(precision, 1)) + 32;
  char* first = out.Room(room);
  auto result = std::to_chars(first, first + room, x, std::chars_format::general, precision);
  out.Wrote(static_cast<std::size_t>(result.ptr - first));
}

void AppendValue(Out& out, const JsonValue& v, int precision) {
  switch (v.kind) {
    case JsonKind::kNull:
      out.Put("null", 4);
      return;
    case JsonKind::kBool:
      if (v.boolean)
        out.Put("true", 4);
      else
        out.Put("false", 5);
      return;
    case JsonKind::kNumber:
      AppendNumber(out, v.number, precision);
      return;
    case JsonKind::kString:
      AppendQuoted(out, v.text);
      return;
    case JsonKind::kArray: {
      out.Put('[');
      bool first = true;
      for (const JsonValue& item : v.items) {
        if (!first) out.Put(',');
        first = false;
        // The next object's first member is asked from memory while this item is written.
        if (const JsonValue* next = &item + 1; next != v.items.data() + v.items.size() &&
                                               next->kind == JsonKind::kObject && !next->members.empty())
          __builtin_prefetch(&*next->members.begin());
        if (item.kind == JsonKind::kNumber)
          AppendNumber(out, item.number, precision);
        else
          AppendValue(out, item, precision);
      }
      out.Put(']');
      return;
    }
    case JsonKind::kObject: {
      out.Put('{');
      // The next member is found (and asked from memory) before this one is written: the walk
      // of a map waits on memory more than on anything else.
      for (auto it = v.members.begin(), end = v.members.end(); it != end;) {
        const auto next = std::next(it);
        if (next != end) __builtin_prefetch(&*next);
        if (it != v.members.begin()) out.Put(',');
        AppendQuoted(out, it->first);
        out.Put(':');
        AppendValue(out, it->second, precision);
        it = next;
      }
      out.Put('}');
      return;
    }
  }
}

}  // namespace

std::string SerializeJson(const JsonValue& v, int precision) {
  Out out;
  AppendValue(out, v, precision);
  return out.Take();
}

std::string QuoteJsonString(std::string_view bytes) {
  Out out;
  AppendQuoted(out, bytes);
  return out.Take();
}

}  // namespace pexa
