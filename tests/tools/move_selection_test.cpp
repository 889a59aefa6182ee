// Move Selection through PluginMain: a press on a fully selected object drags the whole selected
// objects by the constrained or free vector in one undo step; what refuses or fails moves nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/versioned_calls/path_calls.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/tools.h"
#include "simhost/suites/transform_faults.h"
#include "simhost/ui/preferences.h"
#include "simhost/ui/tool_events.h"
#include "tests/artwork/art_host_test.h"
#include "tests/support/test_env.h"
#include "tools/marquee/direct_marquee.h"

namespace pexa {
namespace {

using pexa_test::AddRect;
using simhost::ArtId;
using simhost::MouseAction;

// Checks the geometry of a constrained move by itself, then whole move gestures through the host.
// The fixture puts five equal squares in a row and picks the tool; each test sets the selection
// directly, drags from inside a selected square and compares the squares' first corners with the
// drag vector. Failures are provoked by a host fault, by an edit between the events or by a bad
// preference, and each must leave its message in the log and the corners where they were.
TEST(ConstrainMoveDelta, SnapsToTheAxesAndDiagonalsOfTheConstrainAngle) {
  struct Case {
    Vec2 point;
    Vec2 expected;
  } cases[] = {
      {{10, 3}, {10, 0}}, {{10, 6}, {8, 8}}, {{1, 10}, {0, 10}}, {{-10, -3}, {-10, 0}}, {{-4, 10}, {0, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
    const Vec2 got = ConstrainMoveDelta({0, 0}, c.point, 0);
    EXPECT_NEAR(got.x, c.expected.x, 1e-12);
    EXPECT_NEAR(got.y, c.expected.y, 1e-12);
  }
  // At 30 degrees every direction lands on 30 + 45 k degrees.
  const double angle = M_PI / 6;
  // With the grid turned by 30 degrees the limits between directions lie at 52.5, 97.5 and so on.
  // Steps of 5 degrees never hit one, so no case is a tie.
  for (int degrees = 0; degrees < 360; degrees += 5) {
    SCOPED_TRACE(degrees);
    const double t = degrees * M_PI / 180;
    const Vec2 got = ConstrainMoveDelta({3, 4}, {3 + 10 * std::cos(t), 4 + 10 * std::sin(t)}, angle);
    // The result is an end point and not an offset, so the start (3, 4) is subtracted before the
    // angle is taken.
    double direction = std::atan2(got.y - 4, got.x - 3) * 180 / M_PI;
    if (direction < 0) direction += 360;
    const double steps = (direction - 30) / 45;
    // A direction on the grid is a whole number of 45 degree steps from 30; 345 degrees, for
    // example, gives 7.
    EXPECT_NEAR(steps, std::round(steps), 1e-9) << direction;
  }
}

class MoveSelectionTest : public pexa_test::HostTest {
 protected:
  MoveSelectionTest() : HostTest(PluginMain) {}
  void SetUp() override {
    ASSERT_EQ(host().Startup(), kNoErr);
    // The left edges are at 0, 20, 40, 60 and 80 and the tops at 10, so square i has its first
    // corner at (20 i, 10).
    for (int i = 0; i < 5; ++i) rects_.push_back(AddRect(doc(), 20.0 * i, 10, 20.0 * i + 10, 0));
    simhost::PickTool(host(), host().Service<simhost::Tools>().Find("Pexa Selection Marquee"));
  }
  void TearDown() override {
    host().Shutdown();
    EXPECT_EQ(host().Outstanding(), std::vector<std::string>{});
  }
  simhost::Document& doc() { return host().CurrentDocument(); }
  void Drag(double x0, double y0, double x1, double y1, bool shift = false) {
    simhost::SendMouse(host(), MouseAction::kDown, AIRealPoint{x0, y0}, shift);
    simhost::SendMouse(host(), MouseAction::kDrag, AIRealPoint{x1, y1}, shift);
    simhost::SendMouse(host(), MouseAction::kUp, AIRealPoint{x1, y1}, shift);
  }
  // Segment 0 is the top left corner, so a move shows up as the drag vector added to (20 i, 10).
  simhost::Point Corner(ArtId id) { return doc().art(id)->segments[0].p; }
  int Count(const std::string& text) {
    int n = 0;
    const std::string log = Log();
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }
  std::vector<ArtId> rects_;
};

TEST_F(MoveSelectionTest, APressOnASelectedObjectMovesTheSelectionInOneUndoStep) {
  doc().SetSelected(rects_[0], true);
  doc().SetSelected(rects_[1], true);
  // The vector is (20, 3), which takes the first corner from (0, 10) to (20, 13). The third square
  // is not selected and must stay.
  Drag(5, 5, 25, 8);
  EXPECT_EQ(Corner(rects_[0]), (simhost::Point{20, 13}));
  EXPECT_EQ(Corner(rects_[1]), (simhost::Point{40, 13}));
  EXPECT_EQ(Corner(rects_[2]), (simhost::Point{40, 10}));
  EXPECT_EQ(Count("native host directMarquee"), 0);
  // A single undo has to bring both squares back, which shows that the move is one step and not
  // one per object.
  ASSERT_TRUE(host().Undo());
  EXPECT_EQ(Corner(rects_[0]), (simhost::Point{0, 10}));
  EXPECT_EQ(Corner(rects_[1]), (simhost::Point{20, 10}));
}

TEST_F(MoveSelectionTest, AnOpacityMaskMovesAlong) {
  ASSERT_TRUE(doc().CreateMask(rects_[0]));
  const ArtId maskArt = doc().art(rects_[0])->mask->art;
  // The mask's shape starts with the same coordinates as the square and is not selected itself.
  // Ending at (20, 13) shows that it moved once with its owner, neither left behind nor moved
  // twice.
  const ArtId maskShape = AddRect(doc(), 0, 10, 10, 0, simhost::Place::InsideBottom, maskArt);
  doc().SetSelected(rects_[0], true);
  Drag(5, 5, 25, 8);
  EXPECT_EQ(Count("native host directMarquee"), 0);
  EXPECT_EQ(Corner(rects_[0]), (simhost::Point{20, 13}));
  EXPECT_EQ(Corner(maskShape), (simhost::Point{20, 13}));
}

TEST_F(MoveSelectionTest, ShiftConstrainsAndAShortDragMovesNothing) {
  doc().SetSelected(rects_[0], true);
  // The vector (10, 3) is nearest to the horizontal, so Shift reduces it to (10, 0).
  Drag(5, 5, 15, 8, true);
  EXPECT_EQ(Corner(rects_[0]), (simhost::Point{10, 10}));
  // The square now spans 10 to 20, so the press at 15 still lands on it and only the shortness of
  // the drag prevents a move.
  Drag(15, 5, 16, 6);  // 1.4 view pixels
  EXPECT_EQ(Corner(rects_[0]), (simhost::Point{10, 10}));
}

TEST_F(MoveSelectionTest, AFailedThirdTransformLeavesTheDocumentAsBefore) {
  // With all five selected, two transforms have succeeded when the third fails with 1234, so the
  // move has to take those back.
  for (ArtId id : rects_) doc().SetSelected(id, true);
  host().Service<simhost::TransformFaults>() = {3, 0, 1234};
  Drag(5, 5, 25, 8);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Corner(rects_[i]), (simhost::Point{20.0 * i, 10})) << i;
  EXPECT_EQ(Count("native host directMarquee: Move selected object with masks (SDK 1234)\r\n"), 1);
  // A rollback that failed would be logged under this name.
  EXPECT_EQ(Count("native host directMarquee.moveRollback"), 0);
}

TEST_F(MoveSelectionTest, AnEditBetweenPressAndReleaseRefusesTheMove) {
  doc().SetSelected(rects_[0], true);
  simhost::SendMouse(host(), MouseAction::kDown, AIRealPoint{5, 5}, false);
  simhost::SendMouse(host(), MouseAction::kDrag, AIRealPoint{25, 5}, false);
  // Moves the corner at (10, 0) to (11, 0) behind the drag's back. The selection is unchanged, so
  // the release has to notice the changed geometry itself.
  doc().art(rects_[0])->segments[2].p = {11, 0};
  simhost::SendMouse(host(), MouseAction::kUp, AIRealPoint{25, 5}, false);
  EXPECT_EQ(Count("native host directMarquee: 移动对象已被编辑，请重新拖动\r\n"), 1);
  // Segment 0 was not edited, so it would show a move by 20 had one happened.
  EXPECT_EQ(Corner(rects_[0]), (simhost::Point{0, 10}));
}

TEST_F(MoveSelectionTest, APartlySelectedPathOrNoConstrainAngleRefusesThePress) {
  doc().SetSelected(rects_[0], true);
  PathSuiteRef paths(host().Basic());
  // The press below lands on the wholly selected first square. It is still refused, because
  // another path in the selection has only one anchor selected.
  ASSERT_EQ(SetPathSegmentSelected(paths, simhost::ArtHandle(rects_[1]), 0, 1), kNoErr);
  Drag(5, 5, 25, 5);
  EXPECT_EQ(Count("native host directMarquee: 请先选择完整对象，再拖动选区\r\n"), 1);
  EXPECT_EQ(Corner(rects_[0]), (simhost::Point{0, 10}));

  // Clears the single anchor too, so the angle is the only reason left for a refusal.
  doc().DeselectAll();
  doc().SetSelected(rects_[0], true);
  host().Service<simhost::Preferences>().reals[{"constrain", "cos"}] = 0;
  // Shift is not held, yet the press is refused: the constrain angle has to be valid for free
  // moves as well.
  Drag(5, 5, 25, 5);
  EXPECT_EQ(Count("native host directMarquee: Invalid selection move constrain angle\r\n"), 1);
  EXPECT_EQ(Corner(rects_[0]), (simhost::Point{0, 10}));
}

}  // namespace
}  // namespace pexa
