#include "simhost/document/path_measure.h"

#include <cmath>

namespace simhost {
namespace {

struct Cubic {
  Point p0, p1, p2, p3;
  Point At(double t) const {
    double u = 1 - t;
    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
  }
  Point Derivative(double t) const {
    double u = 1 - t;
    double a = 3 * u * u, b = 6 * u * t, c = 3 * t * t;
    return a * (p1 - p0) + b * (p2 - p1) + c * (p3 - p2);
  }
};

Cubic Piece(const std::vector<Segment>& s, size_t i) {
  const Segment& a = s[i];
  const Segment& b = s[(i + 1) % s.size()];
  return {a.p, a.out, b.in, b.p};
}

// Three-point Gauss-Legendre on [0, 1]: exact for the degree-5 integrand of the area.
constexpr double kNodes[3] = {0.11270166537925831, 0.5, 0.8872983346207417};
constexpr double kWeights[3] = {5.0 / 18, 8.0 / 18, 5.0 / 18};

double SpeedIntegral(const Cubic& c, double t0, double t1, int depth);

double Simpson(const Cubic& c, double t0, double t1) {
  auto speed = [&](double t) { return std::hypot(c.Derivative(t).x, c.Derivative(t).y); };
  double m = (t0 + t1) / 2;
  return (t1 - t0) / 6 * (speed(t0) + 4 * speed(m) + speed(t1));
}

double SpeedIntegral(const Cubic& c, double t0, double t1, int depth) {
  double m = (t0 + t1) / 2;
  double whole = Simpson(c, t0, t1), halves = Simpson(c, t0, m) + Simpson(c, m, t1);
  if (depth <= 0 || std::fabs(whole - halves) < 1e-12 * (1 + std::fabs(halves))) return halves;
  return SpeedIntegral(c, t0, m, depth - 1) + SpeedIntegral(c, m, t1, depth - 1);
}

}  // namespace

double PathArea(const std::vector<Segment>& segments, bool closed) {
  double area = 0;
  for (size_t i = 0; i < segments.size(); ++i) {
    Cubic c = Piece(segments, i);
    if (!closed && i + 1 == segments.size()) c.p1 = c.p0, c.p2 = c.p3;  // closed by a straight line
    for (int k = 0; k < 3; ++k) {
      Point p = c.At(kNodes[k]), d = c.Derivative(kNodes[k]);
      area += kWeights[k] * (p.x * d.y - p.y * d.x) / 2;
    }
  }
  return area;
}

double PathLength(const std::vector<Segment>& segments, bool closed) {
  if (segments.empty()) return 0;
  size_t pieces = closed ? segments.size() : segments.size() - 1;
  double length = 0;
  for (size_t i = 0; i < pieces; ++i) length += SpeedIntegral(Piece(segments, i), 0, 1, 24);
  return length;
}

}  // namespace simhost
