/*
 * Parses a CSS-style colour string into red, green, blue and alpha as fractions from 0 to 1.
 * ParseSvgColor trims and lower-cases the text once, and the helpers rely on that, since they
 * compare only with lower-case names and digits. It then chooses by shape: a leading # means hex
 * digits, a parenthesis means a colour function split into numbers with units, and anything else
 * is looked up as a keyword. Text that does not fit gives an empty result, while numbers out of
 * range are clamped.
 */
#include "simhost/io/svg_color.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace simhost {
namespace {

// Keys are lower case and values are packed as 0xRRGGBB. The table is built on the first call and
// shared afterwards, and the language makes that first construction thread-safe.
const std::unordered_map<std::string, uint32_t>& Keywords() {
  static const std::unordered_map<std::string, uint32_t> kKeywords = {
    {"aliceblue", 0xF0F8FF}, {"antiquewhite", 0xFAEBD7}, {"aqua", 0x00FFFF}, {"aquamarine", 0x7FFFD4},
    {"azure", 0xF0FFFF}, {"beige", 0xF5F5DC}, {"bisque", 0xFFE4C4}, {"black", 0x000000},
    {"blanchedalmond", 0xFFEBCD}, {"blue", 0x0000FF}, {"blueviolet", 0x8A2BE2}, {"brown", 0xA52A2A},
    {"burlywood", 0xDEB887}, {"cadetblue", 0x5F9EA0}, {"chartreuse", 0x7FFF00}, {"chocolate", 0xD2691E},
    {"coral", 0xFF7F50}, {"cornflowerblue", 0x6495ED}, {"cornsilk", 0xFFF8DC}, {"crimson", 0xDC143C},
    {"cyan", 0x00FFFF}, {"darkblue", 0x00008B}, {"darkcyan", 0x008B8B}, {"darkgoldenrod", 0xB8860B},
    {"darkgray", 0xA9A9A9}, {"darkgreen", 0x006400}, {"darkgrey", 0xA9A9A9}, {"darkkhaki", 0xBDB76B},
    {"darkmagenta", 0x8B008B}, {"darkolivegreen", 0x556B2F}, {"darkorange", 0xFF8C00}, {"darkorchid", 0x9932CC},
    {"darkred", 0x8B0000}, {"darksalmon", 0xE9967A}, {"darkseagreen", 0x8FBC8F}, {"darkslateblue", 0x483D8B},
    {"darkslategray", 0x2F4F4F}, {"darkslategrey", 0x2F4F4F}, {"darkturquoise", 0x00CED1}, {"darkviolet", 0x9400D3},
    {"deeppink", 0xFF1493}, {"deepskyblue", 0x00BFFF}, {"dimgray", 0x696969}, {"dimgrey", 0x696969},
    {"dodgerblue", 0x1E90FF}, {"firebrick", 0xB22222}, {"floralwhite", 0xFFFAF0}, {"forestgreen", 0x228B22},
    {"fuchsia", 0xFF00FF}, {"gainsboro", 0xDCDCDC}, {"ghostwhite", 0xF8F8FF}, {"gold", 0xFFD700},
    {"goldenrod", 0xDAA520}, {"gray", 0x808080}, {"grey", 0x808080}, {"green", 0x008000},
    {"greenyellow", 0xADFF2F}, {"honeydew", 0xF0FFF0}, {"hotpink", 0xFF69B4}, {"indianred", 0xCD5C5C},
    {"indigo", 0x4B0082}, {"ivory", 0xFFFFF0}, {"khaki", 0xF0E68C}, {"lavender", 0xE6E6FA},
    {"lavenderblush", 0xFFF0F5}, {"lawngreen", 0x7CFC00}, {"lemonchiffon", 0xFFFACD}, {"lightblue", 0xADD8E6},
    {"lightcoral", 0xF08080}, {"lightcyan", 0xE0FFFF}, {"lightgoldenrodyellow", 0xFAFAD2}, {"lightgray", 0xD3D3D3},
    {"lightgreen", 0x90EE90}, {"lightgrey", 0xD3D3D3}, {"lightpink", 0xFFB6C1}, {"lightsalmon", 0xFFA07A},
    {"lightseagreen", 0x20B2AA}, {"lightskyblue", 0x87CEFA}, {"lightslategray", 0x778899}, {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xB0C4DE}, {"lightyellow", 0xFFFFE0}, {"lime", 0x00FF00}, {"limegreen", 0x32CD32},
    {"linen", 0xFAF0E6}, {"magenta", 0xFF00FF}, {"maroon", 0x800000}, {"mediumaquamarine", 0x66CDAA},
    {"mediumblue", 0x0000CD}, {"mediumorchid", 0xBA55D3}, {"mediumpurple", 0x9370DB}, {"mediumseagreen", 0x3CB371},
    {"mediumslateblue", 0x7B68EE}, {"mediumspringgreen", 0x00FA9A}, {"mediumturquoise", 0x48D1CC}, {"mediumvioletred", 0xC71585},
    {"midnightblue", 0x191970}, {"mintcream", 0xF5FFFA}, {"mistyrose", 0xFFE4E1}, {"moccasin", 0xFFE4B5},
    {"navajowhite", 0xFFDEAD}, {"navy", 0x000080}, {"oldlace", 0xFDF5E6}, {"olive", 0x808000},
    {"olivedrab", 0x6B8E23}, {"orange", 0xFFA500}, {"orangered", 0xFF4500}, {"orchid", 0xDA70D6},
    {"palegoldenrod", 0xEEE8AA}, {"palegreen", 0x98FB98}, {"paleturquoise", 0xAFEEEE}, {"palevioletred", 0xDB7093},
    {"papayawhip", 0xFFEFD5}, {"peachpuff", 0xFFDAB9}, {"peru", 0xCD853F}, {"pink", 0xFFC0CB},
    {"plum", 0xDDA0DD}, {"powderblue", 0xB0E0E6}, {"purple", 0x800080}, {"red", 0xFF0000},
    {"rosybrown", 0xBC8F8F}, {"royalblue", 0x4169E1}, {"saddlebrown", 0x8B4513}, {"salmon", 0xFA8072},
    {"sandybrown", 0xF4A460}, {"seagreen", 0x2E8B57}, {"seashell", 0xFFF5EE}, {"sienna", 0xA0522D},
    {"silver", 0xC0C0C0}, {"skyblue", 0x87CEEB}, {"slateblue", 0x6A5ACD}, {"slategray", 0x708090},
    {"slategrey", 0x708090}, {"snow", 0xFFFAFA}, {"springgreen", 0x00FF7F}, {"steelblue", 0x4682B4},
    {"tan", 0xD2B48C}, {"teal", 0x008080}, {"thistle", 0xD8BFD8}, {"tomato", 0xFF6347},
    {"turquoise", 0x40E0D0}, {"violet", 0xEE82EE}, {"wheat", 0xF5DEB3}, {"white", 0xFFFFFF},
    {"whitesmoke", 0xF5F5F5}, {"yellow", 0xFFFF00}, {"yellowgreen", 0x9ACD32},
  };
  return kKeywords;
}

// Gives 0 to 15, or -1 for any other character. Upper-case digits count as invalid, so the text
// has to be lower-cased first.
int Hex(char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; }

double Unit(double v) { return std::clamp(v, 0.0, 1.0); }

// One component of a colour function: a number with an optional unit ("%", "deg", ...).
struct Component {
  double value = 0;
  // Empty for a plain number. Any run of letters and % is accepted here, and whoever uses the
  // component decides which units are valid.
  std::string unit;
};

// The components between the parentheses, separated by commas, blanks or one "/" before alpha.
std::optional<std::vector<Component>> Components(std::string_view inner, bool* slash) {
  std::vector<Component> out;
  *slash = false;
  size_t i = 0;
  while (i < inner.size()) {
    char c = inner[i];
    if (c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '/') {
      // A slash is accepted once and only after exactly three components, as in "1 2 3 / 0.5".
      if (*slash || out.size() != 3) return std::nullopt;
      *slash = true;
      ++i;
      continue;
    }
    Component part;
    // from_chars takes a leading minus but not a plus, so a plus is stepped over.
    const char* begin = inner.data() + i + (c == '+' ? 1 : 0);
    auto [p, ec] = std::from_chars(begin, inner.data() + inner.size(), part.value);
    // from_chars also reads "inf" and "nan" as numbers, which the finite test turns away. Any
    // character that cannot start a number ends the parse here too.
    if (ec != std::errc() || !std::isfinite(part.value)) return std::nullopt;
    i = static_cast<size_t>(p - inner.data());
    // Takes the unit directly after the number: "120deg" gives 120 and "deg". The component ends
    // where the unit does, so "10%20%" is read as two components even without a separator.
    while (i < inner.size() && (std::isalpha(static_cast<unsigned char>(inner[i])) || inner[i] == '%'))
      part.unit += inner[i++];
    out.push_back(part);
  }
  return out;
}

// Both "50%" and "0.5" give 0.5. Any other unit is refused.
std::optional<double> Alpha(const Component& a) {
  if (a.unit == "%") return Unit(a.value / 100);
  if (!a.unit.empty()) return std::nullopt;
  return Unit(a.value);
}

// HSL to RGB (CSS Color 3).
double HueToRgb(double m1, double m2, double h) {
  // The hue is in turns and is wrapped into one turn, so -1/3 becomes 2/3 and callers may pass any
  // offset. Over the turn the result rises from m1 to m2 in the first sixth, stays at m2 up to a
  // half, falls back by two thirds and stays at m1 for the rest.
  h -= std::floor(h);
  if (h * 6 < 1) return m1 + (m2 - m1) * h * 6;
  if (h * 2 < 1) return m2;
  if (h * 3 < 2) return m1 + (m2 - m1) * (2.0 / 3 - h) * 6;
  return m1;
}

// Expects a lower-case name without trailing blanks. The names with and without the final "a"
// behave alike: either takes three components, or four with the last as alpha.
std::optional<SvgColor> Function(const std::string& name, std::string_view inner) {
  bool slash = false;
  auto parts = Components(inner, &slash);
  if (!parts || (parts->size() != 3 && parts->size() != 4)) return std::nullopt;
  SvgColor c;
  if (parts->size() == 4) {
    auto a = Alpha((*parts)[3]);
    if (!a) return std::nullopt;
    c.alpha = *a;
  }
  const auto& v = *parts;
  if (name == "rgb" || name == "rgba") {
    double* out[] = {&c.r, &c.g, &c.b};
    for (size_t k = 0; k < 3; ++k) {
      // Each channel is read by its own unit, so they may be mixed: rgb(300, 50%, 0) gives 1 after
      // clamping, then 0.5 and 0.
      if (v[k].unit == "%")
        *out[k] = Unit(v[k].value / 100);
      else if (v[k].unit.empty())
        *out[k] = Unit(v[k].value / 255);
      else
        return std::nullopt;
    }
    return c;
  }
  if (name == "hsl" || name == "hsla") {
    // The hue is brought to whole turns whatever its unit, so 90, 90deg, 100grad and 0.25turn are
    // the same. A plain number means degrees.
    double turns;
    const std::string& u = v[0].unit;
    if (u.empty() || u == "deg") turns = v[0].value / 360;
    else if (u == "turn") turns = v[0].value;
    else if (u == "rad") turns = v[0].value / (2 * M_PI);
    else if (u == "grad") turns = v[0].value / 400;
    else return std::nullopt;
    if (v[1].unit != "%" || v[2].unit != "%") return std::nullopt;
    double s = Unit(v[1].value / 100), l = Unit(v[2].value / 100);
    // m1 and m2 are the lowest and highest channel values for this lightness and saturation. For
    // hsl(90, 100%, 50%), m2 is 1 and m1 is 0; the hues tried are 7/12, 1/4 and, after wrapping,
    // 11/12, which give red 0.5, green 1 and blue 0.
    double m2 = l <= 0.5 ? l * (s + 1) : l + s - l * s, m1 = l * 2 - m2;
    c.r = Unit(HueToRgb(m1, m2, turns + 1.0 / 3));
    c.g = Unit(HueToRgb(m1, m2, turns));
    c.b = Unit(HueToRgb(m1, m2, turns - 1.0 / 3));
    return c;
  }
  return std::nullopt;
}

}  // namespace

std::optional<SvgColor> ParseSvgColor(std::string_view text) {
  size_t b = text.find_first_not_of(" \t\r\n"), e = text.find_last_not_of(" \t\r\n");
  // Empty or blank text has no colour. Past this point t holds at least one character, so t[0] and
  // t.back() are valid.
  if (b == std::string_view::npos) return std::nullopt;
  std::string t(text.substr(b, e - b + 1));
  // The lambda takes an unsigned char because tolower is undefined for negative values, which a
  // plain char may hold for non-ASCII bytes.
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (t[0] == '#') {
    std::vector<int> d;
    for (size_t k = 1; k < t.size(); ++k) {
      if (Hex(t[k]) < 0) return std::nullopt;
      d.push_back(Hex(t[k]));
    }
    SvgColor c;
    if (d.size() == 3 || d.size() == 4) {
      // Multiplying by 17 doubles a digit, as 15 * 17 = 255: "#f80" gives 255, 136 and 0, the same
      // as "#ff8800". Without a fourth digit the colour is opaque.
      c = {d[0] * 17 / 255.0, d[1] * 17 / 255.0, d[2] * 17 / 255.0, d.size() == 4 ? d[3] * 17 / 255.0 : 1};
    } else if (d.size() == 6 || d.size() == 8) {
      // Joins the digits at k and k + 1 into one byte, so k steps by two: in "#ff8000", pair(2) is
      // 8 * 16 + 0 = 128, divided by 255.
      auto pair = [&](size_t k) { return (d[k] * 16 + d[k + 1]) / 255.0; };
      c = {pair(0), pair(2), pair(4), d.size() == 8 ? pair(6) : 1};
    } else {
      return std::nullopt;
    }
    return c;
  }
  if (size_t open = t.find('('); open != std::string::npos) {
    // With the last character known to be a closing parenthesis, the length taken below cannot go
    // negative: "rgb(1,2,3)" has 10 characters and opens at 3, leaving the 5 of "1,2,3".
    if (t.back() != ')') return std::nullopt;
    std::string name = t.substr(0, open);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return Function(name, std::string_view(t).substr(open + 1, t.size() - open - 2));
  }
  // Kept apart from the table, whose values have no room for alpha.
  if (t == "transparent") return SvgColor{0, 0, 0, 0};
  auto it = Keywords().find(t);
  if (it == Keywords().end()) return std::nullopt;
  // Red needs no mask because nothing lies above it in the packed value. For "orange", 0xFFA500
  // splits into 255, 165 and 0, and keywords are always opaque.
  return SvgColor{(it->second >> 16) / 255.0, ((it->second >> 8) & 255) / 255.0, (it->second & 255) / 255.0, 1};
}

}  // namespace simhost
