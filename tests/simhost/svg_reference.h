// librsvg as the reference renderer of the SVG tests: rsvg-convert draws a file at one pixel a
// user unit, and pixels are compared over white paper.
#pragma once
#include <gtest/gtest.h>

#include <cairo.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace pexa_test {

using Rgb8 = std::array<int, 3>;

// The pixel's colour over white paper (Cairo keeps premultiplied ARGB).
inline Rgb8 PixelOverWhite(cairo_surface_t* s, int x, int y) {
  const unsigned char* data = cairo_image_surface_get_data(s);
  uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(s) + x * 4);
  int a = cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24 ? 255 : static_cast<int>(p >> 24);
  return {static_cast<int>((p >> 16) & 255) + 255 - a, static_cast<int>((p >> 8) & 255) + 255 - a,
          static_cast<int>(p & 255) + 255 - a};
}

struct RsvgDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};

// librsvg's picture of the file, one pixel a user unit, as rsvg-convert writes it into `folder`.
inline std::unique_ptr<cairo_surface_t, RsvgDeleter> RenderWithLibrsvg(const std::filesystem::path& svg,
                                                                       const std::filesystem::path& folder) {
  const std::filesystem::path png = folder / (svg.filename().string() + ".rsvg.png");
  // English for systemLanguage, as the importer reads it.
  std::string command = "LANGUAGE=en LANG=C.UTF-8 rsvg-convert -o '" + png.string() + "' '" + svg.string() + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << "scripts/install-deps installs librsvg2-bin (rsvg-convert)";
  cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
  EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << png;
  return std::unique_ptr<cairo_surface_t, RsvgDeleter>(s);
}

// The share of the pixels inked in either picture whose colours agree within `tolerance`.
inline double Agreement(cairo_surface_t* a, cairo_surface_t* b, int tolerance) {
  int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
  long inked = 0, agreeing = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgb8 p = PixelOverWhite(a, x, y), q = PixelOverWhite(b, x, y);
      bool ink = false, close = true;
      for (int k = 0; k < 3; ++k) {
        ink = ink || p[k] < 250 || q[k] < 250;
        close = close && std::abs(p[k] - q[k]) <= tolerance;
      }
      inked += ink;
      agreeing += ink && close;
    }
  return inked == 0 ? 1 : double(agreeing) / double(inked);
}

}  // namespace pexa_test
