// Scene items built from their JSON for one point set and step, as pure code.
#include "tools/scene/scene_items.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/json/json_parser.h"
#include "core/json/json_writer.h"

namespace pexa {
namespace {

// Builds scene items from small JSON snippets and compares the result, or the exact failure text,
// with what is expected. The helpers form one chain: a JSON string is wrapped as a scene
// definition, built against a fixed set of points for a given step, and handed back as items or as
// the message of the exception. Further helpers generate the long inputs needed to reach the
// limits on depth, item count and segments. The tests then cover the rule texts, arc and path
// geometry, text formatting, style inheritance, visibility by step, the serialized form, and which
// items count as committable. No state is shared between tests, since the points and the
// definition are made anew for every build.
JsonValue Parse(const std::string& text) { return JsonParser(text, kDefaultJsonMaxBytes, kDefaultJsonMaxValues).Parse(); }

// The fixed points that the expected numbers rely on: "cursor" resolves to (50,30) and "a" to
// (10,20). "b" is listed as a name but has no position, while "Q", used in the failure cases, is
// not listed at all.
ScenePoints Points() {
  ScenePoints points;
  points.cursor = {50, 30};
  points.named["a"] = {10, 20};
  points.names = {"a", "b"};
  return points;
}

// The argument is the bare JSON array of items; it becomes the single field "items" of the source
// object.
SceneDefinition Definition(const std::string& items) {
  SceneDefinition definition;
  definition.source = Parse(R"({"items":)" + items + "}");
  return definition;
}

// Step 0 without validation is the default, so an item with a later "fromStep" comes back hidden
// unless a test asks otherwise.
std::vector<SceneItem> Build(const std::string& items, int step = 0, bool validation = false) {
  return BuildSceneItems(Definition(items), Points(), step, validation);
}

// Turns a build into a comparable string: the exception's text, or "" when the build succeeds. An
// exception that is not a std::runtime_error passes through and fails the test.
std::string Failure(const std::string& items) {
  try {
    Build(items);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

// A valid line from the origin to the named point "a". It adds two segments to a scene, which
// matters for the segment limit.
std::string Line(const std::string& id) { return R"({"id":")" + id + R"(","type":"line","from":[0,0],"to":"a"})"; }

// A path of n corner segments along the x axis.
std::string PathOf(const std::string& id, int n) {
  // For n = 2 the segments are {"point":[0,0]} and {"point":[1,0]}. The comma goes before every
  // segment but the first, so no trailing comma makes the JSON invalid.
  std::string text = R"({"id":")";
  text.append(id).append(R"(","type":"path","segments":[)");
  for (int i = 0; i < n; ++i) text.append(i ? "," : "").append(R"({"point":[)").append(std::to_string(i)).append(",0]}");
  return text.append("]}");
}

// A group chain whose innermost line sits at depth `depth`.
std::string NestedGroups(int depth) {
  // Wraps from the inside out: the leaf goes into g0, g0 into g1 and so on, which keeps the ids
  // distinct. Depth 8 gives g7 as the outermost group.
  std::string text = Line("leaf");
  for (int i = 0; i < depth; ++i) text = R"({"id":"g)" + std::to_string(i) + R"(","type":"group","items":[)" + text + "]}";
  return text;
}

// `each` is an object left open inside its id string, so "id" has to be its last field; the loop
// adds the number and closes both. With count 2 and an id starting "t" the ids end as t0 and t1.
// An empty `first` suppresses the comma before the first generated item.
std::string Items(const std::string& first, int count, const std::string& each) {
  std::string text = "[";
  text.append(first);
  for (int i = 0; i < count; ++i) text.append(first.empty() && i == 0 ? "" : ",").append(each).append(std::to_string(i)).append("\"}");
  return text.append("]");
}

// One table for accepted and refused scenes, where an empty failure text means that the build must
// succeed. Limits are tested in pairs, the last value that fits and the first that does not: group
// depth 8 and 9, 128 and 129 items, 256 and 257 path segments.
TEST(SceneItemsTest, RuleTextsOfOneBuild) {
  // Eight paths of 256 segments make 2048, which still builds; the extra line's two segments bring
  // it to 2050 and past the limit. The array stays unclosed here so that a case can either end it
  // or append to it.
  std::string eightPaths = "[";
  for (const char* id : {"p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7"}) {
    // The text is longer than one character as soon as a path follows the opening bracket, so the
    // first path gets no comma.
    if (eightPaths.size() > 1) eightPaths.append(",");
    eightPaths.append(PathOf(id, 256));
  }
  struct Case {
    std::string items;
    const char* failure;
  };
  // The ids are checked across the whole scene: the second "x" sits inside a group and still
  // collides with the one at the top level. Order matters in the "fromStep" 3, "throughStep" 2
  // case, where both are whole numbers but the range is reversed. Colours need the # and six hex
  // digits: lower case passes, "NONE" does not match the keyword "none", and "#GG0000" has the
  // right shape but gets a message of its own.
  const Case cases[] = {
      {"[" + NestedGroups(8) + "]", ""},
      {"[" + NestedGroups(9) + "]", "Scene item/depth limit"},
      {Items("", 128, R"({"type":"text","at":[0,0],"text":"x","id":"t)"), ""},
      {Items("", 129, R"({"type":"text","at":[0,0],"text":"x","id":"t)"), "Scene item/depth limit"},
      {"[" + Line("x") + R"(,{"id":"g","type":"group","items":[)" + Line("x") + "]}]", "Duplicate/invalid item ID"},
      {R"([{"id":"","type":"line","from":[0,0],"to":[1,1]}])", "Duplicate/invalid item ID"},
      {R"([{"id":"g","type":"group","items":[]}])", "Group items required"},
      {R"([{"id":"q","type":"circle"}])", "Unknown item type: circle"},
      {R"([{"id":"l","type":"line","from":[0,0],"to":[1,1],"at":[0,0]}])", "Unknown field: at"},
      {R"([{"id":"l","type":"line","from":[0,0],"to":[1,1],"fromStep":3,"throughStep":2}])", "Integer out of range"},
      {R"([{"id":"l","type":"line","from":[0,0],"to":[1,1],"fromStep":1.5}])", "Integer out of range"},
      {"[" + PathOf("p", 1) + "]", "Path requires 2..256 segments"},
      {"[" + PathOf("p", 2) + "]", ""},
      {"[" + PathOf("p", 256) + "]", ""},
      {"[" + PathOf("p", 257) + "]", "Path requires 2..256 segments"},
      {R"([{"id":"p","type":"path","segments":[{"point":[0,0]},[1,0]]}])", "Expected object"},
      {R"([{"id":"p","type":"path","segments":[{"point":[0,0]},{"in":[1,0]}]}])", "Missing field: point"},
      {R"([{"id":"p","type":"path","segments":[{"point":[0,0]},{"point":[1,0],"out":[0,0],"handle":1}]}])",
       "Unknown field: handle"},
      {R"([{"id":"p","type":"path","segments":[{"point":[0,0]},{"point":[1,0],"in":"Q"}]}])", "Unknown point: Q"},
      {eightPaths + "]", ""},
      {eightPaths + "," + Line("extra") + "]", "Scene segment limit"},
      {R"([{"id":"a","type":"arc","center":[0,0],"radius":-1,"startAngle":0,"sweep":90}])", "Invalid arc radius/sweep"},
      {R"([{"id":"a","type":"arc","center":[0,0],"radius":1,"startAngle":0,"sweep":361}])", "Invalid arc radius/sweep"},
      {R"([{"id":"t","type":"text","at":[0,0],"text":""}])", "Text must be a nonempty single line (max 1024 UTF-8 bytes)"},
      {R"([{"id":"t","type":"text","at":[0,0],"text":"a\tb"}])", "Text must be a nonempty single line (max 1024 UTF-8 bytes)"},
      {R"([{"id":"t","type":"text","at":[0,0],"text":"a\nb"}])", "Text must be a nonempty single line (max 1024 UTF-8 bytes)"},
      {R"([{"id":"t","type":"text","at":[0,0],"text":{"value":1,"suffix":"\r"}}])",
       "Text must be a nonempty single line (max 1024 UTF-8 bytes)"},
      {R"([{"id":"t","type":"text","at":[0,0],"text":{"value":1,"decimals":7}}])", "Integer out of range"},
      {R"([{"id":"l","type":"line","from":[0,0],"to":[1,1],"style":{"stroke":"#e84c4c"}}])", ""},
      {R"([{"id":"l","type":"line","from":[0,0],"to":[1,1],"style":{"stroke":"#E84C4"}}])", "Expected #RRGGBB color"},
      {R"([{"id":"l","type":"line","from":[0,0],"to":[1,1],"style":{"stroke":"NONE"}}])", "Expected #RRGGBB color"},
      {R"([{"id":"l","type":"line","from":[0,0],"to":[1,1],"style":{"fill":"#GG0000"}}])", "Invalid color"},
      {R"([{"id":"l","type":"line","from":[0,0],"to":[1,1],"style":{"width":0}}])", "Style out of range"},
      {R"([{"id":"l","type":"line","from":[0,0],"to":[1,1],"style":{"width":1000}}])", ""},
      {R"([{"id":"l","type":"line","from":[0,0],"to":[1,1],"style":{"size":1.9}}])", "Style out of range"},
      {R"([{"id":"l","type":"line","from":[0,0],"to":[1,1],"style":{"colour":"#000000"}}])", "Unknown field: colour"},
      // Hidden items are built in full.
      {R"([{"id":"l","type":"line","fromStep":2,"from":[0,0],"to":{"op":"offset","point":"Q","dx":0,"dy":0}}])",
       "Unknown point: Q"},
  };
  for (const Case& c : cases) {
    // The trace is cut to 160 characters because the limit cases are thousands of characters long.
    SCOPED_TRACE(c.items.substr(0, 160));
    EXPECT_EQ(Failure(c.items), c.failure);
  }
}

// An arc has one segment more than it has pieces, and the pieces are the sweep divided by 90,
// rounded up, whatever its sign. 91 degrees needs two pieces and so three segments; -180 also
// gives three. A sweep of 0 still yields one piece with two ends.
TEST(SceneItemsTest, ArcsAreCubicPiecesOfAtMostAQuarterTurn) {
  struct Case {
    double sweep;
    size_t segments;
  };
  for (const Case c : {Case{360, 5}, Case{90, 2}, Case{91, 3}, Case{0, 2}, Case{-180, 3}}) {
    SCOPED_TRACE(c.sweep);
    const auto items = Build(R"([{"id":"a","type":"arc","center":[10,0],"radius":2,"startAngle":0,"sweep":)" +
                             std::to_string(c.sweep) + "}]");
    // Stops the test on a wrong count, because front() and back() below need a segment to look at.
    ASSERT_EQ(items[0].segments.size(), c.segments);
    EXPECT_FALSE(items[0].closed);
    // Nothing leads into the first point or out of the last, so these outer handles must rest on
    // their points.
    EXPECT_EQ(items[0].segments.front().in, items[0].segments.front().point);
    EXPECT_EQ(items[0].segments.back().out, items[0].segments.back().point);
  }
  // A quarter turn from +x towards +y: handles of 4/3 tan(pi/8) r along the tangents.
  const auto quarter = Build(R"([{"id":"a","type":"arc","center":[0,0],"radius":1,"startAngle":0,"sweep":90}])");
  // About 0.5523 for radius 1. The curve leaves (1,0) upwards, so its out handle is (1,k), and it
  // reaches (0,1) horizontally, so its in handle is (k,1).
  const double k = 4.0 / 3.0 * std::tan(3.141592653589793 / 8);
  const SceneSegment& start = quarter[0].segments[0];
  const SceneSegment& end = quarter[0].segments[1];
  EXPECT_DOUBLE_EQ(start.point.x, 1);
  EXPECT_DOUBLE_EQ(start.out.y, k);
  // A tolerance is needed here because the cosine of a quarter turn in floating point is a tiny
  // number rather than exactly 0.
  EXPECT_NEAR(end.point.x, 0, 1e-15);
  EXPECT_DOUBLE_EQ(end.point.y, 1);
  EXPECT_DOUBLE_EQ(end.in.x, k);
}

TEST(SceneItemsTest, PathSegmentsKeepTheirOwnHandles) {
  // A handle left out sits on its point; one given is evaluated like the point.
  const auto items = Build(R"([{"id":"p","type":"path","closed":true,"segments":[)"
                           R"({"point":[0,0],"out":[1,2]},)"
                           R"({"point":"a","in":{"op":"offset","point":"a","dx":-1,"dy":0},"out":"cursor"},)"
                           R"({"in":[7,8],"point":[6,0]}]}])");
  ASSERT_EQ(items[0].segments.size(), 3u);
  EXPECT_TRUE(items[0].closed);
  struct Expected {
    ScenePoint point, in, out;
  };
  // In the second segment "in" is "a" moved by (-1,0), so (10,20) becomes (9,20), and "out"
  // follows the cursor to (50,30). The third segment names "in" before "point", yet its missing
  // "out" still takes the point (6,0).
  const Expected expected[] = {{{0, 0}, {0, 0}, {1, 2}}, {{10, 20}, {9, 20}, {50, 30}}, {{6, 0}, {7, 8}, {6, 0}}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[0].segments[i].point, expected[i].point);
    EXPECT_EQ(items[0].segments[i].in, expected[i].in);
    EXPECT_EQ(items[0].segments[i].out, expected[i].out);
  }
}

TEST(SceneItemsTest, TextsStylesStepsAndTheirJson) {
  struct TextCase {
    const char* value;
    const char* text;
  };
  // Two decimals are the default. -0.001 rounds to zero and must lose its minus sign, while -0.006
  // rounds to -0.01 and keeps it. Large numbers get no digit grouping, a value may be an
  // expression (the 3-4-5 distance), and a plain string passes unchanged, multibyte characters
  // included.
  const TextCase texts[] = {
      {R"({"value":-0.001})", "0.00"},
      {R"({"value":-0.006})", "-0.01"},
      {R"({"value":1234567.125,"decimals":1,"prefix":"L=","suffix":"pt"})", "L=1234567.1pt"},
      {R"({"value":{"op":"distance","a":[0,0],"b":[3,4]},"decimals":0})", "5"},
      {R"("长度")", "长度"},
  };
  for (const TextCase& c : texts) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(BuildSceneText(Parse(c.value), Points()), c.text);
  }

  // The group supplies stroke and width, "m" has no style of its own, and "n" sets just its fill
  // and appears from step 1. This lets one scene show inheritance, overriding and hiding.
  const std::string scene =
      R"([{"id":"g","type":"group","style":{"stroke":"#00FF00","width":2},"items":[)"
      R"({"id":"m","type":"line","from":[0,0],"to":"cursor"},)"
      R"({"id":"n","type":"text","fromStep":1,"at":"a","text":"later","style":{"fill":"#000000"}}]}])";
  const auto items = Build(scene);
  const SceneItem& member = items[0].children[0];
  EXPECT_EQ(member.style.stroke, "#00FF00");
  EXPECT_EQ(member.style.width, 2);
  EXPECT_EQ(member.segments[1].point, ScenePoint(50, 30));
  // A hidden child keeps its place in the group and its merged style; just its type changes.
  // Removing it instead would shift the indices of its siblings.
  EXPECT_EQ(items[0].children[1].type, "hidden");
  EXPECT_EQ(items[0].children[1].style.stroke, "#00FF00");
  // Validation builds the item with its real type although step 0 comes before its "fromStep".
  EXPECT_EQ(Build(scene, 0, true)[0].children[1].type, "text");
  EXPECT_EQ(Build(scene, 1)[0].children[1].type, "text");
  // A hidden item serializes in the form of a path without segments, so "at" and "text" do not
  // appear. The style shows the merge field by field: the fill is its own, stroke and width come
  // from the group, and the rest are defaults.
  EXPECT_EQ(SerializeJson(SerializeSceneItem(items[0].children[1])),
            R"({"closed":false,"commit":true,"id":"n","segments":[],"style":{"dashed":false,"fill":"#000000",)"
            R"("font":"","size":12,"stroke":"#00FF00","width":2},"type":"hidden"})");
  // The same item once visible: "at" now holds the resolved position of "a", not its name.
  EXPECT_EQ(SerializeJson(SerializeSceneItem(Build(scene, 1)[0].children[1])),
            R"({"at":[10,20],"commit":true,"id":"n","style":{"dashed":false,"fill":"#000000",)"
            R"("font":"","size":12,"stroke":"#00FF00","width":2},"text":"later","type":"text"})");
  // A line is written as two segments whose handles lie on their points, so it has the same form
  // as a path.
  EXPECT_EQ(SerializeJson(SerializeSceneItem(member)),
            R"({"closed":false,"commit":true,"id":"m","segments":[{"in":[0,0],"out":[0,0],"point":[0,0]},)"
            R"({"in":[50,30],"out":[50,30],"point":[50,30]}],"style":{"dashed":false,"fill":"none",)"
            R"("font":"","size":12,"stroke":"#00FF00","width":2},"type":"line"})");
}

// An item counts when it is visible at the step, has a stroke or a fill, and does not set "commit"
// to false. A group counts as soon as one of its children does, as the last two cases show: they
// differ just in the text's "commit".
TEST(SceneItemsTest, WhatACommitWouldDraw) {
  struct Case {
    const char* items;
    bool committable;
  };
  const Case cases[] = {
      {R"([{"id":"l","type":"line","from":[0,0],"to":[1,1]}])", true},
      {R"([{"id":"l","type":"line","from":[0,0],"to":[1,1],"style":{"stroke":"none"}}])", false},
      {R"([{"id":"l","type":"line","from":[0,0],"to":[1,1],"style":{"stroke":"none","fill":"#000000"}}])", true},
      {R"([{"id":"l","type":"line","from":[0,0],"to":[1,1],"commit":false}])", false},
      {R"([{"id":"l","type":"line","from":[0,0],"to":[1,1],"fromStep":3}])", false},
      {R"([{"id":"g","type":"group","items":[{"id":"l","type":"line","from":[0,0],"to":[1,1],"commit":false},)"
       R"({"id":"t","type":"text","at":[0,0],"text":"x","commit":false}]}])",
       false},
      {R"([{"id":"g","type":"group","items":[{"id":"l","type":"line","from":[0,0],"to":[1,1],"commit":false},)"
       R"({"id":"t","type":"text","at":[0,0],"text":"x"}]}])",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    EXPECT_EQ(Build(c.items)[0].IsCommittable(), c.committable);
  }
}

}  // namespace
}  // namespace pexa
