/*
 * Turns everything the run looks at into one list of polygons, then strokes the stretches of each
 * filled polygon that meet a colour needing trap. RunVectorTrap fills the list in a fixed order:
 * candidates, text outlines, then image boxes, which serve only as neighbours and are never
 * stroked. For each filled polygon TestEdges decides edge by edge and supplies outward normals,
 * and WritePolygonTraps joins adjoining trapped edges into strokes for the writer. Position in the
 * list carries meaning: the last outline containing a probe is the neighbour, and a tie in density
 * goes by index.
 */
#include "prepress/legacy/trap_selector_vector.h"

#include <algorithm>
#include <cmath>

#include "artwork/art/path_style.h"
#include "core/suites/host_call.h"
#include "core/suites/suite_holder.h"
#include "sdk/suites/ai_text_frame.h"

namespace pexa {
namespace {

// A shorter edge stays untrapped, which also keeps TestEdges from dividing by a length of zero.
constexpr double kMinEdgeLength = 0.001;
// Both are distances from an edge's midpoint: the short one finds which side is inside, the longer
// one looks for a neighbour, so shapes with a gap below 0.8 can still meet.
constexpr double kTrapProbeInside = 0.2;
constexpr double kTrapProbeNeighbour = 0.8;
constexpr double kNeighbourBoxMargin = 1;
constexpr double kMinImageSide = 0.5;
constexpr double kImageDensity = 0.85;
constexpr double kDensityTie = 1e-6;
constexpr double kMinNormalSum = 1e-6;
constexpr double kMinStrokeWidth = 0.05;
constexpr double kMaxCornerReach = 4;

TrapPoint Add(TrapPoint a, TrapPoint b, double s) { return {a.h + b.h * s, a.v + b.v * s}; }

// A cheap rejection before the exact polygon test; the margin can only let more polygons through,
// never decide a hit.
bool InWidenedBox(const HostRect& r, TrapPoint p) {
  return r.left - kNeighbourBoxMargin <= p.h && p.h <= r.right + kNeighbourBoxMargin &&
         r.bottom - kNeighbourBoxMargin <= p.v && p.v <= r.top + kNeighbourBoxMargin;
}

// Each frame's outline copy lives only while its fills are read, so at most one copy is in the
// artwork at a time. Without the text frame suite the text is left out and the run goes on.
void CollectTextOutlines(SPBasicSuite* basic, const TrapSelectorSuites& suites,
                         const std::vector<AIArtHandle>& textFrames, std::vector<TrapOutline>& outlines) {
  if (textFrames.empty()) return;
  SuiteHolder frames;
  if (frames.Acquire(basic, kAITextFrameSuite, kAITextFrameSuiteVersion) != kNoErr) return;
  for (AIArtHandle frame : textFrames) {
    AIArtHandle copy = nullptr;
    const ASErr code = HostCall(frames.As<AITextFrameSuite>(), &AITextFrameSuite::CreateOutline, frame, &copy);
    // The handle is tested before the code, so a copy that came back together with an error is
    // still deleted below.
    if (copy == nullptr) continue;
    if (code == kNoErr) {
      try {
        CollectOutlineFills(suites, copy, outlines);
      } catch (...) {
        // The run fails with the first error; the copy goes whatever the host answers.
        (void)HostCall(suites.art, &AIArtSuite::DisposeArt, copy);
        throw;
      }
    }
    // A copy left behind would stay in the user's artwork: that ends the run.
    const ASErr disposed = HostCall(suites.art, &AIArtSuite::DisposeArt, copy);
    if (disposed != kNoErr) throw TrapVectorHostError(disposed);
  }
}

void AddImageBoxes(const TrapSelectorSuites& suites, const std::vector<AIArtHandle>& images,
                   std::vector<TrapOutline>& outlines) {
  for (AIArtHandle image : images) {
    HostRect r{};
    if (HostCall(suites.art, &AIArtSuite::GetArtBounds, image, &r) != kNoErr) continue;
    // The size test needs ordered sides: a flipped rectangle would give negative lengths and be
    // dropped.
    r = NormalizeHostRect(r);
    if (r.right - r.left < kMinImageSide || r.top - r.bottom < kMinImageSide) continue;
    TrapOutline box;
    box.points = {{r.left, r.bottom}, {r.right, r.bottom}, {r.right, r.top}, {r.left, r.top}};
    box.density = kImageDensity;
    box.bounds = r;
    box.image = true;
    outlines.push_back(std::move(box));
  }
}

// Edge m runs from point m to point m + 1, wrapping at the end. The normal is filled in only for a
// trapped edge.
struct EdgeTrap {
  bool trapped = false;
  TrapPoint normal{};
};

std::vector<EdgeTrap> TestEdges(const std::vector<TrapOutline>& outlines, size_t l, const TrapSelectorOptions& options,
                                const TrapDeadline* deadline) {
  const TrapOutline& self = outlines[l];
  const size_t n = self.points.size();
  std::vector<EdgeTrap> edges(n);
  for (size_t m = 0; m < n; ++m) {
    // Checked per edge because one edge may be tested against every outline.
    CheckTrapSelectorDeadline(deadline);
    const TrapPoint a = self.points[m], b = self.points[(m + 1) % n];
    const double dx = b.h - a.h, dy = b.v - a.v;
    const double length = std::hypot(dx, dy);
    if (length < kMinEdgeLength) continue;
    const TrapPoint mid{(a.h + b.h) / 2, (a.v + b.v) / 2};
    // The edge (0, 0) to (10, 0) gives the normal (0, -1). If the polygon lies above, the point
    // (5, -0.2) is outside and the normal stays; if it lies below, the normal becomes (0, 1). The
    // winding direction therefore does not matter.
    TrapPoint normal{dy / length, -dx / length};
    if (PolygonContainsPoint(self.points, Add(mid, normal, kTrapProbeInside))) normal = {-normal.h, -normal.v};
    const TrapPoint probe = Add(mid, normal, kTrapProbeNeighbour);
    size_t neighbour = outlines.size();
    // There is no early exit: the highest index wins. Image boxes are added last, so an image
    // under the probe takes precedence over a filled polygon there.
    for (size_t k = 0; k < outlines.size(); ++k) {
      if (k == l || !InWidenedBox(outlines[k].bounds, probe)) continue;
      if (PolygonContainsPoint(outlines[k].points, probe)) neighbour = k;
    }
    bool trap;
    if (neighbour == outlines.size()) {
      // "reverse" has no effect here, as it is applied only when a neighbour was found.
      trap = options.trapToWhite;
    } else {
      const TrapOutline& other = outlines[neighbour];
      if (other.image) {
        trap = kImageDensity > self.density;
      } else if (TrapColorsEqual(self.color, other.color)) {
        trap = false;
      } else {
        // With equal densities in different colours, only the lower index traps, so the shared
        // boundary is not stroked from both sides. For polygons 1 and 3, both at 0.5, polygon 1
        // traps; "reverse" makes it polygon 3.
        trap = other.density > self.density ||
               (std::fabs(other.density - self.density) < kDensityTie && l < neighbour);
      }
      if (options.reverse) trap = !trap;
    }
    if (trap) edges[m] = {true, normal};
  }
  return edges;
}

// Needs one entry in edges per point. A fully trapped polygon becomes one closed stroke, otherwise
// each run of trapped edges becomes an open one.
void WritePolygonTraps(TrapStrokeWriter& writer, const TrapOutline& polygon, const std::vector<EdgeTrap>& edges,
                       double width, double offset, int32_t join) {
  const size_t n = polygon.points.size();
  const size_t count = static_cast<size_t>(std::count_if(edges.begin(), edges.end(), [](const EdgeTrap& e) { return e.trapped; }));
  if (count == 0) return;
  if (count == n) {
    std::vector<TrapPoint> points(n);
    // Corner m lies between edge m - 1 and edge m, hence the wrapped index for the first normal.
    for (size_t m = 0; m < n; ++m)
      points[m] = OffsetCorner(polygon.points[m], edges[(m + n - 1) % n].normal, edges[m].normal, offset);
    WriteTrapStroke(writer, points, true, polygon.color, width, join);
    return;
  }
  // Starting after an untrapped edge keeps a run that crosses point 0 in one piece. With 4 edges
  // of which 3 and 0 are trapped, start is 2, and the walk 3, 0, 1, 2 writes one stroke of three
  // points.
  size_t start = n - 1;
  while (edges[start].trapped) --start;  // the last untrapped edge; one exists
  std::vector<TrapPoint> run;
  for (size_t step = 1; step <= n; ++step) {
    const size_t e = (start + step) % n;
    if (!edges[e].trapped) continue;
    // The two ends of a run move straight along their own edge's normal; only corners between two
    // trapped edges are mitred.
    if (run.empty()) run.push_back(Add(polygon.points[e], edges[e].normal, offset));
    const size_t next = (e + 1) % n;
    const bool last = step == n || !edges[next].trapped;
    run.push_back(last ? Add(polygon.points[next], edges[e].normal, offset)
                       : OffsetCorner(polygon.points[next], edges[e].normal, edges[next].normal, offset));
    if (last) {
      WriteTrapStroke(writer, run, false, polygon.color, width, join);
      run.clear();
    }
  }
}

}  // namespace

// Both normals must have length 1. Dividing their sum by 1 + dot gives a move whose part along
// either normal is exactly the offset: for (1, 0), (0, 1) and offset 2, dot is 0 and the point
// moves by (2, 2).
TrapPoint OffsetCorner(TrapPoint p, TrapPoint n1, TrapPoint n2, double offset) {
  const TrapPoint s{n1.h + n2.h, n1.v + n2.v};
  // Opposite normals cancel and leave no direction to move in, and 1 + dot would be close to zero.
  if (std::hypot(s.h, s.v) <= kMinNormalSum || offset == 0) return p;
  const double dot = n1.h * n2.h + n1.v * n2.v;
  TrapPoint move{s.h * offset / (1 + dot), s.v * offset / (1 + dot)};
  const double reach = std::hypot(move.h, move.v), most = kMaxCornerReach * std::fabs(offset);
  // The cap takes effect once the normals differ by more than about 151 degrees. The negated test
  // also sends a NaN reach this way, and the sign keeps an inward move inward.
  if (!(reach <= most)) {
    const double norm = std::hypot(s.h, s.v);
    move = {s.h / norm * most * (offset < 0 ? -1 : 1), s.v / norm * most * (offset < 0 ? -1 : 1)};
  }
  return {p.h + move.h, p.v + move.v};
}

// Recurses through groups and compound paths and appends in child order. Whatever cannot be read
// is passed over; a failure to get the next sibling ends that group but keeps what it already
// added.
void CollectOutlineFills(const TrapSelectorSuites& suites, AIArtHandle art, std::vector<TrapOutline>& outlines) {
  int16_t type = 0;
  if (HostCall(suites.art, &AIArtSuite::GetArtType, art, &type) != kNoErr) return;
  if (type == kAIPathArt) {
    AIColor color{};
    if (!ReadSolidFillColor(suites.style, art, &color)) return;
    const std::optional<double> density = ColorDensity(suites.customColor, color);
    if (!density) return;
    TrapOutline outline;
    outline.points = FlattenPathToPolygon(suites.path, art);
    if (outline.points.size() <= 2) return;
    outline.color = color;
    outline.density = *density;
    outline.bounds = PolygonBounds(outline.points);
    outlines.push_back(std::move(outline));
    return;
  }
  if (type != kAIGroupArt && type != kAICompoundPathArt) return;
  AIArtHandle child = nullptr;
  if (HostCall(suites.art, &AIArtSuite::GetArtFirstChild, art, &child) != kNoErr) return;
  while (child != nullptr) {
    CollectOutlineFills(suites, child, outlines);
    AIArtHandle next = nullptr;
    if (HostCall(suites.art, &AIArtSuite::GetArtSibling, child, &next) != kNoErr) return;
    child = next;
  }
}

void RunVectorTrap(SPBasicSuite* basic, TrapStrokeWriter& writer, const std::vector<TrapCandidate>& candidates,
                   const std::vector<AIArtHandle>& textFrames, const std::vector<AIArtHandle>& images,
                   const TrapSelectorOptions& options) {
  const TrapSelectorSuites& suites = writer.Suites();
  std::vector<TrapOutline> outlines;
  for (const TrapCandidate& c : candidates) {
    TrapOutline outline;
    outline.points = FlattenPathToPolygon(suites.path, c.art);
    if (outline.points.size() <= 2) continue;
    outline.color = c.color;
    outline.density = c.density;
    outline.bounds = PolygonBounds(outline.points);
    outlines.push_back(std::move(outline));
  }
  CollectTextOutlines(basic, suites, textFrames, outlines);
  // Taken before the image boxes join, so the loop below strokes only real fills while TestEdges
  // still sees the images.
  const size_t filled = outlines.size();
  AddImageBoxes(suites, images, outlines);
  if (filled == 0) return;

  const double width = std::max(options.distancePt, kMinStrokeWidth);
  // At width 1, position 2 shifts the centre 0.5 outward, so the stroke covers 0 to 1 outside the
  // edge; position 1 mirrors that inward, and other values centre it on the edge.
  const double offset = options.position == 2 ? width / 2 : options.position == 1 ? -width / 2 : 0;
  for (size_t l = 0; l < filled; ++l) {
    if (outlines[l].points.size() <= 2) continue;
    const std::vector<EdgeTrap> edges = TestEdges(outlines, l, options, writer.Deadline());
    WritePolygonTraps(writer, outlines[l], edges, width, offset, options.joinType);
  }
}

}  // namespace pexa
