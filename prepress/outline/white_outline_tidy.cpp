/*
 * Cleans traced contours in three steps: a union that can drop specks, a smoothing of each contour
 * by itself, and a closing union. SmoothContour derives its strength from the contour's own width,
 * and returns its input whenever a step leaves nothing usable, so a contour is replaced whole or
 * kept whole.
 */
#include "prepress/outline/white_outline_tidy.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "artwork/clip/clipper.h"
#include "artwork/geometry/contour_walk.h"
#include "artwork/geometry/flatten_simplify_smooth.h"
#include "artwork/geometry/polygon_ops.h"

namespace pexa {
namespace {

// The speck area the span rule is scaled from, and the span of a speck of that area.
constexpr double kReferenceSpeckArea = 0.09;
constexpr double kSpanFactor = 0.65;
// Smoothing against the contour's mean half-width and the smoothing length.
constexpr double kWindowOfHalfWidth = 2;
constexpr double kToleranceOfHalfWidth = 0.35;
constexpr double kToleranceOfSmoothing = 0.25;
constexpr double kFinalWindow = 0.6;
constexpr double kSimplifyFactor = 0.25;
constexpr double kAreaGuard = 0.2;
constexpr double kCornerCosine = 0.1;
constexpr double kFlattenFactor = 0.1;
constexpr double kDegenerate = 1e-12;

// The smooth rebuild of one contour, or the contour itself when smoothing would not keep it.
clip::PathD SmoothContour(const clip::PathD& contour, double mm, double arcTolerance, double smoothing) {
  // Signed, so the area guard below also refuses a result whose direction has flipped.
  const double area = clip::Area(contour);
  const double length = ClosedPolylineLength(contour);
  if (length <= kDegenerate) return contour;
  // For a long strip this nears half its width: 10 x 0.2 has area 2 and perimeter 20.4, giving
  // about 0.098.
  const double halfWidth = std::fabs(area) / length;
  // For that strip with mm = 1 and smoothing 0.32, the window is min(0.32, 0.196) and the
  // tolerance min(0.08, 0.034), so the width governs both.
  const double window = std::min(smoothing * mm, kWindowOfHalfWidth * halfWidth);
  const double tol = std::min(kToleranceOfSmoothing * smoothing * mm, kToleranceOfHalfWidth * halfWidth);
  if (tol <= kDegenerate || window <= kDegenerate) return contour;

  clip::PathD q = SimplifyClosedPolygon(contour, kSimplifyFactor * tol);
  // Two full-window passes simplify lightly; the last pass uses a narrower window and the full
  // tolerance.
  for (int pass = 0; pass < 2; ++pass) q = SimplifyClosedPolygon(SmoothClosedPolygon(q, window), kSimplifyFactor * tol);
  q = SimplifyClosedPolygon(SmoothClosedPolygon(q, kFinalWindow * window), tol);
  if (std::fabs(clip::Area(q) - area) > kAreaGuard * std::fabs(area)) return contour;

  const std::vector<HostPathSegment> segments = SmoothPolygonToSegments(q, tol, true, kCornerCosine);
  if (segments.empty()) return contour;
  const double flatness = std::max(arcTolerance, kFlattenFactor * tol);
  clip::PathD rebuilt{PointFromHost(segments[0].p)};
  for (size_t j = 0; j < segments.size(); ++j) {
    const HostPathSegment& from = segments[j];
    // The modulo joins the last segment back to the first.
    const HostPathSegment& to = segments[(j + 1) % segments.size()];
    FlattenCubic(PointFromHost(from.p), PointFromHost(from.out), PointFromHost(to.in), PointFromHost(to.p), flatness,
                 rebuilt);
  }
  rebuilt.pop_back();  // the first point again
  return rebuilt;
}

}  // namespace

clip::PathsD TidyWhiteOutline(const clip::PathsD& contours, double mm, double arcTolerance, bool knockout,
                              double smoothing, double minArea) {
  double areaMin = 0;
  double spanMin = 0;
  // With both minimums left at 0 the plain union below runs and no speck is dropped.
  if (!knockout && minArea > 0) {
    areaMin = minArea * mm * mm;
    // The square root turns an area ratio into a length ratio: minArea 0.36 is four times the
    // reference, so the span doubles to 1.3 mm.
    spanMin = kSpanFactor * std::sqrt(minArea / kReferenceSpeckArea) * mm;
  }
  clip::PathsD kept = areaMin > 0 ? CollectUnionTree(contours, areaMin, spanMin) : UnionPaths(contours);
  for (clip::PathD& contour : kept) {
    contour = clip::TrimCollinear(contour, kClipperPrecision);
    // Trimming can leave fewer than three points, which have no area to smooth.
    if (contour.size() > 2 && smoothing > 0) contour = SmoothContour(contour, mm, arcTolerance, smoothing);
  }
  // Contours were smoothed separately and may now cross themselves or each other, so they are
  // merged again.
  return UnionPaths(kept);
}

}  // namespace pexa
