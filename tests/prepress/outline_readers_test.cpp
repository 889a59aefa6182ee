// The outline readers over the simulated host: one path flattened at the engine's tolerance with
// its coordinate limit and closing point, and the filled region of paths, compound paths and
// groups with their fill rules, depth limit and refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "artwork/clip/clipper.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_path.h"
#include "sdk/suites/ai_path_style.h"
#include "tests/prepress/outline_engine_host_test.h"
#include "tests/support/seven_dash_style.h"
#include "tests/support/thrown_message.h"

namespace pexa {
namespace {

using pexa_test::ThrownMessage;
using simhost::ArtHandle;
using simhost::ArtId;
using simhost::Point;

double TotalArea(const clip::PathsD& region) { return clip::Area(region); }

class OutlineReadersTest : public pexa_test::OutlineEngineHostTest {
 protected:
  // A lens: two anchors whose handles bow the upper piece up and the closing piece down.
  ArtId AddLens(bool closed) {
    ArtId id = AddPolyline({{0, 0}, {10, 0}}, closed);
    auto& s = doc().art(id)->segments;
    s[0].out = {0, 5};
    s[0].in = {0, -5};
    s[1].in = {10, 5};
    s[1].out = {10, -5};
    return id;
  }
  ArtId AddSquare(double left, double bottom, double size, ArtId target = ArtId::None, bool clockwise = false) {
    std::vector<Point> corners{{left, bottom}, {left + size, bottom}, {left + size, bottom + size}, {left, bottom + size}};
    if (clockwise) std::swap(corners[1], corners[3]);
    return AddPolyline(corners, true, target);
  }
  clip::PathsD Region(ArtId art) { return engine().ReadOutlineRegion(ArtHandle(art), 0); }
};

TEST_F(OutlineReadersTest, PolygonsOfCornerPaths) {
  struct Case {
    const char* name;
    std::vector<Point> anchors;
    bool closed;
    clip::PathD polygon;
  };
  const Case cases[] = {
      {"one anchor", {{3, 4}}, true, {}},
      {"open, two anchors", {{0, 0}, {10, 0}}, false, {{0, 0}, {10, 0}}},
      {"closed, two anchors", {{0, 0}, {10, 0}}, true, {{0, 0}, {10, 0}}},
      {"closed triangle", {{0, 0}, {10, 0}, {10, 10}}, true, {{0, 0}, {10, 0}, {10, 10}}},
      {"closing anchor on the first", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, true, {{0, 0}, {10, 0}, {10, 10}}},
      {"open, back to the start", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, false, {{0, 0}, {10, 0}, {10, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DropEngine();
    ArtId path = AddPolyline(c.anchors, c.closed);
    EXPECT_EQ(engine().ReadPathPolygon(ArtHandle(path), c.closed), c.polygon);
    EXPECT_EQ(engine().pathRead, c.anchors.size() > 1);
  }
}

TEST_F(OutlineReadersTest, CurvesAreFlattenedPieceByPieceAtTheEngineTolerance) {
  ArtId open = AddLens(false);
  ArtId closed = AddLens(true);
  const clip::PathD upper = engine().ReadPathPolygon(ArtHandle(open), false);
  const clip::PathD lens = engine().ReadPathPolygon(ArtHandle(closed), true);
  ASSERT_GT(upper.size(), 10u);
  EXPECT_EQ(upper.front(), (clip::PointD{0, 0}));
  EXPECT_EQ(upper.back(), (clip::PointD{10, 0}));
  double top = 0;
  for (const clip::PointD& p : upper) {
    EXPECT_GE(p.y, 0);
    top = std::max(top, p.y);
  }
  // The cubic's highest point is 3.75; the chords stay within the tolerance of it.
  EXPECT_NEAR(top, 3.75, engine().ArcTolerance());
  // The closed lens adds the lower piece, whose end (the first anchor) is not repeated.
  EXPECT_EQ(lens.size(), 2 * upper.size() - 2);
  EXPECT_NE(lens.back(), lens.front());
  EXPECT_LT(lens[upper.size()].y, 0);
  // Ten times the document scale is a tenth of the tolerance in artwork units: more points.
  DropEngine();
  EXPECT_GT(engine(10).ReadPathPolygon(ArtHandle(open), false).size(), 2 * upper.size());
}

TEST_F(OutlineReadersTest, CoordinatesMustStayBelowAHundredMillion) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    Point anchor;
    Point handle;  // the first anchor's out handle
    std::string message;
  };
  const Case cases[] = {
      {"anchor at 1e8", {1e8, 0}, {1e8, 0}, "铺底曲线坐标超限"},
      {"anchor at -1e8", {0, -1e8}, {0, -1e8}, "铺底曲线坐标超限"},
      {"handle at 1e8", {0, 0}, {0, 1e8}, "铺底曲线坐标超限"},
      {"infinite anchor", {inf, 0}, {inf, 0}, "铺底曲线坐标超限"},
      {"NaN handle", {0, 0}, {std::nan(""), 0}, "铺底曲线坐标超限"},
      {"anchor at 99,999,999", {99999999, 0}, {99999999, 0}, ""},
      {"anchor at -99,999,999", {0, -99999999}, {0, -99999999}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ArtId path = AddPolyline({c.anchor, {c.anchor.x, c.anchor.y + 10}}, false);
    doc().art(path)->segments[0].out = c.handle;
    EXPECT_EQ(ThrownMessage([&] { engine().ReadPathPolygon(ArtHandle(path), false); }), c.message);
  }
}

TEST_F(OutlineReadersTest, APathIsFilledByItsOwnRule) {
  EXPECT_DOUBLE_EQ(TotalArea(Region(AddSquare(0, 0, 10))), 100);
  EXPECT_EQ(Region(AddPolyline({{0, 0}, {10, 0}, {0, 0}}, true)), clip::PathsD{});
  // A figure eight drawn in one path: both loops count under either rule.
  ArtId eight = AddPolyline({{0, 0}, {10, 10}, {10, 0}, {0, 10}}, true);
  for (bool evenOdd : {false, true}) {
    doc().art(eight)->style().evenOdd = evenOdd;
    EXPECT_DOUBLE_EQ(std::fabs(TotalArea(Region(eight))), 50);
  }
  // A square wound twice over itself is a hole under even-odd only.
  ArtId twice = AddPolyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
  EXPECT_DOUBLE_EQ(TotalArea(Region(twice)), 100);
  doc().art(twice)->style().evenOdd = true;
  EXPECT_EQ(Region(twice), clip::PathsD{});
}

TEST_F(OutlineReadersTest, ACompoundPathTakesItsFirstMembersFillRule) {
  struct Case {
    bool firstEvenOdd;
    bool secondEvenOdd;
    double area;
  };
  const Case cases[] = {{true, false, 64}, {true, true, 64}, {false, true, 100}, {false, false, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.firstEvenOdd) + std::to_string(c.secondEvenOdd));
    ArtId compound = doc().NewArt(simhost::ArtKind::CompoundPath, simhost::Place::InsideBottom, ArtId::None);
    doc().art(AddSquare(0, 0, 10, compound))->style().evenOdd = c.firstEvenOdd;
    doc().art(AddSquare(2, 2, 6, compound))->style().evenOdd = c.secondEvenOdd;
    // A member of fewer than three points adds nothing.
    AddPolyline({{50, 50}, {60, 60}}, true, compound);
    EXPECT_DOUBLE_EQ(TotalArea(Region(compound)), c.area);
  }
}

TEST_F(OutlineReadersTest, AGroupIsTheUnionOfItsChildren) {
  ArtId group = pexa_test::AddGroup(doc());
  AddSquare(0, 0, 10, group);
  ArtId inner = pexa_test::AddGroup(doc(), simhost::Place::InsideBottom, group);
  AddSquare(5, 5, 10, inner, true);
  const clip::PathsD region = Region(group);
  ASSERT_EQ(region.size(), 1u);
  EXPECT_DOUBLE_EQ(TotalArea(region), 175);
  EXPECT_EQ(Region(pexa_test::AddGroup(doc())), clip::PathsD{});
}

TEST_F(OutlineReadersTest, AnythingButPathsAndTheirContainersIsRefused) {
  ArtId group = pexa_test::AddGroup(doc());
  AddSquare(0, 0, 10, group);
  doc().NewTextFrame(simhost::TextType::Point, simhost::Place::InsideBottom, group);
  EXPECT_EQ(ThrownMessage([&] { Region(group); }), "宿主轮廓展开后仍含有非路径对象");
}

TEST_F(OutlineReadersTest, ArtSeventyLevelsDownIsTooDeep) {
  for (int levels : {69, 70}) {
    SCOPED_TRACE(levels);
    ArtId top = pexa_test::AddGroup(doc());
    ArtId inner = top;
    for (int i = 1; i < levels; ++i) inner = pexa_test::AddGroup(doc(), simhost::Place::InsideBottom, inner);
    AddSquare(0, 0, 10, inner);  // at depth `levels`
    EXPECT_EQ(ThrownMessage([&] { Region(top); }), levels < 70 ? "" : "铺底轮廓层级过深");
  }
}

// A host whose tree loops: the chosen art lists itself as its first child.
struct SelfContaining {
  static inline AIArtRelativeFn original = nullptr;
  static inline AIArtHandle art = nullptr;
  static ASErr FirstChild(AIArtHandle of, AIArtHandle* child) {
    if (of != art) return original(of, child);
    *child = of;
    return kNoErr;
  }
};

TEST_F(OutlineReadersTest, AHostTreeThatLoopsEndsAtTheDepthLimit) {
  const SPSuiteFn kept = host().Suites().Slot(kAIArtSuite, 19, 10);
  SelfContaining::original = reinterpret_cast<AIArtRelativeFn>(kept);
  host().Suites().SetSlot(kAIArtSuite, 19, 10, reinterpret_cast<SPSuiteFn>(&SelfContaining::FirstChild));
  for (simhost::ArtKind kind : {simhost::ArtKind::CompoundPath, simhost::ArtKind::Group}) {
    const bool compound = kind == simhost::ArtKind::CompoundPath;
    SCOPED_TRACE(compound ? "compound path" : "group");
    // Alone in its layer, so the loop is its only child.
    const ArtId art = doc().NewArt(kind, simhost::Place::InsideBottom, ArtId::None);
    SelfContaining::art = ArtHandle(art);
    EXPECT_EQ(ThrownMessage([&] { Region(art); }), compound ? "复合铺底轮廓过深" : "铺底轮廓层级过深");
    ASSERT_TRUE(doc().Delete(art));
  }
  host().Suites().SetSlot(kAIArtSuite, 19, 10, kept);
}

TEST_F(OutlineReadersTest, HostFailuresNameTheirStage) {
  const ArtId square = AddSquare(0, 0, 10);
  WithEachBroken(
      {
          {kAIArtSuite, 19, 6, "读取铺底轮廓类型 (SDK 1346458189)"},
          {kAIPathSuite, 12, 0, "读取铺底曲线数量 (SDK 1346458189)"},
          {kAIPathSuite, 12, 2, "读取铺底贝塞尔曲线 (SDK 1346458189)"},
          {kAIPathStyleSuite, 13, 23, "读取路径样式 (SDK 1346458189)"},
      },
      false, [&](const pexa_test::BrokenFunction& c) { EXPECT_EQ(ThrownMessage([&] { Region(square); }), c.message); });
}

// The readers read styles as the snapshots do, so they refuse the same broken records.
TEST_F(OutlineReadersTest, AStyleTheSnapshotRefusesIsRefusedToo) {
  const ArtId square = AddSquare(0, 0, 10);
  pexa_test::AnswerSevenDashes(host().Suites());
  EXPECT_EQ(ThrownMessage([&] { Region(square); }), "描边虚线数据无效");
}

}  // namespace
}  // namespace pexa
