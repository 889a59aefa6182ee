#include "simhost/render/rasterize.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "simhost/render/renderer.h"

namespace simhost {

namespace {

uint8_t Byte(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// A rendered tile's pixels, straight (not premultiplied), 0 to 1.
class TilePixels {
 public:
  explicit TilePixels(const Surface& s)
      : data_(cairo_image_surface_get_data(s.get())), stride_(cairo_image_surface_get_stride(s.get())) {}
  double Alpha(int x, int y) const { return (At(x, y) >> 24) / 255.0; }
  // Channel 16 red, 8 green, 0 blue.
  double Straight(int x, int y, int shift) const {
    uint32_t v = At(x, y);
    double a = (v >> 24) / 255.0;
    return a > 0 ? std::min(1.0, ((v >> shift) & 0xFF) / 255.0 / a) : 0.0;
  }

 private:
  uint32_t At(int x, int y) const {
    return *reinterpret_cast<const uint32_t*>(data_ + static_cast<ptrdiff_t>(y) * stride_ + x * 4);
  }
  const unsigned char* data_;
  int stride_;
};

}  // namespace

bool RasterizeArts(const Document& doc, const std::vector<ArtId>& arts, const Rect& area,
                   const RasterizeRequest& request, RasterImage* out) {
  const int type = request.type;
  const double ppi = request.ppi;
  if (type < 0 || type > 7 || !std::isfinite(ppi) || !(ppi > 0)) return false;
  Rect box = area;
  if (request.alignAt72 && ppi == 72)
    box = {std::floor(area.left), std::ceil(area.MaxY()), std::ceil(area.right), std::floor(area.MinY())};
  const double scale = ppi / 72;
  const double w = box.Width() * scale, h = box.Height() * scale;
  // Sides only as long as keeps a row's bytes within the record's 32-bit byte width.
  constexpr double kMaxSide = std::numeric_limits<int32_t>::max() / 8;
  if (!std::isfinite(box.left) || !std::isfinite(box.MaxY()) || !(w > 0) || !(h > 0) || !(w <= kMaxSide) ||
      !(h <= kMaxSide))
    return false;

  RasterImage r;
  // Whole pixels; a side a rounding error past a whole number is not one pixel more.
  r.width = static_cast<int32_t>(std::ceil(w - 1e-9));
  r.height = static_cast<int32_t>(std::ceil(h - 1e-9));
  static constexpr int16_t kSpace[] = {1, 2, 0, 0, 17, 18, 16, 16};
  r.colorSpace = kSpace[type];
  r.bitsPerPixel = type == 3 ? 1 : static_cast<int16_t>(8 * r.Channels());
  const size_t rowBytes = static_cast<size_t>(r.RowBytes());
  if (static_cast<double>(rowBytes) * r.height > static_cast<double>(kMaxRasterBytes)) return false;
  r.pixels.assign(rowBytes * static_cast<size_t>(r.height), 0);
  const bool alpha = r.HasAlpha();
  const size_t pixelBytes = static_cast<size_t>(std::max(1, r.Channels()));
  const bool cmyk = type == 1 || type == 5, rgb = type == 0 || type == 4;

  ArtsTile tile;
  tile.area = box;
  tile.pixelsPerPoint = scale;
  tile.antialias = request.antialias;
  tile.textAsArt = request.textAsArt;
  tile.layers = request.layers;
  std::vector<double> coverage;  // the tile's alpha, for the inks of a raster without alpha
  for (int32_t top = 0; top < r.height; top += kRasterTile)
    for (int32_t left = 0; left < r.width; left += kRasterTile) {
      tile.left = left;
      tile.top = top;
      tile.width = std::min(kRasterTile, r.width - left);
      tile.height = std::min(kRasterTile, r.height - top);
      auto bytes = [&](int x, int y) {
        return r.pixels.data() + static_cast<size_t>(top + y) * rowBytes + static_cast<size_t>(left + x) * pixelBytes;
      };
      // Screen colours, the black-only gray, or (for the inks' alpha) only what the art covers.
      tile.inkPlane = rgb ? kScreenColors : cmyk ? kCoverage : kBlackInkPlane;
      Surface base = RenderArts(doc, arts, tile);
      const TilePixels shown(base);
      if (cmyk && !alpha) coverage.assign(static_cast<size_t>(tile.width) * static_cast<size_t>(tile.height), 0);
      for (int y = 0; y < tile.height; ++y)
        for (int x = 0; x < tile.width; ++x) {
          const double a = shown.Alpha(x, y);
          if (!coverage.empty()) coverage[static_cast<size_t>(y) * static_cast<size_t>(tile.width) + static_cast<size_t>(x)] = a;
          // Without alpha the art lies on white paper (no ink).
          auto onPaper = [&](double v) { return alpha ? v : v * a + (1 - a); };
          if (type == 3) {
            if (onPaper(shown.Straight(x, y, 16)) >= 0.5) {
              int32_t column = left + x;
              r.pixels[static_cast<size_t>(top + y) * rowBytes + static_cast<size_t>(column / 8)] |=
                  static_cast<uint8_t>(0x80 >> (column % 8));
            }
            continue;
          }
          uint8_t* p = bytes(x, y);
          if (alpha) *p++ = type == 7 ? (a >= 0.5 ? 255 : 0) : Byte(a);
          if (rgb)
            for (int shift : {16, 8, 0}) *p++ = Byte(onPaper(shown.Straight(x, y, shift)));
          else if (type == 7)
            *p = shown.Straight(x, y, 16) >= 0.5 ? 255 : 0;
          else if (!cmyk)
            *p = Byte(onPaper(shown.Straight(x, y, 16)));
        }
      if (!cmyk) continue;
      KeepSeparations once;
      for (int k = 0; k < 4; ++k) {
        tile.inkPlane = k;
        Surface plane = RenderArts(doc, arts, tile);
        const TilePixels ink(plane);
        for (int y = 0; y < tile.height; ++y)
          for (int x = 0; x < tile.width; ++x) {
            double v = ink.Straight(x, y, 16);
            if (!alpha) v *= coverage[static_cast<size_t>(y) * static_cast<size_t>(tile.width) + static_cast<size_t>(x)];
            bytes(x, y)[(alpha ? 1 : 0) + k] = Byte(v);
          }
      }
    }
  // Pixel (x, y) from the area's top-left, 72 / ppi points a side, y down.
  r.matrix = {1 / scale, 0, 0, -1 / scale, box.left, box.MaxY()};
  *out = std::move(r);
  return true;
}

}  // namespace simhost
