#include "artwork/clip/offset.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "artwork/clip/library_bridge.h"
#include "artwork/clip/measures.h"
#include "artwork/clip/range_error.h"
#include "artwork/clip/touching_edges.h"

namespace clip {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Offsets at most this large leave a vertex where it is.
constexpr double kTinyDelta = 1e-12;
// The arc tolerance, relative to the offset, when none is given.
constexpr double kDefaultArcFraction = 0.002;
// Joins whose normals are this close are flat: a miter point is exact and cheap there.
constexpr double kNearlyFlatCosine = 0.999;
// At most this many arc steps per full turn, whatever the offset: a chord then strays less than
// 5e-9 of the radius from its arc, far below what print or screen can show.
constexpr double kMaxArcStepsPer360 = 32768;

PointD UnitNormal(const Point64& a, const Point64& b) {
  const PointD d(b - a);
  if (d.x == 0 && d.y == 0) return {};
  const double inverse = 1.0 / d.Length();
  return {d.y * inverse, -d.x * inverse};
}

PointD Normalized(const PointD& v) {
  const double length = v.Length();
  if (!(length > 1e-12)) return {};
  return v * (1.0 / length);
}

// The direction of the edge whose unit normal is n.
PointD EdgeDirection(const PointD& n) { return {-n.y, n.x}; }

void StripDuplicates(Path64& path, bool closed) {
  path.erase(std::unique(path.begin(), path.end()), path.end());
  if (closed)
    while (path.size() > 1 && path.back() == path.front()) path.pop_back();
}

bool PathInRange(const Path64& path) {
  return std::all_of(path.begin(), path.end(), [](const Point64& p) {
    return p.x >= -kMaxCoord && p.x <= kMaxCoord && p.y >= -kMaxCoord && p.y <= kMaxCoord;
  });
}

// The path holding the vertex of greatest y (least x among equals) is an outer polygon, so its
// orientation tells the orientation of the group's outer polygons. Paths without area (points,
// lines) have no orientation to tell and are passed over.
struct LowestPath {
  bool found = false;
  bool negative = false;
};

LowestPath FindLowestPath(const Paths64& paths) {
  LowestPath result;
  Point64 best;
  for (const Path64& path : paths) {
    const double area = Area(path);
    if (area == 0) continue;
    for (const Point64& p : path)
      if (!result.found || p.y > best.y || (p.y == best.y && p.x < best.x)) {
        result = {true, area < 0};
        best = p;
      }
  }
  return result;
}

}  // namespace

// Builds the raw offset loops of the groups, one loop per closed path (two for a joined open
// path), appended to `raw`.
class ClipperOffset::Engine {
 public:
  Engine(double delta, double miter_limit, double arc_tolerance, const DeltaCallback64* width, Paths64& raw)
      : delta_(delta),
        // A miter is at most miter_limit offsets long while cos(angle between normals) exceeds this.
        miter_cosine_limit_((miter_limit <= 1 ? 2.0 : 2.0 / (miter_limit * miter_limit)) - 1),
        arc_tolerance_(arc_tolerance),
        width_(width),
        raw_(raw) {}

  bool failed() const { return failed_; }

  // Lets concave joins take the offset edges' crossing where that changes nothing: the paths
  // are apart and simple, so nothing else unwinds the region near the vertex.
  void CrossConcaveJoins(bool drop) { cross_concave_ = drop; }

  void OffsetGroup(const Group& group) {
    join_ = group.join;
    reversed_ = group.reversed;
    rounds_ = join_ == JoinType::Round || group.end == EndType::Round;
    if (group.end == EndType::Polygon && group.has_closed_path)
      group_delta_ = reversed_ ? -delta_ : delta_;
    else
      group_delta_ = std::fabs(delta_);
    if (!DeltaInRange()) return;
    if (rounds_) SetArcSteps();
    for (const Path64& path : group.paths) {
      if (failed_) return;
      if (path.empty()) continue;
      out_.clear();
      if (path.size() == 1) {
        OffsetSinglePoint(path);
        continue;
      }
      end_ = group.end;
      if (path.size() == 2 && end_ == EndType::Joined)
        end_ = join_ == JoinType::Round ? EndType::Round : EndType::Square;
      BuildNormals(path);
      if (end_ == EndType::Polygon)
        OffsetPolygon(path);
      else if (end_ == EndType::Joined)
        OffsetJoined(path);
      else
        OffsetOpen(path);
    }
  }

 private:
  bool DeltaInRange() {
    if (!(std::fabs(group_delta_) <= static_cast<double>(kMaxCoord))) failed_ = true;
    return !failed_;
  }

  // Takes the width of vertex j from the callback; false when it does not fit the range.
  bool TakeWidth(const Path64& path, size_t j, size_t k, bool follow_orientation) {
    group_delta_ = (*width_)(path, normals_, j, k);
    if (follow_orientation && reversed_) group_delta_ = -group_delta_;
    if (!DeltaInRange()) return false;
    if (rounds_) SetArcSteps();
    return true;
  }

  // Steps per full turn: enough that a chord strays at most the tolerance from its arc, but
  // no more than |delta| * pi (a chord of about two units) nor kMaxArcStepsPer360, so that no
  // tolerance, however small against the offset, makes the step count unbounded.
  void SetArcSteps() {
    const double abs_delta = std::fabs(group_delta_);
    if (abs_delta <= kTinyDelta) return;
    const double tolerance =
        arc_tolerance_ > kTinyDelta ? std::min(abs_delta, arc_tolerance_) : abs_delta * kDefaultArcFraction;
    // A chord of angle 2*acos(1 - tolerance/radius) strays exactly `tolerance` from its arc; the
    // angle rounds to 0 once tolerance/radius falls below the double's resolution.
    const double half_angle = std::acos(1 - tolerance / abs_delta);
    double steps_per_360 = abs_delta * kPi;
    if (half_angle > 0) steps_per_360 = std::min(kPi / half_angle, steps_per_360);
    steps_per_360 = std::min(steps_per_360, kMaxArcStepsPer360);
    step_sin_ = std::sin(2 * kPi / steps_per_360);
    step_cos_ = std::cos(2 * kPi / steps_per_360);
    if (group_delta_ < 0) step_sin_ = -step_sin_;
    steps_per_rad_ = steps_per_360 / (2 * kPi);
  }

  void Push(double x, double y) {
    if (!ScaledValueInRange(x) || !ScaledValueInRange(y)) {
      failed_ = true;
      return;
    }
    out_.emplace_back(static_cast<int64_t>(std::round(x)), static_cast<int64_t>(std::round(y)));
  }

  void Push(const Point64& p, const PointD& v) { Push(static_cast<double>(p.x) + v.x, static_cast<double>(p.y) + v.y); }

  void BuildNormals(const Path64& path) {
    const size_t n = path.size();
    normals_.clear();
    normals_.reserve(n);
    for (size_t i = 0; i + 1 < n; ++i) normals_.push_back(UnitNormal(path[i], path[i + 1]));
    normals_.push_back(UnitNormal(path[n - 1], path[0]));
  }

  void OffsetSinglePoint(const Path64& path) {
    normals_.clear();
    if (width_ && !TakeWidth(path, 0, 0, true)) return;
    if (group_delta_ < 1) return;
    const Point64& c = path[0];
    if (rounds_) {
      const size_t steps = std::max<size_t>(3, static_cast<size_t>(std::ceil(steps_per_rad_ * 2 * kPi)));
      const double step = 2 * kPi / static_cast<double>(steps);
      for (size_t i = 0; i < steps; ++i) {
        const double a = step * static_cast<double>(i);
        Push(c, {group_delta_ * std::cos(a), group_delta_ * std::sin(a)});
      }
    } else {
      const double d = std::ceil(group_delta_);
      Push(c, {-d, -d});
      Push(c, {d, -d});
      Push(c, {d, d});
      Push(c, {-d, d});
    }
    raw_.push_back(out_);
  }

  void OffsetPolygon(const Path64& path) {
    out_.clear();
    for (size_t j = 0, k = path.size() - 1; j < path.size(); k = j, ++j) OffsetPoint(path, j, k);
    raw_.push_back(out_);
  }

  // Both sides of an open path, as the outline of a closed one: the path forwards, then
  // backwards with the normals of the reversed edges.
  void OffsetJoined(const Path64& path) {
    OffsetPolygon(path);
    Path64 reversed(path.rbegin(), path.rend());
    std::reverse(normals_.begin(), normals_.end());
    std::rotate(normals_.begin(), normals_.begin() + 1, normals_.end());
    for (PointD& n : normals_) n = -n;
    OffsetPolygon(reversed);
  }

  void OffsetOpen(const Path64& path) {
    const size_t last = path.size() - 1;
    if (width_ && !TakeWidth(path, 0, 0, false)) return;
    Cap(path, 0);
    for (size_t j = 1; j < last; ++j) OffsetPoint(path, j, j - 1);
    // Coming back along the other side, every edge runs the other way.
    for (size_t i = last; i > 0; --i) normals_[i] = -normals_[i - 1];
    normals_[0] = normals_[last];
    if (width_ && !TakeWidth(path, last, last, false)) return;
    Cap(path, last);
    for (size_t j = last - 1; j > 0; --j) OffsetPoint(path, j, j + 1);
    raw_.push_back(out_);
  }

  void Cap(const Path64& path, size_t j) {
    if (std::fabs(group_delta_) <= kTinyDelta) {
      out_.push_back(path[j]);
      return;
    }
    switch (end_) {
      case EndType::Butt: Bevel(path, j, j); break;
      case EndType::Round: Round(path, j, j, kPi); break;
      default: Square(path, j, j); break;
    }
  }

  // The join at vertex j between the edge from k and the edge leaving j.
  void OffsetPoint(const Path64& path, size_t j, size_t k) {
    if (path[j] == path[k]) return;
    const double sin_a = std::clamp(CrossProduct(normals_[j], normals_[k]), -1.0, 1.0);
    const double cos_a = DotProduct(normals_[j], normals_[k]);
    if (width_ && !TakeWidth(path, j, k, true)) return;
    if (std::fabs(group_delta_) <= kTinyDelta) {
      out_.push_back(path[j]);
      return;
    }
    if (cos_a > -kNearlyFlatCosine && sin_a * group_delta_ < 0) {
      // Concave: go back through the vertex. The loops this makes wind the other way and
      // vanish in the cleaning union, as do the reversals of over-shrunk paths. Where the turn
      // is at most a right angle and the offset edges cross well inside both edges, the
      // crossing is the whole join: the loop and the vertex would only add work to that union
      // (on dense outlines, a join of partial rings per vertex, each walking the whole ring).
      if (cross_concave_ && cos_a >= 0 && OffsetEdgesCrossInside(path, j, k, sin_a, cos_a)) {
        Crossing(path, j, k, cos_a);
        return;
      }
      Push(path[j], normals_[k] * group_delta_);
      out_.push_back(path[j]);
      Push(path[j], normals_[j] * group_delta_);
    } else if (cos_a > kNearlyFlatCosine && join_ != JoinType::Round) {
      Miter(path, j, k, cos_a);
    } else if (join_ == JoinType::Miter) {
      if (cos_a > miter_cosine_limit_)
        Miter(path, j, k, cos_a);
      else
        Square(path, j, k);
    } else if (join_ == JoinType::Round) {
      Round(path, j, k, std::atan2(sin_a, cos_a));
    } else if (join_ == JoinType::Bevel) {
      Bevel(path, j, k);
    } else {
      Square(path, j, k);
    }
  }

  // The vertex after j along the way the outline runs through it from k: back towards the
  // start on an open path's return side.
  static size_t After(const Path64& path, size_t j, size_t k) {
    const size_t n = path.size();
    const size_t up = j + 1 == n ? 0 : j + 1, down = j == 0 ? n - 1 : j - 1;
    return k == up && k != down ? down : up;
  }

  // Whether how far the offset edges reach past their crossing, |delta * tan(a / 2)|, leaves
  // the crossings at both ends of each edge at vertex j in order along its offset. On a closed
  // path the join at the edge's other end is counted with its own reach if it is concave and at
  // most a right angle (whether or not it then takes its crossing), else with none; on an open
  // path each join is kept to half of each edge. (A dense outline rounded to the grid turns a
  // little either way at every vertex: its edges are barely longer than the reach.)
  bool OffsetEdgesCrossInside(const Path64& path, size_t j, size_t k, double sin_a, double cos_a) const {
    const double reach = std::fabs(group_delta_ * sin_a) / (1 + cos_a);
    const size_t after = After(path, j, k);
    const auto length = [](const Point64& a, const Point64& b) {
      return PointD(b - a).Length();
    };
    if (end_ != EndType::Polygon)
      return 2 * reach <= length(path[k], path[j]) && 2 * reach <= length(path[j], path[after]);
    const size_t n = path.size(), before = k == 0 ? n - 1 : k - 1;
    return reach + ReachAt(k, before) <= length(path[k], path[j]) && reach + ReachAt(after, j) <= length(path[j], path[after]);
  }

  // The reach of the join at vertex m of a closed path, arrived at from p, if it may take the
  // crossing of its offset edges (concave, at most a right angle); else none.
  double ReachAt(size_t m, size_t p) const {
    const double sin_m = std::clamp(CrossProduct(normals_[m], normals_[p]), -1.0, 1.0);
    const double cos_m = DotProduct(normals_[m], normals_[p]);
    if (!(cos_m >= 0 && sin_m * group_delta_ < 0)) return 0;
    return std::fabs(group_delta_ * sin_m) / (1 + cos_m);
  }

  // Where the two offset edges at vertex j cross, taken between their ends as rounded to the
  // grid, as the cleaning union would find it, and cut toward zero onto the grid as Clipper2
  // cuts the crossings it finds (rounding would give a slightly smaller outline than its own).
  // Nearly parallel edges may miss each other once rounded: their exact crossing is taken then.
  void Crossing(const Path64& path, size_t j, size_t k, double cos_a) {
    const Point64& next = path[After(path, j, k)];
    const auto rounded = [&](const Point64& p, const PointD& n) {
      return PointD(std::round(static_cast<double>(p.x) + n.x * group_delta_),
                    std::round(static_cast<double>(p.y) + n.y * group_delta_));
    };
    const PointD a0 = rounded(path[k], normals_[k]), a1 = rounded(path[j], normals_[k]);
    const PointD b0 = rounded(path[j], normals_[j]), b1 = rounded(next, normals_[j]);
    const PointD u = a1 - a0, v = b1 - b0, w = b0 - a1;
    const double denominator = u.Cross(v);
    if (denominator != 0) {
      const double t = w.Cross(v) / denominator;  // along u, back from a1
      const double s = w.Cross(u) / denominator;  // along v, on from b0
      if (t >= -1 && t <= 0 && s >= 0 && s <= 1) {
        const PointD crossing = a1 + u * t;
        Push(std::trunc(crossing.x), std::trunc(crossing.y));
        return;
      }
    }
    Miter(path, j, k, cos_a);
  }

  void Miter(const Path64& path, size_t j, size_t k, double cos_a) {
    const double q = group_delta_ / (cos_a + 1);
    Push(path[j], (normals_[k] + normals_[j]) * q);
  }

  void Bevel(const Path64& path, size_t j, size_t k) {
    if (j == k) {
      const double d = std::fabs(group_delta_);
      Push(path[j], normals_[j] * -d);
      Push(path[j], normals_[j] * d);
    } else {
      Push(path[j], normals_[k] * group_delta_);
      Push(path[j], normals_[j] * group_delta_);
    }
  }

  // Cuts the corner square across the bisector, |delta| beyond the vertex. The cut's ends lie
  // on the two edges' offset lines, but never further than |delta| from the cut's centre: at
  // near reversals those lines meet the cut far away or not at all.
  void Square(const Path64& path, size_t j, size_t k) {
    const double d = std::fabs(group_delta_);
    if (j == k) {
      const PointD back = EdgeDirection(normals_[j]) * -d;
      Push(path[j], normals_[j] * -group_delta_ + back);
      Push(path[j], normals_[j] * group_delta_ + back);
      return;
    }
    const PointD in = EdgeDirection(normals_[k]);
    const PointD bisector = Normalized(in - EdgeDirection(normals_[j]));
    const PointD centre = bisector * d;
    // Where the incoming edge's offset line meets the cut, as a distance from the centre along
    // the cut (the cut runs along the bisector's perpendicular).
    const PointD across = EdgeDirection(bisector);
    const double along = DotProduct(in, bisector);
    const PointD offset_start = normals_[k] * group_delta_;
    double reach = d;
    if (std::fabs(along) > 1e-12) {
      const double t = (d - DotProduct(offset_start, bisector)) / along;
      reach = DotProduct(offset_start + in * t - centre, across);
      reach = std::clamp(reach, -d, d);
    } else {
      reach = DotProduct(offset_start - centre, across) < 0 ? -d : d;
    }
    const PointD first = centre + across * reach;
    Push(path[j], first);
    Push(path[j], centre + centre - first);
  }

  // An arc about vertex j from the incoming edge's offset point through `angle`.
  void Round(const Path64& path, size_t j, size_t k, double angle) {
    PointD v = normals_[k] * group_delta_;
    if (j == k) v = -v;
    Push(path[j], v);
    const double count = std::ceil(steps_per_rad_ * std::fabs(angle));
    const size_t steps = count > 1 ? static_cast<size_t>(count) : 1;
    for (size_t i = 1; i < steps && !failed_; ++i) {
      v = {v.x * step_cos_ - step_sin_ * v.y, v.x * step_sin_ + v.y * step_cos_};
      Push(path[j], v);
    }
    Push(path[j], normals_[j] * group_delta_);
  }

  const double delta_;
  const double miter_cosine_limit_;
  const double arc_tolerance_;
  const DeltaCallback64* width_;
  Paths64& raw_;

  JoinType join_ = JoinType::Square;
  EndType end_ = EndType::Polygon;
  bool reversed_ = false;
  bool rounds_ = false;
  double group_delta_ = 0;
  double steps_per_rad_ = 0;
  double step_sin_ = 0;
  double step_cos_ = 1;
  bool failed_ = false;
  bool cross_concave_ = false;
  PathD normals_;
  Path64 out_;
};

void ClipperOffset::AddPath(const Path64& path, JoinType join, EndType end) { AddPaths(Paths64{path}, join, end); }

void ClipperOffset::AddPaths(const Paths64& paths, JoinType join, EndType end) {
  if (paths.empty()) return;
  Group group{paths, join, end};
  const bool closed = end == EndType::Polygon || end == EndType::Joined;
  for (Path64& path : group.paths) {
    if (!PathInRange(path)) input_error_ = kRangeErrorCode;
    StripDuplicates(path, closed);
  }
  if (end == EndType::Polygon) {
    const LowestPath lowest = FindLowestPath(group.paths);
    group.has_closed_path = lowest.found;
    group.reversed = lowest.negative;
  }
  groups_.push_back(std::move(group));
}

void ClipperOffset::Clear() {
  groups_.clear();
  input_error_ = 0;
  error_code_ = 0;
}

bool ClipperOffset::PathsApartAndSimple() const {
  const auto open = [](EndType end) { return end == EndType::Butt || end == EndType::Square || end == EndType::Round; };
  const bool open_paths = open(groups_[0].end);
  Paths64 input;
  for (const Group& group : groups_) {
    if (open_paths ? !open(group.end)
                   : group.end != EndType::Polygon || !group.has_closed_path || group.reversed != groups_[0].reversed)
      return false;
    input.insert(input.end(), group.paths.begin(), group.paths.end());
  }
  // Open paths are offset on both sides, so every loop they give winds as the outline does.
  if (open_paths) return bridge::PolylinesApart(input);
  // Apart, and each path bounds the union as it runs: none covers another or winds against
  // the rule (a hole outside its outer), and none is a point or a line.
  const FillRule rule = groups_[0].reversed ? FillRule::Negative : FillRule::Positive;
  const std::optional<std::vector<bridge::PathRole>> roles = bridge::RolesOfApartPaths(input, nullptr, ClipType::Union, rule);
  return roles && std::all_of(roles->begin(), roles->end(), [](const bridge::PathRole& role) { return role.bounds && !role.turned; });
}

void ClipperOffset::Execute(double delta, Paths64& solution) { Run(delta, nullptr, solution); }

void ClipperOffset::Execute(DeltaCallback64 width, Paths64& solution) {
  if (!width) {
    solution.clear();
    error_code_ = kUndefinedErrorCode;
    return;
  }
  Run(1.0, &width, solution);
}

void ClipperOffset::Run(double delta, const DeltaCallback64* width, Paths64& solution) {
  solution.clear();
  error_code_ = input_error_;
  if (error_code_ || groups_.empty()) return;

  Paths64 raw;
  if (std::fabs(delta) < 0.5) {
    // Less than half a unit moves nothing on the integer grid.
    for (const Group& group : groups_) raw.insert(raw.end(), group.paths.begin(), group.paths.end());
  } else {
    Engine engine(delta, miter_limit_, arc_tolerance_, width, raw);
    engine.CrossConcaveJoins(!width && PathsApartAndSimple());
    for (const Group& group : groups_) {
      engine.OffsetGroup(group);
      if (engine.failed()) {
        error_code_ = kRangeErrorCode;
        return;
      }
    }
  }
  if (raw.empty()) return;

  // The result keeps the orientation of the input.
  bool reversed = false;
  for (const Group& group : groups_)
    if (group.end == EndType::Polygon) {
      reversed = group.reversed;
      break;
    }
  if (!bridge::UnionClosed(raw, reversed ? FillRule::Negative : FillRule::Positive, reversed, solution)) {
    solution.clear();
    error_code_ = kUndefinedErrorCode;
  }
}

}  // namespace clip
