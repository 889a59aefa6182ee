// The small shared vocabulary of plane geometry: points, vectors and scalar helpers.
#pragma once
#include <cstdint>

namespace pexa {

// A plain point or vector in artwork coordinates; no checks on construction.
struct Vec2 {
  double x = 0;
  double y = 0;
};

Vec2 SubtractVec2(Vec2 a, Vec2 b);
Vec2 MidpointVec2(Vec2 a, Vec2 b);
double LengthSquaredVec2(Vec2 v);
// a.x*b.y - a.y*b.x. The clipping library's CrossProduct has the opposite sign.
double CrossProduct(Vec2 a, Vec2 b);
// Unsquared distance from p to the segment a-b; a segment of exactly zero length gives |p - a|.
double DistanceToSegmentVec2(Vec2 p, Vec2 a, Vec2 b);

double MaxOf(double a, double b);
double MinOf(double a, double b);
// Rounds to six decimals, halves away from zero.
double RoundToMillionths(double x);

// Gray, four-colour process, spot and RGB are solid; pattern, gradient and none are not.
bool IsSolidColorKind(int32_t kind);

}  // namespace pexa
