// "AI Hit Test Suite" 7 (sdk/suites/ai_hit_test.h): the topmost art under a point, as a click
// finds it: a path whose outline passes within the tolerance (plus half a painted stroke), or
// whose filled interior holds the point; a text frame, image or placed file whose box does.
// Hidden and locked art, art of hidden or locked layers, guides and clipping paths are passed
// over. Request 1 finds the parts of paths instead: the topmost path with an anchor, else a
// direction handle, else its outline within the tolerance, with that point. Each answer is a
// counted reference until released.
#include "sdk/suites/ai_hit_test.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "simhost/document/bounds.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/served.h"
#include "simhost/ui/hit_refs.h"

namespace simhost {
namespace {

constexpr char kName[] = kAIHitTestSuite;
// Straight pieces per curve. A closed path of four segments flattens to 1 + 4 * 32 = 129 points.
constexpr int kStepsPerCurve = 32;

HitRefs& Refs() { return Host::Current().Service<HitRefs>(); }

// Projects p onto the line through a and b, then clamps t so that a point past an end is measured
// to that end. Despite its name, length is the squared length. For a (0,0), b (10,0) and p (13,4),
// t is 130 / 100, clamped to 1, and the distance is hypot(3, 4) = 5.
double SegmentDistance(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = dx * dx + dy * dy;
  // When a and b coincide there is no direction to project on, so t stays 0 and the distance is
  // taken to a, without dividing by zero.
  double t = length > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The four weights sum to 1 for every t, and the curve starts at p0 for t = 0 and ends at p3 for t
// = 1.
Point CubicAt(Point p0, Point c1, Point c2, Point p3, double t) {
  const double u = 1 - t;
  const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {a * p0.x + b * c1.x + c * c2.x + d * p3.x, a * p0.y + b * c1.y + c * c2.y + d * p3.y};
}

// The outline as a polyline; a closed path ends where it began.
std::vector<Point> Flatten(const Art& path) {
  std::vector<Point> points;
  const auto& s = path.segments;
  if (s.empty()) return points;
  points.push_back(s[0].p);
  // An open path has one curve fewer than it has anchors. The subtraction would wrap around for an
  // empty path, which has already returned. A single open anchor gives no curves and just one
  // point.
  const size_t pieces = path.closed ? s.size() : s.size() - 1;
  for (size_t i = 0; i < pieces; ++i) {
    const Segment& a = s[i];
    // The remainder matters only for the last curve of a closed path, which leads back to segment
    // 0.
    const Segment& b = s[(i + 1) % s.size()];
    // k starts at 1 because the curve's start is already in the list, either as the first point or
    // as the end of the previous curve.
    for (int k = 1; k <= kStepsPerCurve; ++k) points.push_back(CubicAt(a.p, a.out, b.in, b.p, k / double(kStepsPerCurve)));
  }
  return points;
}

// Even-odd test: each edge that spans p's height and crosses it to the right of p flips the
// result. In a square from 0 to 10 with p at (5,5), only the edge at x = 10 flips it, so p is
// inside. Starting j at the last point also joins the two ends of an open outline.
bool Inside(const std::vector<Point>& ring, Point p) {
  bool inside = false;
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const Point a = ring[i], b = ring[j];
    // The first comparison lets through only edges whose ends lie on different sides of p.y, so
    // the division never meets b.y == a.y. Counting an end at exactly p.y as not above keeps a
    // shared corner from being counted twice.
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
  }
  return inside;
}

// The outline comes from path but the style from painted; they differ for the children of a
// compound path, which are tested with the compound path's paint.
bool PathHit(const Document& doc, const Art& path, const Art& painted, Point p, double tolerance) {
  const std::vector<Point> line = Flatten(path);
  if (line.empty()) return false;
  const PathStyle* style = PaintStyle(doc, painted);
  // Half the stroke lies on each side of the outline: a tolerance of 2 with a stroke width of 6
  // reaches 5. Without a painted stroke only the tolerance counts.
  const double reach = tolerance + (style != nullptr && style->Strokes() ? style->strokeWidth / 2 : 0);
  // A single point has no pieces for the loop below to measure, so it is tested by itself.
  if (line.size() == 1) return std::hypot(p.x - line[0].x, p.y - line[0].y) <= reach;
  for (size_t i = 1; i < line.size(); ++i)
    if (SegmentDistance(p, line[i - 1], line[i]) <= reach) return true;
  return style != nullptr && style->Fills() && line.size() >= 3 && Inside(line, p);
}

// The topmost art of this subtree under p, or None.
ArtId HitIn(const Document& doc, ArtId id, Point p, double tolerance, const Art* compound) {
  const Art* art = doc.art(id);
  // These tests end the whole branch, so a hidden or locked group also takes its children out of
  // the search.
  if (art == nullptr || art->hidden || art->locked || art->guide || art->clip) return ArtId::None;
  switch (art->kind()) {
    case ArtKind::Group:
    case ArtKind::CompoundPath:
      // The first child that is hit wins, so the answer is the topmost only because children are
      // listed from front to back. The compound path is handed only to its direct children.
      for (ArtId child : art->children()) {
        const ArtId hit = HitIn(doc, child, p, tolerance, art->kind() == ArtKind::CompoundPath ? art : nullptr);
        if (hit != ArtId::None) return hit;
      }
      return ArtId::None;
    case ArtKind::Path:
      return PathHit(doc, *art, compound != nullptr ? *compound : *art, p, tolerance) ? id : ArtId::None;
    default: {
      // Art without bounds cannot be hit. The box is widened by the tolerance on all sides, and y
      // grows upward, so bottom is the smaller bound.
      const std::optional<Rect> box = ArtBounds(doc, id);
      if (!box) return ArtId::None;
      const bool in = p.x >= box->left - tolerance && p.x <= box->right + tolerance &&
                      p.y >= box->bottom - tolerance && p.y <= box->top + tolerance;
      return in ? id : ArtId::None;
    }
  }
}

double Distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The nearest point of the outline, and its distance.
std::pair<Point, double> NearestOnOutline(const std::vector<Point>& line, Point p) {
  // line must not be empty, since its first point is the starting best; PathPartHit checks that
  // before the call.
  std::pair<Point, double> best{line.front(), Distance(line.front(), p)};
  for (size_t i = 1; i < line.size(); ++i) {
    const Point a = line[i - 1], b = line[i];
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = dx * dx + dy * dy;
    const double t = length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0) : 0;
    const Point q{a.x + t * dx, a.y + t * dy};
    if (Distance(q, p) < best.second) best = {q, Distance(q, p)};
  }
  return best;
}

// Request 1 within one path: its nearest anchor, else its nearest handle, else its outline.
bool PathPartHit(const Art& path, Point p, double tolerance, AIToolHitData* data) {
  const Segment* nearest = nullptr;
  // The strict comparison keeps the earlier anchor when two are equally near.
  for (const Segment& s : path.segments)
    if (Distance(s.p, p) <= tolerance && (nearest == nullptr || Distance(s.p, p) < Distance(nearest->p, p))) nearest = &s;
  if (nearest != nullptr) {
    data->type = kAIHitAnchorType;
    data->point = {nearest->p.x, nearest->p.y};
    return true;
  }
  // The limit starts at the tolerance and shrinks to each handle accepted, so the last one written
  // to data is the nearest.
  double handleDistance = tolerance;
  bool handle = false;
  for (const Segment& s : path.segments) {
    for (const auto& [point, type] : {std::pair{s.in, kAIHitInHandleType}, std::pair{s.out, kAIHitOutHandleType}}) {
      // A handle lying on its anchor is passed over, as it is not a separate part to find. Only a
      // greater distance is rejected, so of two equally near handles the later one wins, and the
      // outgoing one beats the incoming one of the same segment.
      if (point == s.p || Distance(point, p) > handleDistance) continue;
      handleDistance = Distance(point, p);
      data->type = type;
      data->point = {point.x, point.y};
      handle = true;
    }
  }
  if (handle) return true;
  const std::vector<Point> line = Flatten(path);
  if (line.empty()) return false;
  const auto [q, distance] = NearestOnOutline(line, p);
  if (distance > tolerance) return false;
  data->type = kAIHitSegmentType;
  data->point = {q.x, q.y};
  return true;
}

// The topmost path of this subtree with a part under p.
ArtId PartHitIn(const Document& doc, ArtId id, Point p, double tolerance, AIToolHitData* data) {
  // The same walk as HitIn, but data is filled along the way. PathPartHit writes to it only when
  // it succeeds, and the walk stops there, so missed paths leave no trace in it.
  const Art* art = doc.art(id);
  if (art == nullptr || art->hidden || art->locked || art->guide || art->clip) return ArtId::None;
  if (art->kind() == ArtKind::Group || art->kind() == ArtKind::CompoundPath) {
    for (ArtId child : art->children()) {
      const ArtId hit = PartHitIn(doc, child, p, tolerance, data);
      if (hit != ArtId::None) return hit;
    }
    return ArtId::None;
  }
  return art->kind() == ArtKind::Path && PathPartHit(*art, p, tolerance, data) ? id : ArtId::None;
}

bool LayerOpen(const Document& doc, LayerId id) {
  // Climbs from the layer through its parents, so one hidden or locked ancestor is enough to close
  // it.
  for (const Layer* l = doc.layer(id); l != nullptr; l = doc.layer(l->parent))
    if (l->hidden || l->locked) return false;
  return true;
}

ASErr HitTestEx(AIArtHandle art, const AIRealPoint* point, int32_t request, double tolerance, AIHitRef* hit) {
  Document* doc = CurrentDocument();
  // Writing the test as !(tolerance >= 0) refuses NaN as well as negative values, because any
  // comparison with NaN is false.
  if (doc == nullptr || point == nullptr || hit == nullptr ||
      (request != kAIHitRequestAllArt && request != kAIHitRequestPathParts) || !(tolerance >= 0))
    return kBadParameterCode;
  const Point p{point->h, point->v};
  AIToolHitData data{};
  data.point = *point;
  const auto test = [&](ArtId id) {
    return request == kAIHitRequestPathParts ? PartHitIn(*doc, id, p, tolerance, &data) : HitIn(*doc, id, p, tolerance, nullptr);
  };
  ArtId found = ArtId::None;
  // A given art limits the search to its own subtree, and a handle that finds nothing is an error
  // rather than a miss.
  if (art != nullptr) {
    if (LiveArt(art) == nullptr) return kBadParameterCode;
    found = test(ArtIdOf(art));
  } else {
    for (const Layer& layer : doc->layers()) {
      // Sublayers are skipped here because their groups are children of the parent layer's group
      // and are reached from there, in their right place among the other art.
      if (layer.parent != LayerId::None || !LayerOpen(*doc, layer.id)) continue;
      found = test(layer.group);
      if (found != ArtId::None) break;
    }
  }
  // A miss also makes a reference, with hit false and no object, and returns kNoErr. The caller
  // therefore has a reference to release in both cases.
  auto ref = std::make_unique<AIHitOpaque>();
  ref->data = data;
  ref->data.hit = found != ArtId::None;
  ref->data.object = found != ArtId::None ? ArtHandle(found) : nullptr;
  if (found == ArtId::None) ref->data.point = *point;
  *hit = ref.get();
  // Moving the unique_ptr hands over ownership without moving the record, and growth of the list
  // moves only the pointers, so the address given to the caller stays valid until release.
  Refs().live.push_back(std::move(ref));
  return kNoErr;
}

// Compares addresses without reading through hit, so a pointer that is not in the list is refused
// rather than followed.
AIHitOpaque* Live(AIHitRef hit) {
  for (auto& r : Refs().live)
    if (r.get() == hit) return r.get();
  return nullptr;
}

ASErr GetHitData(AIHitRef hit, AIToolHitData* data) {
  AIHitOpaque* r = Live(hit);
  if (r == nullptr || data == nullptr) return kBadParameterCode;
  *data = r->data;
  return kNoErr;
}

ASErr ReleaseHit(AIHitRef hit) {
  auto& live = Refs().live;
  auto it = std::find_if(live.begin(), live.end(), [hit](const auto& r) { return r.get() == hit; });
  if (it == live.end()) return kBadParameterCode;
  // Erasing the entry destroys the record. Data already fetched with GetHitData remains usable
  // because it was copied out.
  live.erase(it);
  return kNoErr;
}

}  // namespace

void InstallHitTestSuite(Host& host) {
  ServedTable<kName, kAIHitTestSuiteVersion, AIHitTestSuite> t;
  t.Put<&AIHitTestSuite::HitTestEx, HitTestEx>()
      .Put<&AIHitTestSuite::GetHitData, GetHitData>()
      .Put<&AIHitTestSuite::ReleaseHit, ReleaseHit>();
  host.Suites().Offer(kAIHitTestSuite, kAIHitTestSuiteVersion, t.Take());
}

}  // namespace simhost
