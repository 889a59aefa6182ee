/*
 * Converts between image pixels and page coordinates through an affine matrix, and compares
 * rectangles and matrices within fixed tolerances. The functions share no state. On the page, top
 * is the larger y, so the bounds take the maximum for top and the minimum for bottom.
 */
#include "batch/pixel_geometry.h"

#include <algorithm>
#include <cmath>

#include "core/errors.h"

namespace pexa {
namespace {

constexpr double kRectTolerance = 0.05;
// The linear terms are multiplied by pixel positions, so they need a far tighter tolerance than
// the offsets: 1e-7 over 10,000 pixels already moves a point by 0.001.
constexpr double kLinearTolerance = 1e-7;
constexpr double kOffsetTolerance = 0.001;
constexpr double kMinDeterminant = 1e-12;

}  // namespace

int RasterChannelCount(const AIRasterRecord& record) {
  // The alpha bit is masked off to find the colour space and then counted as one more channel, so
  // RGB with alpha gives 4 and must have 32 bits a pixel.
  const int space = record.colorSpace & ~kColorSpaceHasAlpha;
  const int colour = space == kGrayColorSpace ? 1 : space == kRGBColorSpace ? 3 : space == kCMYKColorSpace ? 4 : 0;
  if (colour == 0) return 0;
  const int channels = colour + ((record.colorSpace & kColorSpaceHasAlpha) ? 1 : 0);
  return record.bitsPerPixel == channels * 8 ? channels : 0;
}

HostRect PixelRectBounds(const HostMatrix& m, int32_t w, int32_t h) {
  const double xs[] = {0, double(w), 0, double(w)}, ys[] = {0, 0, double(h), double(h)};
  HostRect r{};
  // All four corners are mapped, because under rotation or skew any of them can be the outermost.
  for (int i = 0; i < 4; ++i) {
    const double x = m.a * xs[i] + m.c * ys[i] + m.tx, y = m.b * xs[i] + m.d * ys[i] + m.ty;
    if (i == 0) r = {x, y, x, y};
    r.left = std::min(r.left, x);
    r.right = std::max(r.right, x);
    r.top = std::max(r.top, y);
    r.bottom = std::min(r.bottom, y);
  }
  return r;
}

PixelWindow PixelWindowForMask(const HostMatrix& m, int32_t w, int32_t h, const HostRect& rect, double margin) {
  const double det = m.a * m.d - m.b * m.c;
  RequireOrThrow(w > 0 && h > 0 && std::isfinite(det) && std::fabs(det) > kMinDeterminant, "图片像素变换无效");
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (double X : {rect.left - margin, rect.right + margin})
    for (double Y : {rect.bottom - margin, rect.top + margin}) {
      const double dx = X - m.tx, dy = Y - m.ty;
      // The inverse mapping. With a = 2, d = -2, b = c = 0, tx = 10 and ty = 100, page point (14,
      // 90) gives pixel (2, 5).
      const double px = (m.d * dx - m.c * dy) / det, py = (m.a * dy - m.b * dx) / det;
      RequireOrThrow(std::isfinite(px) && std::isfinite(py), "图片像素范围无效");
      minX = std::min(minX, px);
      maxX = std::max(maxX, px);
      minY = std::min(minY, py);
      maxY = std::max(maxY, py);
    }
  // Clamped in double, so that no out-of-range value is converted.
  auto clamp = [](double v, int32_t hi) { return static_cast<int32_t>(std::clamp(v, 0.0, double(hi))); };
  // Rounding outwards keeps partly covered pixels: 2.3 to 4.1 becomes 2 to 5, that is pixels 2, 3
  // and 4. A rectangle wholly beside the image gives an empty window.
  return {clamp(std::floor(minX), w), clamp(std::floor(minY), h), clamp(std::ceil(maxX), w), clamp(std::ceil(maxY), h)};
}

bool RectsNearlyEqual(const HostRect& a, const HostRect& b) {
  return std::fabs(a.left - b.left) < kRectTolerance && std::fabs(a.top - b.top) < kRectTolerance &&
         std::fabs(a.right - b.right) < kRectTolerance && std::fabs(a.bottom - b.bottom) < kRectTolerance;
}

bool MatricesNearlyEqual(const HostMatrix& a, const HostMatrix& b) {
  return std::fabs(a.a - b.a) < kLinearTolerance && std::fabs(a.b - b.b) < kLinearTolerance &&
         std::fabs(a.c - b.c) < kLinearTolerance && std::fabs(a.d - b.d) < kLinearTolerance &&
         std::fabs(a.tx - b.tx) < kOffsetTolerance && std::fabs(a.ty - b.ty) < kOffsetTolerance;
}

}  // namespace pexa
