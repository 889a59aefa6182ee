// The host's one press: the FOGRA39 coated-offset profile (built from the measured press data
// when the host is built) through which the colour conversion suite measures and separates, the
// renderer shows inks on screen and the rasteriser separates paint into plates, so that what
// trapping measures is what the picture shows.
//
// Spaces are the colour conversion suite's codes: 1 gray (one component, 1 white), 2 sRGB, 4 CMYK
// (inks 0 to 1) and 7 Lab (D50). Conversions into Lab are absolute colorimetric (unprinted paper
// measures as the press data's paper); conversions into a device space (gray, RGB, CMYK) are
// relative colorimetric with black point compensation, as a prepress colour setting makes them.
// Gray is the black-only ink: gray g prints as CMYK (0, 0, 0, 1 - g), and a colour becomes the
// gray whose black-only ink has its lightness L*. lcms2 does the work; the transforms are made on
// first use and shared by the whole process.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace simhost {

class Press {
 public:
  using Values = std::array<double, 4>;  // unused components 0

  // The process's press over CmykProfilePath(), made on first use.
  static const Press& Shared();

  // False when the profile cannot be opened: every conversion then fails.
  bool valid() const;
  // False for a code that is not one of the four spaces or when the press is not valid; the
  // output is then left alone.
  [[nodiscard]] bool Convert(int32_t from, const Values& input, int32_t to, Values& output) const;
  // Image pixels, 8 bits a channel interleaved, sRGB to CMYK or back (255 full ink), as Convert
  // converts them, `count` in one call; false for other spaces.
  [[nodiscard]] bool ConvertPixels(int32_t from, const uint8_t* input, int32_t to, uint8_t* output, size_t count) const;

  ~Press();
  Press(const Press&) = delete;
  Press& operator=(const Press&) = delete;

 private:
  explicit Press(const std::string& profile);
  struct Transforms;
  std::unique_ptr<Transforms> transforms_;
};

// The print profile's file: $PEXA_CMYK_PROFILE when set, else the one built with the host.
const std::string& CmykProfilePath();

}  // namespace simhost
