#include "simhost/document/stroke_outline.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>

namespace simhost {

namespace {

constexpr double kScale = 1e6;  // the polygon library works in millionths of a point
constexpr double kFlatness = 0.01;
constexpr double kArcTolerance = 0.001;

// One run of the stroke: points along the centre line; a single point is a dot.
struct Piece {
  std::vector<Point> points;
  bool closed = false;
  Point direction{1, 0};  // of a dot, for its projecting cap
};

std::vector<Point> Flatten(const std::vector<Segment>& s, bool closed) {
  std::vector<Point> out{s[0].p};
  size_t curves = closed ? s.size() : s.size() - 1;
  for (size_t i = 0; i < curves; ++i) {
    const Segment& a = s[i];
    const Segment& b = s[(i + 1) % s.size()];
    Point p0 = a.p, p1 = a.out, p2 = b.in, p3 = b.p;
    // Enough pieces that the chord stays within the flatness of the curve.
    double d = std::max((p0 - p1 * 2 + p2).Length(), (p1 - p2 * 2 + p3).Length());
    int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(d * 0.75 / kFlatness))), 1, 4096);
    for (int k = 1; k <= n; ++k) {
      double t = double(k) / n, u = 1 - t;
      out.push_back(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
    }
  }
  if (closed && out.size() > 1 && (out.back() - out.front()).Length() < 1e-12) out.pop_back();
  // Repeated points make no segment.
  std::vector<Point> kept;
  for (Point p : out)
    if (kept.empty() || (p - kept.back()).Length() > 1e-10) kept.push_back(p);
  return kept;
}

std::vector<Piece> DashPieces(const std::vector<Point>& line, bool closed, const Dash& dash, bool butt) {
  std::vector<double> pattern = dash.values;
  double total = 0;
  for (double v : pattern) {
    if (!std::isfinite(v) || v < 0) return {{line, closed}};
    total += v;
  }
  if (pattern.empty() || !(total > 1e-8) || !std::isfinite(dash.offset)) return {{line, closed}};
  if (pattern.size() % 2 == 1) {
    pattern.insert(pattern.end(), dash.values.begin(), dash.values.end());
    total *= 2;
  }
  double phase = std::fmod(dash.offset, total);
  if (phase < 0) phase += total;
  size_t i = 0;
  while (phase > pattern[i] || (pattern[i] > 0 && phase >= pattern[i])) {
    phase -= pattern[i];
    i = (i + 1) % pattern.size();
  }
  double remaining = pattern[i] - phase;
  std::vector<Point> walk = line;
  if (closed) walk.push_back(line.front());
  std::vector<Piece> pieces;
  Piece current;
  for (size_t j = 1; j < walk.size(); ++j) {
    Point a = walk[j - 1], d = walk[j] - a;
    double e = d.Length();
    if (e < 1e-10) continue;
    Point unit = d * (1 / e);
    for (double s = 0; s < e - 1e-10;) {
      if (remaining > 1e-10) {
        double step = std::min(remaining, e - s);
        if (i % 2 == 0) {
          if (current.points.empty()) current.points.push_back(a + unit * s);
          current.points.push_back(a + unit * (s + step));
        }
        s += step;
        remaining -= step;
      } else {
        if (i % 2 == 0 && pattern[i] <= 1e-10 && !butt) pieces.push_back({{a + unit * s}, false, unit});
        if (current.points.size() > 1) pieces.push_back(current);
        current = {};
        i = (i + 1) % pattern.size();
        remaining = pattern[i];
      }
    }
  }
  if (current.points.size() > 1) pieces.push_back(current);
  size_t next = (i + 1) % pattern.size();
  if (!closed && remaining <= 1e-10 && pattern[next] <= 1e-10 && next % 2 == 0 && !butt) {
    Point end = walk.back(), before = walk[walk.size() - 2];
    pieces.push_back({{end}, false, (end - before) * (1 / std::max((end - before).Length(), 1e-300))});
  }
  // A dash across the start of a closed path is one piece.
  if (closed && pieces.size() >= 2 && pieces.front().points.size() > 1 && pieces.back().points.size() > 1 &&
      (pieces.front().points.front() - pieces.back().points.back()).Length() < 1e-8) {
    Piece joined = pieces.back();
    joined.points.insert(joined.points.end(), pieces.front().points.begin() + 1, pieces.front().points.end());
    pieces.front() = joined;
    pieces.pop_back();
  }
  return pieces;
}

class Cover {
 public:
  void Add(const std::vector<Point>& polygon) {
    ClipperLib::Path p;
    for (Point v : polygon) p.push_back({std::llround(v.x * kScale), std::llround(v.y * kScale)});
    if (p.size() < 3) return;
    if (!ClipperLib::Orientation(p)) ClipperLib::ReversePath(p);
    paths_.push_back(std::move(p));
  }
  void Circle(Point c, double r) {
    int n = std::max(8, static_cast<int>(std::ceil(M_PI / std::acos(std::max(-1.0, 1 - kArcTolerance / r)))));
    // Vertices a little outside the circle, so that the polygon has the circle's own area.
    double rv = r * std::sqrt(2 * M_PI / (n * std::sin(2 * M_PI / n)));
    std::vector<Point> pts;
    for (int k = 0; k < n; ++k) pts.push_back(c + Point{std::cos(2 * M_PI * k / n), std::sin(2 * M_PI * k / n)} * rv);
    Add(pts);
  }
  const ClipperLib::Paths& paths() const { return paths_; }

 private:
  ClipperLib::Paths paths_;
};

Point Normal(Point a, Point b) {
  Point d = b - a;
  double l = d.Length();
  return {-d.y / l, d.x / l};
}

void CoverPiece(Cover& cover, const Piece& piece, const PathStyle& st, double h) {
  const auto& p = piece.points;
  if (p.size() == 1) {
    if (st.cap == LineCap::Round) cover.Circle(p[0], h);
    if (st.cap == LineCap::Projecting) {
      Point u = piece.direction * h, n{-u.y, u.x};
      cover.Add({p[0] - u - n, p[0] + u - n, p[0] + u + n, p[0] - u + n});
    }
    return;
  }
  size_t count = p.size();
  size_t segments = piece.closed ? count : count - 1;
  for (size_t i = 0; i < segments; ++i) {
    Point a = p[i], b = p[(i + 1) % count], n = Normal(a, b) * h;
    Point u = (b - a) * (h / (b - a).Length());
    bool first = !piece.closed && i == 0, last = !piece.closed && i + 1 == segments;
    Point a0 = first && st.cap == LineCap::Projecting ? a - u : a;
    Point b0 = last && st.cap == LineCap::Projecting ? b + u : b;
    cover.Add({a0 + n, a0 - n, b0 - n, b0 + n});
  }
  if (!piece.closed && st.cap == LineCap::Round) {
    cover.Circle(p.front(), h);
    cover.Circle(p.back(), h);
  }
  size_t firstJoin = piece.closed ? 0 : 1, lastJoin = piece.closed ? count : count - 1;
  for (size_t i = firstJoin; i < lastJoin; ++i) {
    Point prev = p[(i + count - 1) % count], at = p[i], next = p[(i + 1) % count];
    if (st.join == LineJoin::Round) {
      cover.Circle(at, h);
      continue;
    }
    Point n1 = Normal(prev, at), n2 = Normal(at, next);
    double cross = n1.Cross(n2);
    if (std::abs(cross) < 1e-12 && n1.Dot(n2) > 0) continue;  // straight on
    double side = cross > 0 ? -1 : 1;  // the outer side of the turn
    Point o1 = at + n1 * (h * side), o2 = at + n2 * (h * side);
    cover.Add({at, o1, o2});
    if (st.join == LineJoin::Miter) {
      double cosHalf = std::sqrt(std::max(0.0, (1 + n1.Dot(n2)) / 2));
      if (cosHalf > 1e-12 && 1 / cosHalf <= std::max(1.0, st.miterLimit)) {
        Point bisector = (n1 + n2) * (1 / (n1 + n2).Length());
        cover.Add({at, o1, at + bisector * (h * side / cosHalf), o2});
      }
    }
  }
}

void AddTree(const ClipperLib::PolyNode& node, std::vector<std::vector<Segment>>& out) {
  for (const ClipperLib::PolyNode* child : node.Childs) {
    std::vector<Segment> path;
    for (const ClipperLib::IntPoint& q : child->Contour)
      path.push_back(Segment::Corner({q.X / kScale, q.Y / kScale}));
    out.push_back(std::move(path));
    AddTree(*child, out);
  }
}

}  // namespace

std::vector<std::vector<Segment>> StrokeOutline(const std::vector<Segment>& segments, bool closed, const PathStyle& style) {
  double h = style.strokeWidth / 2;
  if (!style.Strokes() || !std::isfinite(h) || !(h > 0) || segments.size() < 2) return {};
  for (const Segment& s : segments)
    for (Point p : {s.p, s.in, s.out})
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::abs(p.x) > 1e9 || std::abs(p.y) > 1e9) return {};
  std::vector<Point> line = Flatten(segments, closed);
  if (line.size() < 2) return {};
  Cover cover;
  for (const Piece& piece : DashPieces(line, closed, style.dash, style.cap == LineCap::Butt))
    CoverPiece(cover, piece, style, h);
  ClipperLib::Clipper clipper;
  clipper.AddPaths(cover.paths(), ClipperLib::ptSubject, true);
  ClipperLib::PolyTree tree;
  clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  std::vector<std::vector<Segment>> out;
  AddTree(tree, out);
  return out;
}

}  // namespace simhost
