/*
 * Turns SVG path data into subpaths of cubic segments, and number lists into vectors of doubles. A
 * cursor hands out numbers, flags and command letters; the path parser dispatches on the current
 * command and appends to the last subpath, while arcs are first converted to cubic pieces. A
 * curve's first handle is stored on the segment already at the end of the path and its second on
 * the new one, so drawing needs an existing moveto. Input that cannot be read ends parsing, and
 * what was complete before it is kept.
 */
#include "simhost/io/svg_path_data.h"

#include <charconv>
#include <algorithm>
#include <cmath>

namespace simhost {

namespace {

// Holds a view, not a copy, so the text must outlive the scanner. A failed read may skip
// separators but leaves the token in place, which lets the caller try another kind of token.
class Scanner {
 public:
  explicit Scanner(std::string_view s) : s_(s) {}
  void SkipSeparators() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == ',' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r'))
      ++i_;
  }
  bool AtEnd() {
    SkipSeparators();
    return i_ >= s_.size();
  }
  bool AtNumber() {
    SkipSeparators();
    if (i_ >= s_.size()) return false;
    char c = s_[i_];
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
  }
  // The plus sign is skipped by hand because from_chars rejects it. Reading stops where the number
  // ends, so "1-2" yields 1 and -2, and "1.5.5" yields 1.5 and .5. "-inf" gets past AtNumber and
  // is refused by the finite test.
  bool Number(double* out) {
    if (!AtNumber()) return false;
    const char* begin = s_.data() + i_;
    const char* end = s_.data() + s_.size();
    if (*begin == '+') ++begin;
    auto [p, ec] = std::from_chars(begin, end, *out);
    if (ec != std::errc() || !std::isfinite(*out)) return false;
    i_ = static_cast<size_t>(p - s_.data());
    return true;
  }
  // An arc flag: a single 0 or 1, which may stand right before the next number.
  bool Flag(bool* out) {
    SkipSeparators();
    if (i_ >= s_.size() || (s_[i_] != '0' && s_[i_] != '1')) return false;
    *out = s_[i_++] == '1';
    return true;
  }
  bool Command(char* out) {
    SkipSeparators();
    if (i_ >= s_.size()) return false;
    char c = s_[i_];
    if (std::string_view("MmLlHhVvCcSsQqTtAaZz").find(c) == std::string_view::npos) return false;
    *out = c;
    ++i_;
    return true;
  }

 private:
  std::string_view s_;
  size_t i_ = 0;
};

Point Lerp(Point a, Point b, double t) { return a + (b - a) * t; }

// A straight piece from the path's last anchor to `to`, as an arc too flat to bend draws.
void AddLine(std::vector<Segment>& path, Point from, Point to) {
  // Handles at the thirds keep the cubic straight: from (0,0) to (9,0) they are (3,0) and (6,0).
  // The path must not be empty and must end at `from`.
  path.back().out = Lerp(from, to, 1.0 / 3);
  path.push_back({to, Lerp(from, to, 2.0 / 3), to, true});
}

bool Finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The arc from `from` to `to` as cubic pieces (the SVG endpoint form, F.6 of SVG 1.1). Radii
// whose squares overflow, or any other number that does not stay finite, draw the chord.
void AddArc(std::vector<Segment>& path, Point from, double rx, double ry, double angle, bool large, bool sweep, Point to) {
  if (from == to) return;
  rx = std::abs(rx);
  ry = std::abs(ry);
  if (rx == 0 || ry == 0 || !std::isfinite(angle)) return AddLine(path, from, to);
  double phi = std::fmod(angle, 360.0) * M_PI / 180, cp = std::cos(phi), sp = std::sin(phi);
  const Point half = (from - to) / 2;
  double dx = half.x, dy = half.y;
  // Half the chord, turned into the ellipse's own axes; the centre is found in this frame and
  // turned back afterwards.
  double x1 = cp * dx + sp * dy, y1 = -sp * dx + cp * dy;
  // Work in radii scaled to the chord, so that their squares cannot overflow.
  double unit = std::max(std::abs(x1), std::abs(y1));
  if (!(unit > 0) || !std::isfinite(unit)) return AddLine(path, from, to);
  double sx = rx / unit, sy = ry / unit, ux = x1 / unit, uy = y1 / unit;
  if (!std::isfinite(sx) || !std::isfinite(sy) || sx > 1e150 || sy > 1e150) return AddLine(path, from, to);
  double lambda = ux * ux / (sx * sx) + uy * uy / (sy * sy);
  if (!std::isfinite(lambda)) return AddLine(path, from, to);  // radii far too small for the chord
  // Radii too short to span the chord grow until they just do. A chord of 4 with both radii 1
  // gives unit 2, sx = sy = 0.5 and lambda 4, so both radii become 2 and the arc is a half circle.
  if (lambda > 1) {
    sx *= std::sqrt(lambda);
    sy *= std::sqrt(lambda);
  }
  double num = sx * sx * sy * sy - sx * sx * uy * uy - sy * sy * ux * ux;
  double den = sx * sx * uy * uy + sy * sy * ux * ux;
  // Two ellipses fit the endpoints; the sign picks the centre that matches both flags. Rounding
  // can push num just below zero when the radii barely reach, hence the clamp before the root.
  double k = den > 0 ? std::sqrt(std::max(0.0, num / den)) * (large == sweep ? -1 : 1) : 0;
  double ucx = k * sx * uy / sy, ucy = -k * sy * ux / sx;
  rx = sx * unit;
  ry = sy * unit;
  double cx1 = ucx * unit, cy1 = ucy * unit;
  double cx = cp * cx1 - sp * cy1 + (from.x + to.x) / 2, cy = sp * cx1 + cp * cy1 + (from.y + to.y) / 2;
  auto angleOf = [](double ax, double ay, double bx, double by) {
    return std::atan2(ax * by - ay * bx, ax * bx + ay * by);
  };
  double t1 = angleOf(1, 0, (ux - ucx) / sx, (uy - ucy) / sy);
  double dt = angleOf((ux - ucx) / sx, (uy - ucy) / sy, (-ux - ucx) / sx, (-uy - ucy) / sy);
  // The angle from atan2 lies within half a turn, so it is moved by a full turn when its sign
  // disagrees with the sweep: -90 degrees with sweep set becomes 270, drawn as three pieces.
  if (!sweep && dt > 0) dt -= 2 * M_PI;
  if (sweep && dt < 0) dt += 2 * M_PI;
  // Products of very large radii can still overflow above; the result shows up here as a centre or
  // angle that is not finite.
  if (!std::isfinite(dt) || !std::isfinite(t1) || !std::isfinite(cx) || !std::isfinite(cy) || dt == 0)
    return AddLine(path, from, to);
  // At most four quarter turns.
  double quarters = std::ceil(std::abs(dt) / (M_PI / 2) - 1e-9);
  int n = static_cast<int>(std::clamp(quarters, 1.0, 4.0));
  // Handle length as a fraction of the tangent, about 0.5523 for a quarter turn. A negative step
  // makes h negative too, so the same formulas serve both directions.
  double step = dt / n, h = 4.0 / 3 * std::tan(step / 4);
  auto at = [&](double t) {
    return Point{cx + rx * std::cos(t) * cp - ry * std::sin(t) * sp, cy + rx * std::cos(t) * sp + ry * std::sin(t) * cp};
  };
  auto tangent = [&](double t) {
    return Point{-rx * std::sin(t) * cp - ry * std::cos(t) * sp, -rx * std::sin(t) * sp + ry * std::cos(t) * cp};
  };
  // Pieces are collected apart from the path, so falling back to a line after a bad value leaves
  // no partial arc behind.
  std::vector<Segment> pieces;
  Point firstOut;
  for (int i = 0; i < n; ++i) {
    double a = t1 + step * i, b = a + step;
    // The last piece ends at `to` itself rather than a computed point, so no rounding gap remains
    // and the exact comparison on closing can succeed.
    Point pa = at(a), pb = i + 1 == n ? to : at(b), ta = tangent(a), tb = tangent(b);
    Point out = {pa.x + h * ta.x, pa.y + h * ta.y};
    if (i == 0) firstOut = out;
    else pieces.back().out = out;
    pieces.push_back({pb, {pb.x - h * tb.x, pb.y - h * tb.y}, pb, false});
  }
  for (const Segment& s : pieces)
    if (!Finite(s.p) || !Finite(s.in) || !Finite(s.out) || !Finite(firstOut)) return AddLine(path, from, to);
  path.back().out = firstOut;
  path.insert(path.end(), pieces.begin(), pieces.end());
}

}  // namespace

// Stops at the first thing that is not a finite number: "10, 20 x 30" gives 10 and 20.
std::vector<double> ParseSvgNumbers(std::string_view text) {
  Scanner s(text);
  std::vector<double> out;
  double v;
  while (s.Number(&v)) out.push_back(v);
  return out;
}

// A command that fails adds nothing, but its earlier repeats stay: "M0 0 L10 0 20" keeps the line
// to (10,0) and drops the lone 20.
std::vector<SvgSubpath> ParseSvgPathData(std::string_view d) {
  std::vector<SvgSubpath> out;
  Scanner s(d);
  Point current, start, lastControl;
  char previous = 0;
  char command = 0;
  auto path = [&]() -> std::vector<Segment>& { return out.back().segments; };
  while (!s.AtEnd()) {
    char c;
    if (s.Command(&c)) {
      command = c;
    } else if (!(command != 0 && command != 'Z' && command != 'z' && s.AtNumber())) {
      break;  // neither a command nor the numbers of a repeated one
    }
    bool relative = command >= 'a';
    char upper = static_cast<char>(relative ? command - 32 : command);
    // Fixed for the whole command, so all three points of a relative curve are measured from where
    // it starts, not from one another.
    Point base = relative ? current : Point{0, 0};
    auto point = [&](Point* p) {
      double x, y;
      if (!s.Number(&x) || !s.Number(&y)) return false;
      *p = {base.x + x, base.y + y};
      return Finite(*p);  // relative steps may add up past the largest number
    };
    bool ok = true;
    switch (upper) {
      case 'M': {
        Point p;
        if (!(ok = point(&p))) break;
        out.push_back({{Segment::Corner(p)}, false});
        current = start = p;
        // `relative` was taken from the letter as written, so "m5 5 10 0" draws on to (15,5).
        command = relative ? 'l' : 'L';  // further pairs are lines
        break;
      }
      case 'Z':
        if (!out.empty()) {
          out.back().closed = true;
          // A closing line back to the start is the closing segment itself.
          auto& segs = path();
          // Dropping the duplicate end point must not lose its incoming handle, which shapes a
          // closing curve, so the first segment takes it over.
          if (segs.size() > 1 && segs.back().p == segs.front().p) {
            segs.front().in = segs.back().in;
            segs.pop_back();
          }
          current = start;
          // Drawing on after Z starts a new subpath at the same point.
          out.push_back({{Segment::Corner(start)}, false});
        }
        break;
      case 'L': case 'H': case 'V': {
        Point p = current;
        double v;
        if (upper == 'L') ok = point(&p);
        else if ((ok = s.Number(&v))) (upper == 'H' ? p.x : p.y) = v + (relative ? (upper == 'H' ? current.x : current.y) : 0);
        ok = ok && Finite(p);
        // Drawing before the first moveto is read and ignored, leaving the current point unmoved;
        // path() must not be called while there is no subpath.
        if (!ok || out.empty()) break;
        path().push_back(Segment::Corner(p));
        current = p;
        break;
      }
      case 'C': case 'S': {
        Point c1, c2, p;
        if (upper == 'C') ok = point(&c1) && point(&c2) && point(&p);
        else {
          // The control point is mirrored only after another cubic: with the current point at
          // (10,0) and the last control at (8,3), c1 is (12,-3). Otherwise it is the current
          // point.
          bool smooth = previous == 'C' || previous == 'S';
          c1 = smooth ? Point{2 * current.x - lastControl.x, 2 * current.y - lastControl.y} : current;
          ok = point(&c2) && point(&p);
        }
        // Mirroring can overflow even when both points are finite.
        ok = ok && Finite(c1);
        if (!ok || out.empty()) break;
        path().back().out = c1;
        path().push_back({p, c2, p, false});
        lastControl = c2;
        current = p;
        break;
      }
      case 'Q': case 'T': {
        Point q, p;
        if (upper == 'Q') ok = point(&q) && point(&p);
        else {
          bool smooth = previous == 'Q' || previous == 'T';
          q = smooth ? Point{2 * current.x - lastControl.x, 2 * current.y - lastControl.y} : current;
          ok = point(&p);
        }
        ok = ok && Finite(q);
        if (!ok || out.empty()) break;
        // A quadratic becomes an exact cubic with handles two thirds of the way to its control:
        // (0,0), (3,6), (6,0) gives handles (2,4) and (4,4). lastControl keeps the quadratic
        // point, since that is what a following T mirrors.
        path().back().out = Lerp(current, q, 2.0 / 3);
        path().push_back({p, Lerp(p, q, 2.0 / 3), p, false});
        lastControl = q;
        current = p;
        break;
      }
      case 'A': {
        double rx, ry, angle;
        bool large, sweep;
        Point p;
        ok = s.Number(&rx) && s.Number(&ry) && s.Number(&angle) && s.Flag(&large) && s.Flag(&sweep) && point(&p);
        if (!ok || out.empty()) break;
        AddArc(path(), current, rx, ry, angle, large, sweep, p);
        current = p;
        break;
      }
      default:
        ok = false;
    }
    if (!ok) break;
    // Stores the letter that was executed, because a moveto has already changed `command` to a
    // line.
    previous = upper;
  }
  // Subpaths of a lone moveto draw nothing.
  std::erase_if(out, [](const SvgSubpath& p) { return p.segments.size() < 2 && !p.closed; });
  std::erase_if(out, [](const SvgSubpath& p) { return p.segments.empty(); });
  return out;
}

}  // namespace simhost
