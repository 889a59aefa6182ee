#include "platform/utf8.h"

namespace pexa_utf8 {
namespace {
DecodedUtf8 Invalid(std::size_t length, Utf8Fault fault) { return {kReplacementCharacter, length, fault}; }

// A decoded surrogate pair at units[i], or an unpaired unit as it stands; `length` is 1 or 2.
struct Utf16Unit {
  char32_t codePoint;
  std::size_t length;
  bool unpaired;
};

template <class View>
Utf16Unit ReadUtf16(View units, std::size_t i) {
  const char32_t unit = units[i];
  if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1]))
    return {CombineSurrogates(unit, units[i + 1]), 2, false};
  return {unit, 1, IsSurrogate(unit)};
}

// Calls each(decoded, offset) for every sequence of `text` in order, until it returns false;
// false then, else true.
template <class Each>
bool EachSequence(std::string_view text, Each each) {
  for (std::size_t i = 0; i < text.size();) {
    const DecodedUtf8 d = DecodeUtf8(text, i);
    if (!each(d, i)) return false;
    i += d.length;
  }
  return true;
}

// The same for the code points (or unpaired surrogates) of UTF-16 units.
template <class View, class Each>
bool EachUnit(View units, Each each) {
  for (std::size_t i = 0; i < units.size();) {
    const Utf16Unit u = ReadUtf16(units, i);
    if (!each(u)) return false;
    i += u.length;
  }
  return true;
}
}  // namespace

DecodedUtf8 DecodeUtf8(std::string_view text, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());  // bytes read as unsigned
  const unsigned char lead = p[at];
  if (lead < 0x80) return {lead, 1, Utf8Fault::kNone};
  std::size_t continuations;
  char32_t cp;
  char32_t smallest;
  if (lead >= 0xC2 && lead <= 0xDF) {
    continuations = 1;
    cp = lead & 0x1Fu;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    continuations = 2;
    cp = lead & 0x0Fu;
    smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    continuations = 3;
    cp = lead & 0x07u;
    smallest = 0x10000;
  } else {
    return Invalid(1, Utf8Fault::kBadLead);
  }
  // Read in order, so that the first fault met is the one reported.
  for (std::size_t k = 1; k <= continuations; ++k) {
    if (at + k >= text.size()) return Invalid(1, Utf8Fault::kTruncated);
    const unsigned char c = p[at + k];
    if ((c & 0xC0) != 0x80) return Invalid(1, Utf8Fault::kBadContinuation);
    cp = (cp << 6) | (c & 0x3Fu);
  }
  if (cp < smallest || cp > 0x10FFFF || IsSurrogate(cp)) return Invalid(continuations + 1, Utf8Fault::kBadCodePoint);
  return {cp, continuations + 1, Utf8Fault::kNone};
}

bool IsValidUtf8(std::string_view text) {
  return EachSequence(text, [](const DecodedUtf8& d, std::size_t) { return d.valid(); });
}

std::string SanitizeUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  EachSequence(text, [&](const DecodedUtf8& d, std::size_t at) {
    if (d.valid())
      out.append(text.substr(at, d.length));
    else
      AppendUtf8(out, kReplacementCharacter);
    return true;
  });
  return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
  auto byte = [&out](char32_t b) { out.push_back(static_cast<char>(b)); };
  if (cp < 0x80) {
    byte(cp);
  } else if (cp < 0x800) {
    byte(0xC0 | (cp >> 6));
    byte(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    byte(0xE0 | (cp >> 12));
    byte(0x80 | ((cp >> 6) & 0x3F));
    byte(0x80 | (cp & 0x3F));
  } else if (cp <= 0x10FFFF) {
    byte(0xF0 | (cp >> 18));
    byte(0x80 | ((cp >> 12) & 0x3F));
    byte(0x80 | ((cp >> 6) & 0x3F));
    byte(0x80 | (cp & 0x3F));
  }
}

std::size_t CountCodePoints(std::u16string_view units) {
  std::size_t count = 0;
  EachUnit(units, [&](const Utf16Unit&) {
    ++count;
    return true;
  });
  return count;
}

void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp >= 0x10000) {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(cp));
  }
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  EachSequence(text, [&](const DecodedUtf8& d, std::size_t) {
    AppendUtf16(out, d.codePoint);
    return true;
  });
  return out;
}

bool TryUtf8ToUtf16(std::string_view text, std::u16string& out) {
  std::u16string units;
  units.reserve(text.size());
  const bool valid = EachSequence(text, [&](const DecodedUtf8& d, std::size_t) {
    if (d.valid()) AppendUtf16(units, d.codePoint);
    return d.valid();
  });
  if (valid) out = std::move(units);
  return valid;
}

std::string Utf16ToUtf8(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  EachUnit(units, [&](const Utf16Unit& u) {
    AppendUtf8(out, u.unpaired ? kReplacementCharacter : u.codePoint);
    return true;
  });
  return out;
}

bool TryUtf16ToUtf8(std::u16string_view units, std::string& out) {
  std::string text;
  text.reserve(units.size());
  const bool paired = EachUnit(units, [&](const Utf16Unit& u) {
    if (!u.unpaired) AppendUtf8(text, u.codePoint);
    return !u.unpaired;
  });
  if (paired) out = std::move(text);
  return paired;
}

std::u32string Utf8ToUtf32(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  EachSequence(text, [&](const DecodedUtf8& d, std::size_t) {
    out.push_back(d.codePoint);
    return true;
  });
  return out;
}

std::string Utf32ToUtf8(std::u32string_view units) {
  std::string out;
  out.reserve(units.size());
  EachUnit(units, [&](const Utf16Unit& u) {
    AppendUtf8(out, u.unpaired || u.codePoint > 0x10FFFF ? kReplacementCharacter : u.codePoint);
    return true;
  });
  return out;
}

}  // namespace pexa_utf8
