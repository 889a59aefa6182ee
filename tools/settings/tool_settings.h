// The selection tools' settings: the record, its validity, its one-line text form (written as
// version 4, versions 1 to 4 read), the file in Documents\PexaData that holds it, the host
// preference that mirrors it, and the classic-locale number texts the settings use. Parsing and
// the file calls throw runtime errors with the user's message; loading never throws.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace pexa {

struct ToolSettings {
  int32_t mode = 0;  // 0 all objects, 1 ignore small ones, 2 only small ones
  int32_t unit = 0;  // 0 pt, 1 px, 2 mm
  double size = 1.0;
  bool compoundPath = false;
  bool clippingGroup = true;
  bool preselectedReference = false;

  bool IsValid() const;
  // pt and px are one length; mm times 72 / 25.4.
  double SizeInPoints() const;
  // Whether a candidate of this outline box is kept under the size filter.
  template <class Box>
  bool PassesSizeFilter(const Box& box) const {
    return PassesSizeFilterWH(box.right - box.left, box.bottom - box.top);
  }
  bool PassesSizeFilterWH(double width, double height) const;
};

void InitToolSettings(ToolSettings& settings);
// Throws "Invalid marquee size settings" for an invalid record.
std::string FormatToolSettings(const ToolSettings& settings);
ToolSettings ParseToolSettings(std::string_view text);

// General notation with `digits` significant digits, a point and no grouping whatever the
// process locale.
std::string FormatNumberClassic(double value, int digits);
// The whole text, blanks around allowed, as one finite number above 0 in the classic locale.
bool ParsePositiveNumber(std::wstring_view text, double& value);

// Documents\PexaData; throws "Cannot locate selection settings directory".
std::wstring ToolSettingsDirectory();
// False when there is no settings file (the record untouched); throws on every other fault.
bool ReadToolSettingsFile(ToolSettings& settings);
// Replaces the file with a flushed temporary one in one move.
void WriteToolSettingsFile(const std::string& text);

// Start-up: the file, else the host preference, else the defaults; faults become error events.
void LoadToolSettings();
// Writes the file (its faults reach the caller), takes the settings, mirrors them to the
// preference (its faults only reported).
void SaveToolSettings(const ToolSettings& settings);
// The settings the tools copy at each press.
const ToolSettings& CurrentToolSettings();

}  // namespace pexa
