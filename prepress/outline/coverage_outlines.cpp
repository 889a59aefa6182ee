// The traced outlines of a coverage sample in artwork coordinates.
#include <algorithm>
#include <cmath>

#include "artwork/geometry/polygon_ops.h"
#include "prepress/engine/craft_outline_engine.h"
#include "prepress/outline/coverage_contours.h"
#include "prepress/outline/coverage_sample.h"
#include "prepress/outline/white_outline_tidy.h"

namespace pexa {
namespace {

constexpr double kMillimetrePoints = 2.834645669291339;
// No byte value equals 127.5, so a pixel is clearly on one side: 127 is outside and 128 inside.
constexpr double kHalfCoverage = 127.5;
constexpr double kAnyCoverage = 0.5;
constexpr double kRefinedTolerance = 0.12;

}  // namespace

clip::PathsD CraftOutlineEngine::CoverageOutlines(const CoverageSample& sample, bool knockout) {
  // The knockout grid and plain filled coverage split at half. With UV quality the percentage
  // becomes the half step below the first byte value that passes: 50% gives 127.5, rounds up to
  // 128, and the level is 127.5. A threshold of 0 still yields 0.5, so empty pixels stay out.
  // Subtracting 1e-9 stops floating-point noise from pushing a whole product up by one.
  double level = kHalfCoverage;
  if (!knockout && params_.hasUvQuality)
    level = std::max(1.0, std::ceil(params_.uvOpacityThreshold * 255 / 100 - 1e-9)) - 0.5;
  else if (!knockout && (params_.tone || params_.width > 0))
    level = kAnyCoverage;
  const CoverageGrid& grid = knockout ? sample.opaque : sample.coverage;
  const bool white = params_.craft == "white";
  // Smooth stair steps are the tidy's work for the white craft, and UV keeps its pixels.
  const bool plain = white || params_.hasUvQuality;
  clip::PathsD contours = TraceCoverageContours(grid, level, !plain, plain ? 0 : kRefinedTolerance);
  if (contours.empty()) return {};

  const HostRect& bounds = sample.artBounds;
  // Units per pixel on each axis. The grid's rows run downward while artwork y runs upward, hence
  // top minus bottom here and the subtraction from the top below.
  const double sx = (bounds.right - bounds.left) / grid.width;
  const double sy = (bounds.top - bounds.bottom) / grid.height;
  for (clip::PathD& contour : contours)
    for (clip::PointD& p : contour) p = {bounds.left + p.x * sx, bounds.top - p.y * sy};
  if (white)
    return TidyWhiteOutline(contours, kMillimetrePoints / scale_, arcTolerance_, knockout, params_.whiteSmoothing,
                            params_.whiteMinArea);
  return UnionPaths(contours);
}

}  // namespace pexa
