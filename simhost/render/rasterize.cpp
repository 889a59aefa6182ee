#include "simhost/render/rasterize.h"

#include <cairo.h>

#include <cmath>

#include "simhost/render/renderer.h"

namespace simhost {

namespace {

// The straight (not premultiplied) colour of each pixel, and its alpha, from a Cairo image.
struct Pixels {
  std::vector<double> r, g, b, a;
};

Pixels Read(const Surface& s, int w, int h) {
  Pixels p;
  const unsigned char* data = cairo_image_surface_get_data(s.get());
  int stride = cairo_image_surface_get_stride(s.get());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t v = *reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride + x * 4);
      double a = (v >> 24) / 255.0;
      auto straight = [a](uint32_t c) { return a > 0 ? std::min(1.0, c / 255.0 / a) : 0.0; };
      p.r.push_back(straight((v >> 16) & 0xFF));
      p.g.push_back(straight((v >> 8) & 0xFF));
      p.b.push_back(straight(v & 0xFF));
      p.a.push_back(a);
    }
  return p;
}

uint8_t Byte(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

}  // namespace

bool RasterizeArts(const Document& doc, const std::vector<ArtId>& arts, const Rect& area, int type, double ppi,
                   bool antialias, RasterImage* out) {
  if (type < 0 || type > 7 || !std::isfinite(ppi) || !(ppi > 0)) return false;
  double scale = ppi / 72;
  double w = area.Width() * scale, h = area.Height() * scale;
  if (!std::isfinite(w) || !std::isfinite(h) || !(w > 0) || !(h > 0) || w > 16384 || h > 16384) return false;
  // Whole pixels; a side a rounding error past a whole number is not one pixel more.
  int width = static_cast<int>(std::ceil(w - 1e-9)), height = static_cast<int>(std::ceil(h - 1e-9));
  if (static_cast<double>(width) * height > double(1 << 26)) return false;

  Pixels screen = Read(RenderArts(doc, arts, area, scale, width, height, antialias), width, height);
  bool cmyk = type == 1 || type == 5;
  std::vector<Pixels> planes;
  if (cmyk)
    for (int k = 0; k < 4; ++k) planes.push_back(Read(RenderArts(doc, arts, area, scale, width, height, antialias, k), width, height));

  RasterImage r;
  r.width = width;
  r.height = height;
  static constexpr int16_t kSpace[] = {1, 2, 0, 0, 17, 18, 16, 16};
  r.colorSpace = kSpace[type];
  r.bitsPerPixel = type == 3 ? 1 : static_cast<int16_t>(8 * (r.Channels()));
  r.pixels.assign(static_cast<size_t>(r.RowBytes()) * static_cast<size_t>(height), 0);
  bool alpha = r.HasAlpha();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
      double a = screen.a[i];
      // Without alpha the art lies on white paper (no ink).
      auto onPaper = [&](double v) { return alpha ? v : v * a + (1 - a); };
      double gray = 0.299 * screen.r[i] + 0.587 * screen.g[i] + 0.114 * screen.b[i];
      uint8_t* p = r.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(r.RowBytes());
      switch (type) {
        case 0: case 4:
          p += static_cast<size_t>(x) * (alpha ? 4 : 3);
          p[0] = Byte(onPaper(screen.r[i]));
          p[1] = Byte(onPaper(screen.g[i]));
          p[2] = Byte(onPaper(screen.b[i]));
          if (alpha) p[3] = Byte(a);
          break;
        case 1: case 5:
          p += static_cast<size_t>(x) * (alpha ? 5 : 4);
          for (size_t k = 0; k < 4; ++k) p[k] = Byte(alpha ? planes[k].r[i] : planes[k].r[i] * a);
          if (alpha) p[4] = Byte(a);
          break;
        case 2: case 6:
          p += static_cast<size_t>(x) * (alpha ? 2 : 1);
          p[0] = Byte(onPaper(gray));
          if (alpha) p[1] = Byte(a);
          break;
        case 3:
          if (onPaper(gray) >= 0.5) p[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
          break;
        case 7:
          p += static_cast<size_t>(x) * 2;
          p[0] = gray >= 0.5 ? 255 : 0;
          p[1] = a >= 0.5 ? 255 : 0;
          break;
      }
    }
  // Pixel (x, y) from the area's top-left, 72 / ppi points a side, y down.
  r.matrix = {1 / scale, 0, 0, -1 / scale, area.left, area.MaxY()};
  *out = std::move(r);
  return true;
}

}  // namespace simhost
