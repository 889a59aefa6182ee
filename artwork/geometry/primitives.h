// The small shared vocabulary of plane geometry: points, vectors, boxes and scalar helpers.
// Boxes are clip::RectD read as left = smallest x, top = smallest y (MinY()), right = largest x,
// bottom = largest y (MaxY()); a box is valid when right >= left and bottom >= top.
#pragma once
#include <cstdint>

#include "artwork/clip/measures.h"
#include "artwork/clip/types.h"

namespace pexa {

// The points here are the one template clip::Point (types.h) with its operators (a - b, a + v * t,
// p / s, a.Dot(b), a.Cross(b), v.Length()); the named functions below forward to them.

// A plain point or vector in artwork coordinates; no checks on construction. It is a type of its
// own beside clip::PointD, so the library's CrossProduct, of the opposite sign, never takes it.
struct Vec2Coordinates : clip::AnyCoordinate {};
using Vec2 = clip::Point<double, Vec2Coordinates>;

Vec2 SubtractVec2(Vec2 a, Vec2 b);
Vec2 MidpointVec2(Vec2 a, Vec2 b);
double LengthSquaredVec2(Vec2 v);
// a.x*b.y - a.y*b.x, for both point types. clip::CrossProduct has the opposite sign; call these
// qualified, since argument lookup also finds that one for clip::PointD.
double CrossProduct(Vec2 a, Vec2 b);
double CrossProduct(clip::PointD a, clip::PointD b);
// Unsquared distance from p to the segment a-b; a segment of exactly zero length gives |p - a|.
double DistanceToSegmentVec2(Vec2 p, Vec2 a, Vec2 b);

// The largest coordinate magnitude a scene point holds, the same as a JSON number's limit.
inline constexpr double kMaxSceneCoordinate = 1e7;

// The range of a scene coordinate: one that is not finite or exceeds 10,000,000 in magnitude
// throws "Numeric result out of range".
struct SceneCoordinates {
  static double Checked(double v);
};
// A point of the interactive scene. Every coordinate is checked, on construction and in the
// result of every operator.
using ScenePoint = clip::Point<double, SceneCoordinates>;

ScenePoint AddScenePoints(ScenePoint a, ScenePoint b);
ScenePoint SubtractScenePoints(ScenePoint a, ScenePoint b);
ScenePoint ScaleScenePoint(ScenePoint p, double s);
double ScenePointLength(ScenePoint p);
// Moves x and y between two-double point records unchanged (a host point takes them as h, v).
template <class To, class From>
To CopyScenePoint(const From& from) {
  return To{from.x, from.y};
}

// Exact: a NaN coordinate never compares equal.
bool PointsEqual(clip::PointD a, clip::PointD b);
double PointDistance(clip::PointD a, clip::PointD b);
double PointDistanceSquared(clip::PointD a, clip::PointD b);
clip::PointD LerpPoint(clip::PointD a, clip::PointD b, double t);
// Unit vector from a towards b; (0, 0) when the points are at most 4e-6 apart.
clip::PointD UnitDirection(clip::PointD a, clip::PointD b);
// v scaled to length 1; (0, 0) for a zero vector.
clip::PointD UnitVector(clip::PointD v);
// Squared distance from p to the segment a-b; a segment shorter than 1e-12 counts as the point a.
double DistanceToSegmentSquared(clip::PointD p, clip::PointD a, clip::PointD b);

double MaxOf(double a, double b);
double MinOf(double a, double b);
// Rounds to six decimals, halves away from zero.
double RoundToMillionths(double x);

// Touching counts in all three; a NaN anywhere answers false (RectD::Intersects and Contains).
bool BoxesOverlap(const clip::RectD& a, const clip::RectD& b);
bool BoxContainsPoint(const clip::RectD& box, clip::PointD p);
bool BoxContainsBox(const clip::RectD& outer, const clip::RectD& inner);
// Whether the segment p0-p1 meets the closed box (Liang-Barsky); touching an edge or corner meets.
bool SegmentIntersectsBox(const clip::RectD& box, clip::PointD p0, clip::PointD p1);
// Grows the box by m on every side and returns a copy of it.
clip::RectD InflateBox(clip::RectD& box, double m);
clip::RectD UnionBoxes(const clip::RectD& a, const clip::RectD& b);
clip::RectD BoxFromPoints(clip::PointD p, clip::PointD q);

// Gray, four-colour process, spot and RGB are solid; pattern, gradient and none are not.
bool IsSolidColorKind(int32_t kind);

}  // namespace pexa
