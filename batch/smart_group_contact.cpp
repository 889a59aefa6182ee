/*
 * Decides whether two art objects touch by running ever costlier tests and stopping at the first
 * answer. MembersTouch is the entry: it compares boxes, then asks EnsureOutlines for each member's
 * polygons and compares them edge by edge. Those polygons are cached in the member, so it is
 * passed as mutable, and its bounds and grownBounds must be filled in beforehand. A tolerance of
 * zero or less demands shared interior (PolygonsOverlap); a positive one accepts contact or a
 * small gap (PolygonsWithin). Polygons join path anchors by straight lines, so the bulge of a
 * curve between anchors is not seen.
 */
#include "batch/smart_group_contact.h"

#include <algorithm>
#include <cmath>

#include "artwork/art/clip_bounds.h"
#include "core/suites/host_call.h"

namespace pexa {
namespace {

constexpr double kEpsilon = 1e-6;
// Must stay larger than kEpsilon: PointInsidePolygonStrict rejects points within 1e-6 of an edge,
// and a probe set 4e-6 off an edge has to clear that band.
constexpr double kProbe = 4e-6;

// Twice the signed area of the triangle, positive when w lies left of u->v with y up. For (0,0),
// (1,0), (0,1) it gives 1.
double Orient(SmartPoint u, SmartPoint v, SmartPoint w) { return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x); }

// The strict signs leave out touching: an endpoint lying on the other line makes a product 0, so
// T-contacts and collinear segments return false and need PointNearSegment.
bool CrossProperly(SmartPoint p, SmartPoint p2, SmartPoint q, SmartPoint q2) {
  return Orient(p, p2, q) * Orient(p, p2, q2) < 0 && Orient(q, q2, p) * Orient(q, q2, p2) < 0;
}

// A step rather than a scale: distances of 2 and 20 both give 0.5, while 0, which precise mode
// passes, leaves only kEpsilon of slack.
double TouchTolerance(double d) { return d > 0 ? 0.5 : 0; }

SmartOutline BoundsCorners(const AIRealRect& r) {
  return {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
}

// Takes anchors only and ignores curve handles. A path with fewer than two segments adds nothing
// and is no error. Open paths end up closed too, since the polygon tests wrap from the last point
// to the first.
ASErr PathAnchorOutline(const AIPathSuite* path, AIArtHandle art, int32_t samples, std::vector<SmartOutline>* out) {
  uint16_t count = 0;
  if (ASErr code = HostCall(path, &AIPathSuite::GetPathSegmentCount, art, &count)) return code;
  if (count <= 1) return kNoErr;
  std::vector<AIPathSegment> segments(count);
  if (ASErr code = HostCall(path, &AIPathSuite::GetPathSegments, art, uint16_t{0}, count, segments.data())) return code;
  SmartOutline points;
  for (const AIPathSegment& s : segments) points.push_back({s.p.h, s.p.v});
  if (points.size() > 1) out->push_back(SubsampleOutline(points, samples));
  return kNoErr;
}

// Depth-first walk that adds one outline per path. Art that is neither path, group nor compound
// path adds nothing. After an error, *out may hold part of the outlines, which EnsureOutlines
// clears on its next attempt.
ASErr CollectOutlines(const AIArtSuite* art, const AIPathSuite* path, AIArtHandle at, int32_t samples,
                      std::vector<SmartOutline>* out) {
  if (at == nullptr) return kNoErr;
  int16_t type = 0;
  if (ASErr code = HostCall(art, &AIArtSuite::GetArtType, at, &type)) return code;
  if (type == kAIPathArt) return PathAnchorOutline(path, at, samples, out);
  if (type != kAIGroupArt && type != kAICompoundPathArt) return kNoErr;
  bool clipGroup = false;
  ASErr code = kNoErr;
  AIArtHandle clipPath = GetClipPathOfGroup(art, at, &clipGroup, &code);
  if (code != kNoErr) return code;
  // A clip group is represented by its clip path alone, because content outside it is not visible.
  // Without a clip path the children are walked as in a plain group.
  if (clipGroup && clipPath != nullptr) return CollectOutlines(art, path, clipPath, samples, out);
  AIArtHandle child = nullptr;
  if ((code = HostCall(art, &AIArtSuite::GetArtFirstChild, at, &child))) return code;
  while (child != nullptr) {
    if ((code = CollectOutlines(art, path, child, samples, out))) return code;
    AIArtHandle next = nullptr;
    if ((code = HostCall(art, &AIArtSuite::GetArtSibling, child, &next))) return code;
    child = next;
  }
  return kNoErr;
}

// Needs outlines and outlineBounds to run in parallel. The sign of t picks the polygon test, while
// precise only sets the distance to 0: with t = 5 and precise on, PolygonsWithin still runs but
// asks for contact instead of a gap of up to 5.
bool MemberOutlinesTouch(const SmartGroupMember& a, const SmartGroupMember& b, double t, bool precise) {
  const double d = precise ? 0 : t;
  const double m = std::max(d, 0.0);
  for (size_t i = 0; i < a.outlines.size(); ++i)
    for (size_t j = 0; j < b.outlines.size(); ++j) {
      // Spares distant pairs the edge-by-edge pass, which costs the product of both point counts.
      if (!RectsTouchWithin(a.outlineBounds[i], b.outlineBounds[j], m)) continue;
      if (t <= 0 ? PolygonsOverlap(a.outlines[i], b.outlines[j]) : PolygonsWithin(a.outlines[i], b.outlines[j], d))
        return true;
    }
  return false;
}

// Whether an edge of `a` lies inside `b` or the two are entered together by an edge's side.
bool InsideTests(const SmartOutline& a, const SmartOutline& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    const SmartPoint r = a[i], s = a[(i + 1) % a.size()];
    const SmartPoint c{(r.x + s.x) / 2, (r.y + s.y) / 2};
    // The midpoint catches an edge that runs through b while both its ends sit on b's boundary.
    if (PointInsidePolygonStrict(r, b) || PointInsidePolygonStrict(c, b)) return true;
    const double length = std::hypot(s.x - r.x, s.y - r.y);
    // A zero-length edge has no direction, and the division below would fail.
    if (length <= kEpsilon) continue;
    // Finds overlap where all vertices lie on the other's boundary, as with two identical squares.
    // For the edge (0,0)-(10,0) the probes are (5,-4e-6) and (5,4e-6); the one inside both
    // polygons proves shared interior. Both sides are tried because the winding direction is
    // unknown.
    for (double l : {-1.0, 1.0}) {
      const SmartPoint probe{c.x + l * kProbe * -(s.y - r.y) / length, c.y + l * kProbe * (s.x - r.x) / length};
      if (PointInsidePolygonStrict(probe, a) && PointInsidePolygonStrict(probe, b)) return true;
    }
  }
  return false;
}

}  // namespace

// Keeps n points at an even stride, in order and starting with the first: 10 points with n = 4
// give a step of 2.5 and indexes 0, 2, 5, 7. With n of zero or less, or not below the count, the
// points come back unchanged.
SmartOutline SubsampleOutline(const SmartOutline& points, int32_t n) {
  const size_t count = points.size();
  if (n <= 0 || static_cast<size_t>(n) >= count) return points;
  const double step = static_cast<double>(count) / n;
  SmartOutline out;
  out.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i)
    out.push_back(points[std::min(static_cast<size_t>(std::floor(step * i)), count - 1)]);
  return out;
}

AIRealRect PointsBounds(const SmartOutline& points) {
  // Starts inside out so that the first point sets all four sides. An empty outline keeps this
  // inverted box, which touches nothing in RectsTouch.
  AIRealRect r{1e30, -1e30, -1e30, 1e30};
  for (const SmartPoint& p : points) {
    r.left = std::min(r.left, p.x);
    r.right = std::max(r.right, p.x);
    r.top = std::max(r.top, p.y);
    r.bottom = std::min(r.bottom, p.y);
  }
  return r;
}

bool RectContainsRect(const AIRealRect& outer, const AIRealRect& inner, double m) {
  return inner.left >= outer.left - m && inner.right <= outer.right + m && inner.top <= outer.top + m &&
         inner.bottom >= outer.bottom - m;
}

// Inclusive: boxes that share just an edge or a corner touch.
bool RectsTouch(const AIRealRect& a, const AIRealRect& b) {
  return !(b.left > a.right || a.left > b.right || a.bottom > b.top || b.bottom > a.top);
}

// The margin counts once for the pair, not once per box: with a.right = 10, b.left = 12 and m = 2
// they still touch.
bool RectsTouchWithin(const AIRealRect& a, const AIRealRect& b, double m) {
  return !(b.left - m > a.right || a.left > b.right + m || a.bottom > b.top + m || b.bottom - m > a.top);
}

// Here -t is the depth the boxes must share on both axes: t = -3 needs more than 3 points, and t =
// 0 needs more than kEpsilon, so a shared edge fails. A box inside the other passes whatever its
// size, as a small one could never reach the depth.
bool RectsOverlapBeyond(const AIRealRect& a, const AIRealRect& b, double t) {
  if (RectContainsRect(a, b, 0) || RectContainsRect(b, a, 0)) return RectsTouch(a, b);
  const double e = std::max(-t, kEpsilon);
  return std::min(a.right, b.right) - std::max(a.left, b.left) > e &&
         std::min(a.top, b.top) - std::max(a.bottom, b.bottom) > e;
}

bool PolygonsOverlap(const SmartOutline& p, const SmartOutline& q) {
  if (p.size() < 2 || q.size() < 2) return false;
  for (size_t i = 0; i < p.size(); ++i)
    for (size_t j = 0; j < q.size(); ++j)
      if (CrossProperly(p[i], p[(i + 1) % p.size()], q[j], q[(j + 1) % q.size()])) return true;
  // With no crossing edges, one polygon may still contain the other or share its edges, so both
  // directions are tested.
  return InsideTests(p, q) || InsideTests(q, p);
}

bool PolygonsWithin(const SmartOutline& p, const SmartOutline& q, double d) {
  if (p.size() < 2 || q.size() < 2) return false;
  const double t = TouchTolerance(d);
  for (size_t i = 0; i < p.size(); ++i)
    for (size_t j = 0; j < q.size(); ++j) {
      const SmartPoint p1 = p[i], p2 = p[(i + 1) % p.size()], q1 = q[j], q2 = q[(j + 1) % q.size()];
      if (SegmentsMeet(p1, p2, q1, q2, t)) return true;
      if (d > 0 && d * d >= SegmentGapSquared(p1, p2, q1, q2, t)) return true;
    }
  // All edges are apart by now, so each polygon is wholly inside or wholly outside the other and
  // one vertex of each settles it.
  return PointInPolygonEvenOdd(p[0], q) || PointInPolygonEvenOdd(q[0], p);
}

// Rejects by box first, then accepts a true crossing or an endpoint lying on the other segment,
// which covers T-contacts and collinear overlap.
bool SegmentsMeet(SmartPoint p1, SmartPoint p2, SmartPoint q1, SmartPoint q2, double t) {
  const double m = std::max(t, kEpsilon);
  if (std::max(p1.x, p2.x) < std::min(q1.x, q2.x) - m || std::min(p1.x, p2.x) > std::max(q1.x, q2.x) + m ||
      std::max(p1.y, p2.y) < std::min(q1.y, q2.y) - m || std::min(p1.y, p2.y) > std::max(q1.y, q2.y) + m)
    return false;
  return CrossProperly(p1, p2, q1, q2) || PointNearSegment(p1, q1, q2, t) || PointNearSegment(p2, q1, q2, t) ||
         PointNearSegment(q1, p1, p2, t) || PointNearSegment(q2, p1, p2, t);
}

// The cross product equals length times distance, so the sideways slack depends on the segment: t
// = 0.5 on a length of 10 allows about 0.05. The box check then stops points beyond the segment's
// ends.
bool PointNearSegment(SmartPoint p, SmartPoint a, SmartPoint b, double t) {
  const double m = std::max(t, kEpsilon);
  // The raw cross product, not divided by the segment's length.
  if (std::fabs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) > t + kEpsilon) return false;
  return std::min(a.x, b.x) - m <= p.x && p.x <= std::max(a.x, b.x) + m && std::min(a.y, b.y) - m <= p.y &&
         p.y <= std::max(a.y, b.y) + m;
}

double SegmentGapSquared(SmartPoint p1, SmartPoint p2, SmartPoint q1, SmartPoint q2, double t) {
  if (SegmentsMeet(p1, p2, q1, q2, t)) return 0;
  // Segments that do not cross are closest at an endpoint of one of them, so four distances are
  // enough.
  return std::min({PointSegmentDistanceSquared(p1, q1, q2), PointSegmentDistanceSquared(p2, q1, q2),
                   PointSegmentDistanceSquared(q1, p1, p2), PointSegmentDistanceSquared(q2, p1, p2)});
}

double PointSegmentDistanceSquared(SmartPoint p, SmartPoint a, SmartPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  if (dx == 0 && dy == 0) return (p.x - a.x) * (p.x - a.x) + (p.y - a.y) * (p.y - a.y);
  // Clamping keeps the nearest point on the segment: p (5,3) against (0,0)-(4,0) gives 20/16 =
  // 1.25, cut to 1, hence (4,0) and a squared distance of 10.
  const double u = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  const double cx = a.x + u * dx - p.x, cy = a.y + u * dy - p.y;
  return cx * cx + cy * cy;
}

bool PointInPolygonEvenOdd(SmartPoint p, const SmartOutline& poly) {
  if (poly.size() < 3) return false;
  bool inside = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    // The half-open comparison counts a vertex level with p once and skips horizontal edges, so
    // the division never meets a zero height.
    if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
        p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      inside = !inside;
  }
  return inside;
}

bool PointInsidePolygonStrict(SmartPoint p, const SmartOutline& poly) {
  if (!PointInPolygonEvenOdd(p, poly)) return false;
  // 1e-12 is kEpsilon squared, matching the squared distance.
  for (size_t i = 0; i < poly.size(); ++i)
    if (PointSegmentDistanceSquared(p, poly[i], poly[(i + 1) % poly.size()]) <= 1e-12) return false;
  return true;
}

ASErr EnsureOutlines(const AIArtSuite* art, const AIPathSuite* path, SmartGroupMember& m,
                     const SmartGroupOptions& options) {
  // Outlines are kept from the first build, so a later call with another sample count does not
  // rebuild them.
  if (m.outlinesReady) return kNoErr;
  m.outlines.clear();
  m.outlineBounds.clear();
  if (ASErr code = CollectOutlines(art, path, m.art, options.samples, &m.outlines)) return code;
  // Art without usable paths is stood in for by its box, so the list is never empty after success.
  if (m.outlines.empty()) m.outlines.push_back(BoundsCorners(m.bounds));
  for (const SmartOutline& o : m.outlines) m.outlineBounds.push_back(PointsBounds(o));
  // Set last: a failed collection leaves the flag off and the next call starts afresh.
  m.outlinesReady = true;
  return kNoErr;
}

ASErr MembersTouch(const AIArtSuite* art, const AIPathSuite* path, SmartGroupMember& a, SmartGroupMember& b,
                   const SmartGroupOptions& options, bool* touch) {
  *touch = false;
  if (!RectsTouch(a.grownBounds, b.grownBounds)) return kNoErr;
  if (options.tolerancePt <= 0 && !RectsOverlapBeyond(a.bounds, b.bounds, options.tolerancePt)) return kNoErr;
  // Fast mode takes the box result as the answer and reads no paths from the host.
  if (options.fast) {
    *touch = true;
    return kNoErr;
  }
  if (ASErr code = EnsureOutlines(art, path, a, options)) return code;
  if (ASErr code = EnsureOutlines(art, path, b, options)) return code;
  *touch = MemberOutlinesTouch(a, b, options.tolerancePt, options.precise);
  return kNoErr;
}

}  // namespace pexa
