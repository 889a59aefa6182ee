#include "tools/scene/scene_expressions.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "core/errors.h"
#include "core/json/json_request.h"

namespace pexa {
namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kDivisionEpsilon = 1e-12;

double Degrees(double radians) { return radians * 180 / kPi; }
double Radians(double degrees) { return degrees * kPi / 180; }

// The op by reference: every mouse move evaluates thousands of nodes, so no copy is made.
const std::string& RequireOp(const JsonValue& e) {
  const JsonValue& op = RequireMember(e, "op");
  if (op.kind != JsonKind::kString) AsJsonString(op);  // throws "Expected string"
  return op.text;
}

double Scalar(const JsonValue& e, const char* key, const ScenePoints& points, int depth) {
  return EvaluateScalarExpression(RequireMember(e, key), points, depth + 1);
}
ScenePoint Point(const JsonValue& e, const char* key, const ScenePoints& points, int depth) {
  return EvaluatePointExpression(RequireMember(e, key), points, depth + 1);
}

double ScalarOp(const JsonValue& e, const ScenePoints& points, int depth) {
  const std::string& op = RequireOp(e);
  if (op == "distance" || op == "angle") {
    RequireOnlyKeys(e, "op|a|b");
    const ScenePoint a = Point(e, "a", points, depth);
    const ScenePoint b = Point(e, "b", points, depth);
    const ScenePoint v = b - a;
    return op == "distance" ? std::hypot(v.x, v.y) : Degrees(std::atan2(v.y, v.x));
  }
  if (op == "angleBetween") {
    RequireOnlyKeys(e, "op|a|b|vertex");
    const ScenePoint vertex = Point(e, "vertex", points, depth);
    const ScenePoint a = Point(e, "a", points, depth);
    const ScenePoint b = Point(e, "b", points, depth);
    const ScenePoint u = a - vertex;
    const ScenePoint w = b - vertex;
    // + 0.0 turns a zero product's -0 into 0, so a point at the vertex gives 0, not 180.
    return Degrees(std::atan2(u.x * w.y - u.y * w.x + 0.0, u.x * w.x + u.y * w.y + 0.0));
  }
  if (op == "x" || op == "y") {
    RequireOnlyKeys(e, "op|point");
    const ScenePoint p = Point(e, "point", points, depth);
    return op == "x" ? p.x : p.y;
  }
  if (op == "abs" || op == "sqrt" || op == "sin" || op == "cos") {
    RequireOnlyKeys(e, "op|value");
    const double value = Scalar(e, "value", points, depth);
    if (op == "abs") return std::fabs(value);
    if (op == "sqrt") {
      RequireOrThrow(value >= 0, "Negative square root");
      return std::sqrt(value);
    }
    return op == "sin" ? std::sin(Radians(value)) : std::cos(Radians(value));
  }
  // The keys and both operands come first: an unknown op is named only when they are valid.
  RequireOnlyKeys(e, "op|a|b");
  const double a = Scalar(e, "a", points, depth);
  const double b = Scalar(e, "b", points, depth);
  if (op == "add") return a + b;
  if (op == "sub") return a - b;
  if (op == "mul") return a * b;
  if (op == "div") {
    RequireOrThrow(std::fabs(b) > kDivisionEpsilon, "Division by zero");
    return a / b;
  }
  if (op == "min") return a > b ? b : a;
  if (op == "max") return b > a ? b : a;
  throw std::runtime_error("Unknown scalar op: " + op);
}
}  // namespace

double EvaluateScalarExpression(const JsonValue& e, const ScenePoints& points, int depth) {
  RequireOrThrow(depth <= kMaxExpressionDepth, "Expression depth limit");
  if (e.kind == JsonKind::kNumber) return e.number;
  return SceneCoordinates::Checked(ScalarOp(e, points, depth));
}

ScenePoint EvaluatePointExpression(const JsonValue& e, const ScenePoints& points, int depth) {
  RequireOrThrow(depth <= kMaxExpressionDepth, "Expression depth limit");
  if (e.kind == JsonKind::kArray) {
    RequireOrThrow(e.items.size() == 2, "Point requires x,y");
    const double y = EvaluateScalarExpression(e.items[1], points, depth + 1);
    const double x = EvaluateScalarExpression(e.items[0], points, depth + 1);
    return {x, y};
  }
  if (e.kind == JsonKind::kString) {
    if (e.text == "cursor") return points.cursor;
    if (points.names.count(e.text) == 0) throw std::runtime_error("Unknown point: " + e.text);
    const auto found = points.named.find(e.text);
    return found == points.named.end() ? points.cursor : found->second;
  }
  const std::string& op = RequireOp(e);
  if (op == "offset") {
    RequireOnlyKeys(e, "op|point|dx|dy");
    const double dy = Scalar(e, "dy", points, depth);
    const double dx = Scalar(e, "dx", points, depth);
    const ScenePoint p = Point(e, "point", points, depth);
    return p + ScenePoint{dx, dy};
  }
  if (op == "mix") {
    RequireOnlyKeys(e, "op|a|b|t");
    const ScenePoint a = Point(e, "a", points, depth);
    const ScenePoint b = Point(e, "b", points, depth);
    const double t = Scalar(e, "t", points, depth);
    return a + (b - a) * t;
  }
  if (op == "polar") {
    RequireOnlyKeys(e, "op|origin|radius|angle");
    const double radius = Scalar(e, "radius", points, depth);
    const double theta = Radians(Scalar(e, "angle", points, depth));
    const ScenePoint origin = Point(e, "origin", points, depth);
    return origin + ScenePoint{radius * std::cos(theta), radius * std::sin(theta)};
  }
  throw std::runtime_error("Unknown point op: " + op);
}

}  // namespace pexa
