#include "tools/scene/scene_expressions.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "core/json/json_request.h"

namespace pexa {
namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kDivisionEpsilon = 1e-12;
// Checks on the build's path throw through `if (...) RequireOrThrow(false, ...)`, so that the
// message string is made only when it is thrown.

// A literal's bytes compared at a size known when compiling, so that no library call is made.
template <size_t N>
bool Is(std::string_view text, const char (&literal)[N]) {
  return text.size() == N - 1 && std::memcmp(text.data(), literal, N - 1) == 0;
}

double Degrees(double radians) { return radians * 180 / kPi; }
double Radians(double degrees) { return degrees * kPi / 180; }

// Every mouse move evaluates thousands of nodes, so a node's members are read in one pass over
// them into slots by key, instead of a search by name per operand and per allowed-key check.
enum Key : unsigned { kOp, kA, kB, kT, kDx, kDy, kPoint, kValue, kVertex, kOrigin, kRadius, kAngle, kKeyCount };
constexpr const char* kKeyNames[kKeyCount] = {"op",     "a",      "b",      "t",      "dx",     "dy",
                                              "point",  "value",  "vertex", "origin", "radius", "angle"};
constexpr unsigned kUnknownKey = kKeyCount;

unsigned KeyOf(std::string_view k) {
  switch (k.size()) {
    case 1:
      return k[0] == 'a' ? kA : k[0] == 'b' ? kB : k[0] == 't' ? kT : kUnknownKey;
    case 2:
      return Is(k, "op") ? kOp : Is(k, "dx") ? kDx : Is(k, "dy") ? kDy : kUnknownKey;
    case 5:
      return Is(k, "point") ? kPoint : Is(k, "value") ? kValue : Is(k, "angle") ? kAngle : kUnknownKey;
    case 6:
      return Is(k, "vertex") ? kVertex : Is(k, "origin") ? kOrigin : Is(k, "radius") ? kRadius : kUnknownKey;
    default:
      return kUnknownKey;
  }
}

constexpr unsigned Bit(Key k) { return 1u << k; }

// An expression object's members by key; a value that is no object has none.
struct Node {
  const JsonValue& json;
  const JsonValue* slots[kKeyCount] = {};
  unsigned present = 0;
  bool unknown = false;

  explicit Node(const JsonValue& e) : json(e) {
    if (e.kind != JsonKind::kObject) return;
    for (const auto& [key, value] : e.members) {
      const unsigned k = KeyOf(key);
      if (k == kUnknownKey) {
        unknown = true;
      } else {
        slots[k] = &value;
        present |= 1u << k;
      }
    }
  }

  // The op without a copy; views compare their sizes before their bytes.
  std::string_view Op() const {
    if (slots[kOp] == nullptr) RequireOrThrow(false, "Missing field: op");
    if (slots[kOp]->kind != JsonKind::kString) AsJsonString(*slots[kOp]);  // throws "Expected string"
    return slots[kOp]->text;
  }
  // Only the keys of `allowed` (a mask, and the same names '|'-separated for the failure text).
  void RequireOnly(unsigned allowed, std::string_view names) const {
    if (unknown || (present & ~allowed) != 0) RequireOnlyKeys(json, names);  // throws "Unknown field: ..."
  }
  const JsonValue& Member(Key k) const {
    if (slots[k] == nullptr) RequireOrThrow(false, std::string("Missing field: ") + kKeyNames[k]);
    return *slots[k];
  }
  double Scalar(Key k, const ScenePoints& points, int depth) const {
    return EvaluateScalarExpression(Member(k), points, depth + 1);
  }
  ScenePoint Point(Key k, const ScenePoints& points, int depth) const {
    return EvaluatePointExpression(Member(k), points, depth + 1);
  }
};

double ScalarOp(const JsonValue& e, const ScenePoints& points, int depth) {
  const Node n(e);
  const std::string_view op = n.Op();
  if (Is(op, "distance") || Is(op, "angle")) {
    n.RequireOnly(Bit(kOp) | Bit(kA) | Bit(kB), "op|a|b");
    const ScenePoint a = n.Point(kA, points, depth);
    const ScenePoint b = n.Point(kB, points, depth);
    const ScenePoint v = b - a;
    return Is(op, "distance") ? std::hypot(v.x, v.y) : Degrees(std::atan2(v.y, v.x));
  }
  if (Is(op, "angleBetween")) {
    n.RequireOnly(Bit(kOp) | Bit(kA) | Bit(kB) | Bit(kVertex), "op|a|b|vertex");
    const ScenePoint vertex = n.Point(kVertex, points, depth);
    const ScenePoint a = n.Point(kA, points, depth);
    const ScenePoint b = n.Point(kB, points, depth);
    const ScenePoint u = a - vertex;
    const ScenePoint w = b - vertex;
    // + 0.0 turns a zero product's -0 into 0, so a point at the vertex gives 0, not 180.
    return Degrees(std::atan2(u.x * w.y - u.y * w.x + 0.0, u.x * w.x + u.y * w.y + 0.0));
  }
  if (Is(op, "x") || Is(op, "y")) {
    n.RequireOnly(Bit(kOp) | Bit(kPoint), "op|point");
    const ScenePoint p = n.Point(kPoint, points, depth);
    return Is(op, "x") ? p.x : p.y;
  }
  if (Is(op, "abs") || Is(op, "sqrt") || Is(op, "sin") || Is(op, "cos")) {
    n.RequireOnly(Bit(kOp) | Bit(kValue), "op|value");
    const double value = n.Scalar(kValue, points, depth);
    if (Is(op, "abs")) return std::fabs(value);
    if (Is(op, "sqrt")) {
      if (!(value >= 0)) RequireOrThrow(false, "Negative square root");
      return std::sqrt(value);
    }
    return Is(op, "sin") ? std::sin(Radians(value)) : std::cos(Radians(value));
  }
  // The keys and both operands come first: an unknown op is named only when they are valid.
  n.RequireOnly(Bit(kOp) | Bit(kA) | Bit(kB), "op|a|b");
  const double a = n.Scalar(kA, points, depth);
  const double b = n.Scalar(kB, points, depth);
  if (Is(op, "add")) return a + b;
  if (Is(op, "sub")) return a - b;
  if (Is(op, "mul")) return a * b;
  if (Is(op, "div")) {
    if (!(std::fabs(b) > kDivisionEpsilon)) RequireOrThrow(false, "Division by zero");
    return a / b;
  }
  if (Is(op, "min")) return a > b ? b : a;
  if (Is(op, "max")) return b > a ? b : a;
  throw std::runtime_error("Unknown scalar op: " + std::string(op));
}

void RequireDepth(int depth) {
  if (depth > kMaxExpressionDepth) RequireOrThrow(false, "Expression depth limit");
}
}  // namespace

double EvaluateScalarExpression(const JsonValue& e, const ScenePoints& points, int depth) {
  RequireDepth(depth);
  if (e.kind == JsonKind::kNumber) return e.number;
  return SceneCoordinates::Checked(ScalarOp(e, points, depth));
}

ScenePoint EvaluatePointExpression(const JsonValue& e, const ScenePoints& points, int depth) {
  RequireDepth(depth);
  if (e.kind == JsonKind::kArray) {
    if (e.items.size() != 2) RequireOrThrow(false, "Point requires x,y");
    const double y = EvaluateScalarExpression(e.items[1], points, depth + 1);
    const double x = EvaluateScalarExpression(e.items[0], points, depth + 1);
    return {x, y};
  }
  if (e.kind == JsonKind::kString) {
    if (Is(e.text, "cursor")) return points.cursor;
    if (points.names.count(e.text) == 0) throw std::runtime_error("Unknown point: " + e.text);
    const auto found = points.named.find(e.text);
    return found == points.named.end() ? points.cursor : found->second;
  }
  const Node n(e);
  const std::string_view op = n.Op();
  if (Is(op, "offset")) {
    n.RequireOnly(Bit(kOp) | Bit(kPoint) | Bit(kDx) | Bit(kDy), "op|point|dx|dy");
    const double dy = n.Scalar(kDy, points, depth);
    const double dx = n.Scalar(kDx, points, depth);
    const ScenePoint p = n.Point(kPoint, points, depth);
    return p + ScenePoint{dx, dy};
  }
  if (Is(op, "mix")) {
    n.RequireOnly(Bit(kOp) | Bit(kA) | Bit(kB) | Bit(kT), "op|a|b|t");
    const ScenePoint a = n.Point(kA, points, depth);
    const ScenePoint b = n.Point(kB, points, depth);
    const double t = n.Scalar(kT, points, depth);
    return a + (b - a) * t;
  }
  if (Is(op, "polar")) {
    n.RequireOnly(Bit(kOp) | Bit(kOrigin) | Bit(kRadius) | Bit(kAngle), "op|origin|radius|angle");
    const double radius = n.Scalar(kRadius, points, depth);
    const double theta = Radians(n.Scalar(kAngle, points, depth));
    const ScenePoint origin = n.Point(kOrigin, points, depth);
    return origin + ScenePoint{radius * std::cos(theta), radius * std::sin(theta)};
  }
  throw std::runtime_error("Unknown point op: " + std::string(op));
}

}  // namespace pexa
