/*
 * Turns a settings record into one line of text and back, and applies its size filter to box
 * dimensions. Formatting and parsing both rely on the same validity check, so an invalid record is
 * neither written out nor returned. Numbers go through streams set to the classic locale, which
 * keeps stored text readable under any regional setting. Parsing fills a local record and hands it
 * back only when the whole text has been accepted.
 */
#include "tools/settings/tool_settings.h"

#include <cmath>
#include <locale>
#include <sstream>
#include <stdexcept>

#include "core/errors.h"

namespace pexa {
namespace {

constexpr size_t kMaxSettingsTextBytes = 128;
constexpr double kMaxSizeInPoints = 1000000.0;
constexpr double kPointsPerMillimetre = 2.834645669291339;

// One flag field of 0 or 1; anything else throws `message`.
bool ReadFlag(std::istringstream& in, const char* message) {
  int32_t value = 0;
  if (!(in >> value) || (value != 0 && value != 1)) throw std::runtime_error(message);
  return value == 1;
}

}  // namespace

bool ToolSettings::IsValid() const {
  // The upper limit applies to the size in points, so in millimetres it is reached at about
  // 352777.8.
  return mode >= 0 && mode <= 2 && unit >= 0 && unit <= 2 && std::isfinite(size) && size > 0 &&
         SizeInPoints() <= kMaxSizeInPoints;
}

double ToolSettings::SizeInPoints() const { return unit == 2 ? size * kPointsPerMillimetre : size; }

bool ToolSettings::PassesSizeFilterWH(double width, double height) const {
  if (mode == 0) return true;
  // The small margin keeps a box that equals the limit on the small side despite rounding. With
  // size 10 pt, a 10 x 10 box is small but 10 x 11 is not, since both sides must fit.
  const double t = SizeInPoints() + 1e-6;
  const bool small = t >= width && t >= height;
  return mode == 2 ? small : !small;
}

void InitToolSettings(ToolSettings& settings) { settings = ToolSettings{}; }

std::string FormatToolSettings(const ToolSettings& s) {
  RequireOrThrow(s.IsValid(), "Invalid marquee size settings");
  // Seventeen significant digits let a double read back as exactly the same value; 0.1 is written
  // as 0.10000000000000001.
  return "4 " + std::to_string(s.mode) + " " + std::to_string(s.unit) + " " + FormatNumberClassic(s.size, 17) +
         (s.compoundPath ? " 1" : " 0") + (s.clippingGroup ? " 1" : " 0") + (s.preselectedReference ? " 1" : " 0");
}

ToolSettings ParseToolSettings(std::string_view text) {
  RequireOrThrow(text.size() <= kMaxSettingsTextBytes, "Marquee settings are too long");
  ToolSettings s;
  std::istringstream in{std::string(text)};
  in.imbue(std::locale::classic());
  int32_t version = 0;
  if (!(in >> version >> s.mode >> s.unit >> s.size)) throw std::runtime_error("Invalid stored marquee settings");
  // Each later version appends one flag, and flags an older text lacks keep their defaults: "1 2 0
  // 5" gives mode 2, 5 pt, compoundPath false and clippingGroup true.
  if (version >= 2 && version <= 4) s.compoundPath = ReadFlag(in, "Invalid compound path setting");
  if (version == 3 || version == 4) s.clippingGroup = ReadFlag(in, "Invalid clipping group setting");
  if (version == 4) s.preselectedReference = ReadFlag(in, "Invalid preselected reference setting");
  in >> std::ws;
  // Leftover text is refused, so "1 0 0 5 1" fails because version 1 has no flags.
  const bool usedUp = in.peek() == std::char_traits<char>::eof();
  RequireOrThrow(usedUp && version >= 1 && version <= 4 && s.IsValid(), "Unsupported stored marquee settings");
  return s;
}

std::string FormatNumberClassic(double value, int digits) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out.precision(digits);
  out << value;
  return out.str();
}

bool ParsePositiveNumber(std::wstring_view text, double& value) {
  std::string narrow;
  narrow.reserve(text.size());
  for (wchar_t c : text) {
    // Nothing beyond ASCII is part of a classic number.
    if (c <= 0 || c > 0x7f) return false;
    narrow.push_back(static_cast<char>(c));
  }
  std::istringstream in(narrow);
  in.imbue(std::locale::classic());
  double number = 0;
  if (!(in >> std::ws >> number)) return false;
  in >> std::ws;
  // The stream stops at the first character that can't continue the number, so "12abc" and "1,5"
  // are caught here.
  if (in.peek() != std::char_traits<char>::eof()) return false;
  if (!std::isfinite(number) || !(number > 0)) return false;
  // Written only on success; a false return leaves the caller's value alone. The upper size limit
  // is not checked here but in IsValid.
  value = number;
  return true;
}

}  // namespace pexa
