// The expressions of a scene's items: numbers and points written in JSON, evaluated against the
// points the user has clicked so far and the live cursor. Stateless; each failure throws its text.
#pragma once
#include <map>
#include <set>
#include <string>

#include "artwork/geometry/primitives.h"
#include "core/json/json_value.h"

namespace pexa {

// The points an expression may reference: the effective cursor, the confirmed points by step key,
// and every step key of the scene (a reference must be "cursor" or one of these).
struct ScenePoints {
  ScenePoint cursor;
  std::map<std::string, ScenePoint> named;
  std::set<std::string> names;
};

// The deepest nesting evaluated: the top level is depth 0.
inline constexpr int kMaxExpressionDepth = 16;

// Callers pass depth 0; every nested expression is evaluated one deeper.
double EvaluateScalarExpression(const JsonValue& expression, const ScenePoints& points, int depth);
ScenePoint EvaluatePointExpression(const JsonValue& expression, const ScenePoints& points, int depth);

}  // namespace pexa
