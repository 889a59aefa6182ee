// The host's colour management: lcms2 transforms between gray, sRGB, the CMYK print profile
// (FOGRA39, coated offset, built from the measured press data when the host is built) and Lab
// (D50). Conversions into Lab are absolute colorimetric, so unprinted paper measures as the
// paper of the press data; conversions between device spaces are relative colorimetric.
// Tests can pin the result of one input (an override) and read back every conversion asked
// for. A space that is not one of the conversion suite's codes, or a missing profile, is a
// failed conversion (false), never a made-up value.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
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
  ColorManagement();
  ~ColorManagement();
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

  // The CMYK print profile's file: $PEXA_CMYK_PROFILE when set, else the one built with the host
  // (a file that cannot be opened makes every CMYK conversion fail).
  static const std::string& CmykProfilePath();

 private:
  struct Transforms;
  std::unique_ptr<Transforms> transforms_;
  std::map<std::tuple<int32_t, Components, int32_t>, Components> overrides_;
  std::vector<ColorConversion> conversions_;
};

}  // namespace simhost
