/*
 * Rasterises the outline to a byte mask by scanline, then walks the grid once, comparing each
 * pixel with its right and lower neighbour and stamping the spreading colour across every shared
 * edge that qualifies. During the walk the grid and mask are only read and stamps go to a separate
 * image, so an earlier stamp cannot change a later decision. Overlapping stamps merge by the
 * larger byte per plate, which makes the result independent of scan order. One step counter and
 * the optional deadline bound the work.
 */
#include "prepress/trap/image_internal_trap.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/errors.h"
#include "prepress/trap/delta_e2000.h"

namespace pexa {
namespace {

using pexapro_trap::ColorGrid;
using pexapro_trap::GridPixel;
using pexapro_trap::IsOpaque;

// A non-horizontal outline edge in grid units, rows growing as artwork y falls. `x` is its
// crossing with the current row's centre line, `slope` the change of `x` per row, `endRow` the
// first row it no longer crosses, and `direction` its +1 or -1 share of the winding number.
struct ScanEdge {
  double x;
  double slope;
  int32_t endRow;
  int direction;
};

// Whether `a` holds more than `t` above `b` on some plate (bytes compared as whole numbers).
bool PlateBeyond(const GridPixel& a, const GridPixel& b, double t) {
  // Starts at 1 because byte 0 is alpha. With a threshold of 0.1, `t` is 25.5, so a difference of
  // 25 fails and 26 passes.
  for (size_t k = 1; k < a.size(); ++k)
    if (int{a[k]} - int{b[k]} > t) return true;
  return false;
}

// Alpha is not looked at, so callers establish with `Takes` that the pixel is opaque first.
bool IsBlank(const GridPixel& p) { return p[1] == 0 && p[2] == 0 && p[3] == 0 && p[4] == 0; }

bool Finite(double a, double b, double c, double d) {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// The trapping of one image: the grid, its mask, the trap image being stamped and the step count.
class ImageTrapper {
 public:
  // Grid, settings and ink lookup are held by reference and must outlive the trapper. The mask
  // must have one byte per grid pixel, since `Takes` indexes both with the same number.
  ImageTrapper(const ColorGrid& grid, const TrapSettings& settings, const PixelInk& inkOfPixel,
               const TrapDeadline* deadline, std::vector<uint8_t> mask)
      : grid_(grid), settings_(settings), inkOfPixel_(inkOfPixel), deadline_(deadline), mask_(std::move(mask)),
        trap_(grid.pixels.size()), t_(settings.threshold * 255) {}

  // Can be used once, as the result is moved out. Looking only right and down visits each
  // neighbouring pair a single time.
  std::vector<GridPixel> Run() {
    for (int32_t y = 0; y < grid_.height; ++y) {
      if (deadline_ != nullptr) CheckTrapDeadline(deadline_);
      for (int32_t x = 0; x < grid_.width; ++x) {
        if (x + 1 < grid_.width) TrapEdge(x, y, x + 1, y);
        if (y + 1 < grid_.height) TrapEdge(x, y, x, y + 1);
      }
    }
    return std::move(trap_);
  }

 private:
  size_t Index(int32_t x, int32_t y) const {
    // Widened before multiplying: a 50,000 x 50,000 grid has more pixels than an int32_t can
    // count.
    return static_cast<size_t>(y) * static_cast<size_t>(grid_.width) + static_cast<size_t>(x);
  }
  // Inside the outline and opaque: the only pixels that take part.
  bool Takes(size_t i) const { return mask_[i] != 0 && IsOpaque(grid_.pixels[i]); }

  void TrapEdge(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    size_t ia = Index(ax, ay), ib = Index(bx, by);
    if (!Takes(ia) || !Takes(ib)) return;
    const GridPixel& a = grid_.pixels[ia];
    const GridPixel& b = grid_.pixels[ib];
    bool aBlank = IsBlank(a), bBlank = IsBlank(b);
    bool oneBlank = aBlank != bBlank;
    // Two inked pixels need a plate in excess on each side: cyan 200 beside cyan 100 is no
    // boundary, cyan 200 beside magenta 200 is. If exactly one is blank, only `toWhite` decides.
    // Two blank pixels fail the plate test.
    if (oneBlank ? !settings_.toWhite : !(PlateBeyond(a, b, t_) && PlateBeyond(b, a, t_))) return;
    // The ink lookup comes after the byte test, so pairs without a boundary never pay for it.
    pexapro_trap_geometry::Ink inkA = inkOfPixel_(a), inkB = inkOfPixel_(b);
    if (!oneBlank && !InksDiffer(inkA, inkB, settings_.threshold)) return;
    if (settings_.cms && DeltaE2000(inkA.lab, inkB.lab) < settings_.minDeltaE) return;
    // The lighter colour spreads: higher L with colour management, lower density without. On a tie
    // `b` spreads, unless `reverse` swaps the roles.
    bool aSpreads = settings_.cms ? inkA.lab.L > inkB.lab.L : inkB.density > inkA.density;
    if (settings_.reverse) aSpreads = !aSpreads;
    if (oneBlank) aSpreads = bBlank;  // ink spreads into the blank pixel
    const GridPixel& source = aSpreads ? a : b;
    double dx = aSpreads ? bx - ax : ax - bx;
    double dy = aSpreads ? by - ay : ay - by;
    double w = inkA.dark || inkB.dark ? settings_.blackDistance : settings_.distance;
    // Pixel (x, y) covers x to x + 1, so the centre is the middle of the shared edge: (3, 5) and
    // (4, 5) give (4, 5.5). The width becomes separate radii in columns and rows because cells
    // need not be square.
    Stamp(source, (ax + bx + 1) / 2.0, (ay + by + 1) / 2.0, dx, dy, w * settings_.horizontal / grid_.CellWidth(),
          w * settings_.vertical / grid_.CellHeight());
  }

  // Counts `more` examined pixels: the deadline is read whenever the count passes a multiple of
  // 1,024, and the count may not pass the limit.
  void CountSteps(uint64_t more) {
    uint64_t before = steps_;
    steps_ += more;
    // Quotients are compared because a row adds many steps at once: going from 1,000 to 1,100
    // skips 1,024 itself but still triggers the check.
    if (deadline_ != nullptr && steps_ / 1024 != before / 1024) CheckTrapDeadline(deadline_);
    if (steps_ > kMaxImageTrapSteps) throw std::runtime_error("图片内部色块过多，请分区选择或关闭内部陷印");
  }

  // The source's colour into the half ellipse around (cx, cy) that lies along (dx, dy), a unit
  // step along one axis. Every pixel of the ellipse's box counts as examined; only those on the
  // receiving side are visited.
  void Stamp(const GridPixel& source, double cx, double cy, double dx, double dy, double rx, double ry) {
    // Clamped while still double, so a radius far larger than the grid cannot overflow the integer
    // cast.
    int32_t r0 = static_cast<int32_t>(std::max(0.0, std::floor(cy - ry)));
    int32_t r1 = static_cast<int32_t>(std::min(static_cast<double>(grid_.height), std::ceil(cy + ry)));
    int32_t c0 = static_cast<int32_t>(std::max(0.0, std::floor(cx - rx)));
    int32_t c1 = static_cast<int32_t>(std::min(static_cast<double>(grid_.width), std::ceil(cx + rx)));
    if (c1 <= c0) return;
    // Columns beyond these lie behind the shared edge (cx is a whole or half number).
    int32_t from = dx > 0 ? std::max(c0, static_cast<int32_t>(std::floor(cx - 0.5))) : c0;
    // Both limits leave a spare column for the exact test to drop: with cx 4, a rightward stamp
    // starts at column 3 and a leftward one stops before column 5.
    int32_t to = dx < 0 ? std::min(c1, static_cast<int32_t>(std::ceil(cx - 0.5)) + 1) : c1;
    for (int32_t r = r0; r < r1; ++r) {
      CountSteps(static_cast<uint64_t>(c1 - c0));
      double oy = r + 0.5 - cy;
      if (dx == 0 && !(oy * dy > 0)) continue;
      for (int32_t c = from; c < to; ++c) {
        double ox = c + 0.5 - cx;
        // The nearest receiving centre is 0.5 from the edge, so a radius of exactly 0.5 still
        // gives 1 and is kept.
        if (!(ox * dx + oy * dy > 0) || !(ox * ox / (rx * rx) + oy * oy / (ry * ry) <= 1)) continue;
        size_t i = Index(c, r);
        if (!Takes(i)) continue;
        const GridPixel& p = grid_.pixels[i];
        // Each covered pixel must itself form a boundary with the source; otherwise the ellipse
        // would spill onto neighbouring colours that need no trap.
        if (!PlateBeyond(source, p, t_) || !(PlateBeyond(p, source, t_) || (settings_.toWhite && IsBlank(p))))
          continue;
        GridPixel& out = trap_[i];
        out[0] = 255;
        for (size_t k = 1; k < out.size(); ++k) out[k] = std::max({out[k], p[k], source[k]});
      }
    }
  }

  const ColorGrid& grid_;
  const TrapSettings& settings_;
  const PixelInk& inkOfPixel_;
  const TrapDeadline* deadline_;
  std::vector<uint8_t> mask_;
  std::vector<GridPixel> trap_;
  double t_;
  uint64_t steps_ = 0;
};

}  // namespace

// Edges are filed under the first row whose centre they cross, then swept downwards with a list of
// active edges. Paths close implicitly, and an empty outline gives an all-zero mask.
std::vector<uint8_t> RasterizeRegionMask(const ColorGrid& grid, const clip::PathsD& outline) {
  if (grid.width <= 0 || grid.height <= 0) return {};
  std::vector<uint8_t> mask(static_cast<size_t>(grid.width) * static_cast<size_t>(grid.height), 0);
  double cw = grid.CellWidth(), ch = grid.CellHeight();
  std::vector<std::vector<ScanEdge>> startingAt(static_cast<size_t>(grid.height));
  for (const clip::PathD& path : outline) {
    for (size_t k = 0; k < path.size(); ++k) {
      const clip::PointD& p = path[k];
      const clip::PointD& q = path[(k + 1) % path.size()];
      double x1 = (p.x - grid.bounds.left) / cw, y1 = (pexa::MaxY(grid.bounds) - p.y) / ch;
      double x2 = (q.x - grid.bounds.left) / cw, y2 = (pexa::MaxY(grid.bounds) - q.y) / ch;
      // An edge without a place in the grid cannot cover a pixel centre.
      if (!Finite(x1, y1, x2, y2) || y1 == y2) continue;
      // Taken before the swap below, which loses the direction of travel.
      int direction = y1 < y2 ? 1 : -1;
      if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
      }
      // Rows whose centre lies in [y1, y2): 1.2 to 3.5 gives rows 1 and 2. The half-open range
      // keeps a vertex shared by two edges from counting twice.
      double first = std::max(0.0, std::ceil(y1 - 0.5));
      double end = std::min(static_cast<double>(grid.height), std::ceil(y2 - 0.5));
      if (!(first < end)) continue;
      double slope = (x2 - x1) / (y2 - y1);
      startingAt[static_cast<size_t>(first)].push_back(
          {x1 + (first + 0.5 - y1) * slope, slope, static_cast<int32_t>(end), direction});
    }
  }
  std::vector<ScanEdge> active;
  for (int32_t j = 0; j < grid.height; ++j) {
    std::erase_if(active, [j](const ScanEdge& e) { return e.endRow <= j; });
    const std::vector<ScanEdge>& starting = startingAt[static_cast<size_t>(j)];
    active.insert(active.end(), starting.begin(), starting.end());
    // Sorted again for every row, since edges may cross between rows.
    std::sort(active.begin(), active.end(), [](const ScanEdge& a, const ScanEdge& b) { return a.x < b.x; });
    int winding = 0;
    double start = 0;
    for (const ScanEdge& e : active) {
      int before = winding;
      winding += e.direction;
      // A span runs from the winding number leaving zero until it returns there. From 2.3 to 5.5
      // it fills columns 2 to 4, whose centres are 2.5 to 4.5.
      if (before == 0 && winding != 0) {
        start = e.x;
      } else if (before != 0 && winding == 0) {
        double from = std::max(0.0, std::ceil(start - 0.5));
        double to = std::min(static_cast<double>(grid.width), std::ceil(e.x - 0.5));
        uint8_t* row = mask.data() + static_cast<size_t>(j) * static_cast<size_t>(grid.width);
        if (from < to) std::fill(row + static_cast<size_t>(from), row + static_cast<size_t>(to), uint8_t{255});
      }
    }
    for (ScanEdge& e : active) e.x += e.slope;
  }
  return mask;
}

std::vector<GridPixel> BuildImageInternalTrap(const ColorGrid& grid, const clip::PathsD& outline,
                                              const TrapSettings& settings, const PixelInk& inkOfPixel,
                                              const TrapDeadline* deadline) {
  // An edge may use either distance, so the smaller one must reach the nearest receiving pixel
  // centre, half a cell away.
  double w0 = std::min(settings.distance, settings.blackDistance);
  RequireOrThrow(w0 * settings.horizontal >= grid.CellWidth() / 2 && w0 * settings.vertical >= grid.CellHeight() / 2,
                 "图片内部陷印距离过小，请增大距离或关闭内部色块");
  // A grid whose pixels do not fill its sizes has nothing that can be trapped safely.
  if (grid.width <= 0 || grid.height <= 0 ||
      grid.pixels.size() != static_cast<size_t>(grid.width) * static_cast<size_t>(grid.height))
    return std::vector<GridPixel>(grid.pixels.size());
  return ImageTrapper(grid, settings, inkOfPixel, deadline, RasterizeRegionMask(grid, outline)).Run();
}

}  // namespace pexa
