// The host's colour management, as the colour conversion suite serves it: the host's press
// (simhost/color/press.h: gray as black-only ink, sRGB, the FOGRA39 print profile and Lab D50;
// absolute colorimetric into Lab, relative colorimetric with black point compensation into a
// device space). Tests can pin the result of one input (an override) and read back every
// conversion asked for. A space that is not one of the conversion suite's codes, or a missing
// profile, is a failed conversion (false), never a made-up value.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace simhost {

using Components = std::array<float, 4>;

struct ColorConversion {
  int32_t from = 0;
  Components input{};
  int32_t to = 0;
};

class ColorManagement {
 public:
  ColorManagement() = default;
  ColorManagement(const ColorManagement&) = delete;
  ColorManagement& operator=(const ColorManagement&) = delete;

  // Converts the components of space `from` into space `to` (codes 1 gray, 2 RGB, 4 CMYK, 7 Lab;
  // CMYK and RGB 0 to 1). Recorded whether or not it succeeds; an override answers first.
  [[nodiscard]] bool Convert(int32_t from, const Components& input, int32_t to, Components& output);

  // From now on converting exactly `input` of `from` into `to` gives `output`, whatever it holds
  // (out-of-range or NaN values included).
  void Override(int32_t from, const Components& input, int32_t to, const Components& output);
  void ClearOverrides() { overrides_.clear(); }

  const std::vector<ColorConversion>& Conversions() const { return conversions_; }
  void ClearConversions() { conversions_.clear(); }

 private:
  std::map<std::tuple<int32_t, Components, int32_t>, Components> overrides_;
  std::vector<ColorConversion> conversions_;
};

}  // namespace simhost
