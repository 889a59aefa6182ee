// Scene expressions evaluated against a fixed point set, as pure code.
#include "tools/scene/scene_expressions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "core/json/json_parser.h"

namespace pexa {
namespace {

// Parses under the default limits on bytes and values. Malformed text throws here, before any
// evaluation takes place.
JsonValue Parse(const std::string& text) { return JsonParser(text, kDefaultJsonMaxBytes, kDefaultJsonMaxValues).Parse(); }

// Cursor (50, 30); step "a" confirmed at (10, 20), step "b" not yet confirmed.
ScenePoints Points() {
  // names lists every step of the scene, named only those already confirmed. A name found only in
  // names takes the cursor's place, and one found in neither is an unknown point; that is why "b"
  // is added to names alone.
  ScenePoints points;
  points.cursor = {50, 30};
  points.named["a"] = {10, 20};
  points.names = {"a", "b"};
  return points;
}

// Returns the message of the failure, or an empty string when evaluation succeeds, so a missing
// error shows up as a mismatch with the expected text. Other exception types are not caught and
// fail the test.
std::string ScalarFailure(const std::string& text) {
  try {
    EvaluateScalarExpression(Parse(text), Points(), 0);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}
std::string PointFailure(const std::string& text) {
  try {
    EvaluatePointExpression(Parse(text), Points(), 0);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

// n "abs" operations around a number: the number sits at depth n.
std::string NestedAbs(int n) {
  // With n = 2 the result is abs(abs(-2)). The innermost number is negative so that evaluating to
  // 2 shows the operations were really applied.
  std::string text = "-2";
  for (int i = 0; i < n; ++i) text = R"({"op":"abs","value":)" + text + "}";
  return text;
}

TEST(SceneExpressionTest, ScalarValues) {
  struct Case {
    const char* expression;
    double value;
  };
  // Angles are in degrees. angleBetween is signed and turns from a to b, so swapping the arms
  // changes 90 to -90, and an arm of no length gives 0 instead of an error. In the last case the
  // midpoint of (10,20) and (50,30) is (30,25), which lies 20 and 5 from "a".
  const Case cases[] = {
      {"2.5", 2.5},
      {R"({"op":"distance","a":[0,0],"b":[3,4]})", 5},
      {R"({"op":"angle","a":[0,0],"b":[0,10]})", 90},
      {R"({"op":"angle","a":[0,0],"b":[-1,0]})", 180},
      {R"({"op":"angle","a":"a","b":"a"})", 0},
      {R"({"op":"angleBetween","vertex":[0,0],"a":[1,0],"b":[0,1]})", 90},
      {R"({"op":"angleBetween","vertex":[0,0],"a":[0,1],"b":[1,0]})", -90},
      {R"({"op":"angleBetween","vertex":[5,5],"a":[5,5],"b":[0,1]})", 0},
      {R"({"op":"x","point":"a"})", 10},
      {R"({"op":"y","point":"cursor"})", 30},
      // An unconfirmed step follows the cursor.
      {R"({"op":"x","point":"b"})", 50},
      {R"({"op":"abs","value":-3})", 3},
      {R"({"op":"sqrt","value":-0.0})", 0},
      {R"({"op":"sqrt","value":16})", 4},
      {R"({"op":"sin","value":30})", std::sin(30 * 3.141592653589793 / 180)},
      {R"({"op":"cos","value":60})", std::cos(60 * 3.141592653589793 / 180)},
      {R"({"op":"add","a":1,"b":2})", 3},
      {R"({"op":"sub","a":1,"b":2})", -1},
      {R"({"op":"mul","a":3,"b":2})", 6},
      {R"({"op":"div","a":1,"b":4})", 0.25},
      {R"({"op":"min","a":1,"b":-2})", -2},
      {R"({"op":"max","a":1,"b":-2})", 1},
      {R"({"op":"distance","a":"a","b":{"op":"mix","a":"a","b":"cursor","t":0.5}})", std::hypot(20, 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_DOUBLE_EQ(EvaluateScalarExpression(Parse(c.expression), Points(), 0), c.value);
  }
  // A number at depth 16 is the deepest that is still evaluated.
  EXPECT_EQ(EvaluateScalarExpression(Parse(NestedAbs(16)), Points(), 0), 2);
}

TEST(SceneExpressionTest, PointValues) {
  struct Case {
    const char* expression;
    double x, y;
  };
  // The factor of mix is not held between 0 and 1: t = 2 goes on past b to (20,40). An offset adds
  // to both coordinates, so (10,20) with 1 and -1 gives (11,19).
  const Case cases[] = {
      {"[1,2]", 1, 2},
      {R"("cursor")", 50, 30},
      {R"("a")", 10, 20},
      {R"("b")", 50, 30},
      {R"({"op":"offset","point":"a","dx":1,"dy":-1})", 11, 19},
      {R"({"op":"mix","a":[0,0],"b":[10,20],"t":0.5})", 5, 10},
      {R"({"op":"mix","a":[0,0],"b":[10,20],"t":2})", 20, 40},
      {R"({"op":"polar","origin":[1,1],"radius":2,"angle":0})", 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    const ScenePoint p = EvaluatePointExpression(Parse(c.expression), Points(), 0);
    EXPECT_DOUBLE_EQ(p.x, c.x);
    EXPECT_DOUBLE_EQ(p.y, c.y);
  }
  const ScenePoint polar =
      EvaluatePointExpression(Parse(R"({"op":"polar","origin":[0,0],"radius":2,"angle":90})"), Points(), 0);
  // The cosine of 90 degrees is not exactly 0 in floating point, as the angle in radians is
  // rounded, so x is compared with a tolerance.
  EXPECT_NEAR(polar.x, 0, 1e-15);
  EXPECT_DOUBLE_EQ(polar.y, 2);
}

TEST(SceneExpressionTest, FailuresNameTheirCause) {
  struct Case {
    const char* expression;
    bool asPoint;
    const char* failure;
  };
  // A divisor of 1e-12 in size already counts as zero, while 2e-12 divides and then fails on range
  // with 5e11. Range is checked on the result: 9999999 + 2 = 10000001 is refused. With an unknown
  // op, a scalar reports missing or extra fields first, whereas a point names the op at once. When
  // several parts are wrong, the one evaluated first gives the message, so changing the order of
  // evaluation changes these texts.
  const Case cases[] = {
      {R"({"op":"div","a":1,"b":1e-12})", false, "Division by zero"},
      {R"({"op":"div","a":1,"b":-1e-12})", false, "Division by zero"},
      {R"({"op":"div","a":1,"b":2e-12})", false, "Numeric result out of range"},
      {R"({"op":"sqrt","value":-1e-9})", false, "Negative square root"},
      {R"({"op":"distance","a":[-6000000,0],"b":[6000000,0]})", false, "Numeric result out of range"},
      {R"({"op":"mul","a":10000,"b":10000})", false, "Numeric result out of range"},
      {R"({"op":"offset","point":[9999999,0],"dx":2,"dy":0})", true, "Numeric result out of range"},
      {"[1,2,3]", true, "Point requires x,y"},
      {"[1]", true, "Point requires x,y"},
      {R"("Cursor")", true, "Unknown point: Cursor"},
      {R"({"op":"pow","b":1})", false, "Missing field: a"},
      {R"({"op":"pow","a":1,"b":1})", false, "Unknown scalar op: pow"},
      {R"({"op":"pow","b":1})", true, "Unknown point op: pow"},
      {R"({"op":"pow","a":1,"b":1,"c":1})", false, "Unknown field: c"},
      {R"({"op":"pow","a":1,"b":1,"c":1})", true, "Unknown point op: pow"},
      {"3", true, "Missing field: op"},
      {R"("a")", false, "Missing field: op"},
      {R"({"op":7})", false, "Expected string"},
      {R"({"op":"x","point":"a","extra":1})", false, "Unknown field: extra"},
      // A key another op takes is unknown here; the smallest unknown key is named.
      {R"({"op":"x","point":"a","a":1})", false, "Unknown field: a"},
      {R"({"op":"abs","value":1,"zz":1,"b":2})", false, "Unknown field: b"},
      {R"({"op":"offset","point":"a","dx":1,"dy":1,"t":0})", true, "Unknown field: t"},
      {R"({"op":"mix","a":"a","b":"a"})", true, "Missing field: t"},
      {R"({"op":"polar","origin":"a","radius":1})", true, "Missing field: angle"},
      {R"({"op":"angleBetween","a":"a","b":"a"})", false, "Missing field: vertex"},
      {R"({"op":"distance","a":[0,0]})", false, "Missing field: b"},
      // The second element of a point is evaluated first.
      {R"([{"op":"sqrt","value":-1},{"op":"div","a":1,"b":0}])", true, "Division by zero"},
      // offset evaluates dy, then dx, then the point.
      {R"({"op":"offset","point":"Q","dx":{"op":"sqrt","value":-1},"dy":1})", true, "Negative square root"},
      {R"({"op":"polar","origin":"Q","radius":1,"angle":[1,2]})", true, "Missing field: op"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    // Compares the whole message, so the field, point or op named in it is part of what is tested.
    EXPECT_EQ(c.asPoint ? PointFailure(c.expression) : ScalarFailure(c.expression), c.failure);
  }
  // One level more than the deepest nesting that still works.
  EXPECT_EQ(ScalarFailure(NestedAbs(17)), "Expression depth limit");
  // The offset itself uses a level, so 16 operations within dx put the number at depth 17. Depth
  // is counted through points and scalars together and does not start again at an operand.
  EXPECT_EQ(PointFailure(R"({"op":"offset","point":"a","dx":)" + NestedAbs(16) + R"(,"dy":0})"),
            "Expression depth limit");
}

}  // namespace
}  // namespace pexa
