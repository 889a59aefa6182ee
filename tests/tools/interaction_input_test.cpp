// The interactive tool's mouse input as the host sends it: clicks and drags confirm points, the
// step's constraint, Shift and anchor snapping place the cursor, and what ends an interaction.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "simhost/ui/notifiers.h"
#include "tests/tools/interaction_fixture.h"

namespace pexa {
namespace {

using simhost::MouseAction;

constexpr char kDrag[] =
    R"({"protocol":1,"name":"Region","mode":"data","drag":true,"steps":[{"key":"a"},{"key":"b"}],)"
    R"("items":[{"id":"r","type":"line","from":"a","to":"b"}]})";

class InteractionInputTest : public InteractionTest {
 protected:
  // A path of corner anchors, the second one with an out handle pulled to `handle`.
  void AddPath(std::vector<simhost::Point> anchors, simhost::Point handle = {1e6, 1e6}) {
    const simhost::ArtId id = doc().NewArt(simhost::ArtKind::Path, simhost::Place::InsideTop);
    simhost::Art& art = *doc().art(id);
    for (const simhost::Point& p : anchors) {
      simhost::Segment s;
      s.p = s.in = s.out = p;
      s.corner = true;
      art.segments.push_back(s);
    }
    if (handle.x < 1e6) art.segments[1].out = handle;
  }
  std::string Cursor() { return Status().Find("cursor")->Dump(); }
};

TEST_F(InteractionInputTest, ADragConfirmsOnThePressAndTheRelease) {
  Start();
  Begin(kDrag);
  Mouse(MouseAction::kUp, 5, 5);  // a release without a press only moves the cursor
  simhost::Json state = Status();
  EXPECT_EQ(state.Find("step")->AsNumber(), 0);
  EXPECT_EQ(state.Find("cursor")->Dump(), "[5,5]");
  Mouse(MouseAction::kMove, 10, 20);
  Mouse(MouseAction::kDown, 10, 20);
  state = Status();
  EXPECT_EQ(state.Find("step")->AsNumber(), 1);
  EXPECT_EQ(state.Find("revision")->AsNumber(), 2);
  EXPECT_EQ(state.Find("points")->Dump(), R"({"a":[10,20]})");
  Mouse(MouseAction::kDrag, 30, 25);
  Mouse(MouseAction::kDrag, 40, 50);
  EXPECT_EQ(Status().Find("step")->AsNumber(), 1);
  EXPECT_EQ(Cursor(), "[40,50]");
  Mouse(MouseAction::kUp, 41, 51);
  state = Status();
  EXPECT_EQ(state.Find("state")->AsString(), "completed");
  EXPECT_EQ(state.Find("points")->Dump(), R"({"a":[10,20],"b":[41,51]})");
  EXPECT_EQ(SelectedTool(), simhost::kHostSelectToolName);
}

TEST_F(InteractionInputTest, ARepeatingDragWaitsForResumeDragWithTheCurrentRevision) {
  Start();
  std::string scene = kDrag;
  scene.insert(1, R"("repeatDrag":true,)");
  Begin(scene);
  Mouse(MouseAction::kDown, 1, 2);
  Mouse(MouseAction::kUp, 3, 4);
  simhost::Json state = Status(true);
  EXPECT_EQ(state.Find("state")->AsString(), "regionReady");
  EXPECT_EQ(state.Find("revision")->AsNumber(), 3);
  EXPECT_EQ(state.Find("points")->Dump(), R"({"a":[1,2],"b":[3,4]})");
  EXPECT_EQ(state.Find("cursor"), nullptr);
  EXPECT_EQ(state.Find("items")->Dump(), "[]");
  // The mouse is ignored until the gesture is re-armed.
  Mouse(MouseAction::kDown, 7, 7);
  Mouse(MouseAction::kUp, 8, 8);
  EXPECT_EQ(Status().Dump(), state.Dump().replace(state.Dump().find(R"(,"items":[])"), 11, ""));
  EXPECT_EQ(Reply(R"({"action":"resumeDrag","sessionId":"s","revision":2})").Find("msg")->AsString(),
            "Gesture is no longer current");
  state = Data(R"({"action":"resumeDrag","sessionId":"s","revision":3})");
  EXPECT_EQ(state.Find("state")->AsString(), "collecting");
  EXPECT_EQ(state.Find("step")->AsNumber(), 0);
  EXPECT_EQ(state.Find("points")->Dump(), "{}");
  Mouse(MouseAction::kDown, 9, 9);
  EXPECT_EQ(Status().Find("points")->Dump(), R"({"a":[9,9]})");
}

// Where the cursor goes for a move after the first click at (0, 0): the second step's
// constraint, Shift, and anchors of a path at (50, 0), (50, 20) with a handle at (70, 5).
TEST_F(InteractionInputTest, ConstraintsShiftAndSnappingPlaceTheCursor) {
  struct Case {
    const char* step;  // the second step's members
    bool snap;
    double x, y;
    bool shift;
    double wantX, wantY;
    bool snapped;
  };
  const double r = std::hypot(10, 10);
  const Case cases[] = {
      {R"("base":"a","constraint":"axis")", false, 5, 5, false, 5, 0, false},  // a tie keeps the horizontal
      {R"("base":"a","constraint":"axis")", false, -3, 5, false, 0, 5, false},
      {R"("base":"a","constraint":"angle","angleStep":90)", false, 10, 10, false, 0, r, false},  // half: away from zero
      {R"("base":"a","constraint":"angle","angleStep":90)", false, -10, -10, false, -r, 0, false},
      {R"("base":"a")", false, 10, 3, true, std::hypot(10, 3), 0, false},  // Shift: 45 degree steps
      {R"("base":"a","angleStep":30)", false, 10, 5, true, std::hypot(10, 5) * std::cos(M_PI / 6),
       std::hypot(10, 5) * std::sin(M_PI / 6), false},
      {R"("prompt":"Free")", false, 10, 3, true, 10, 3, false},  // no base: Shift is ignored
      {R"("base":"a","constraint":"axis")", true, 52, 3, false, 50, 0, true},   // the anchor is on the axis
      {R"("base":"a","constraint":"axis")", true, 51, 21, false, 51, 0, false},  // off the axis: not taken
      {R"("base":"a")", true, 49, 18, false, 50, 20, true},
      {R"("base":"a")", true, 49, 12, false, 49, 12, false},  // beyond the tolerance
      {R"("base":"a")", true, 69, 6, false, 69, 6, false},    // a handle is not an anchor
      {R"("base":"a")", false, 49, 18, false, 49, 18, false},  // snapping off
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.step) + (c.snap ? " snap" : "") + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
    if (&c != &cases[0]) {
      host().Shutdown();
      host_.reset();
      host_ = std::make_unique<simhost::Host>();
      host().Link(PluginMain);
    }
    Start();
    AddPath({{50, 0}, {50, 20}}, {70, 5});
    const std::string scene = std::string(R"({"protocol":1,"mode":"data","steps":[{"key":"a"},{"key":"b",)") + c.step +
                              "}]," + (c.snap ? R"("snap":{"enabled":true,"tolerancePx":4},)" : "") +
                              R"("items":[{"id":"l","type":"line","from":"a","to":"cursor"}]})";
    Begin(scene);
    Click(0, 0);
    Mouse(MouseAction::kMove, c.x, c.y, c.shift);
    const simhost::Json state = Status(true);
    const simhost::Json* cursor = state.Find("cursor");
    ASSERT_NE(cursor, nullptr) << state.Dump();
    EXPECT_NEAR(cursor->AsArray()[0].AsNumber(), c.wantX, 1e-9);
    EXPECT_NEAR(cursor->AsArray()[1].AsNumber(), c.wantY, 1e-9);
    EXPECT_EQ(state.Find("snapped")->AsBool(), c.snapped);
    // The items follow the effective cursor.
    const simhost::Json& segments = *state.Find("items")->AsArray()[0].Find("segments");
    EXPECT_NEAR(segments.AsArray()[1].Find("point")->AsArray()[0].AsNumber(), c.wantX, 1e-9);
    // A release confirms the effective point, not the raw one.
    Mouse(MouseAction::kUp, c.x, c.y, c.shift);
    const simhost::Json done = Status();
    EXPECT_EQ(done.Find("state")->AsString(), "completed");
    EXPECT_NEAR(done.Find("points")->Find("b")->AsArray()[1].AsNumber(), c.wantY, 1e-9);
  }
}

// "update" places the known cursor again with the new scene's snapping.
TEST_F(InteractionInputTest, AnUpdateSnapsTheKnownCursorAgain) {
  Start();
  AddPath({{50, 0}, {50, 20}});
  Begin(R"({"protocol":1,"mode":"data","steps":[{"key":"a"},{"key":"b","base":"a"}],)"
        R"("items":[{"id":"l","type":"line","from":"a","to":"cursor"}]})");
  Click(0, 0);
  Mouse(MouseAction::kMove, 49, 18);
  EXPECT_EQ(Cursor(), "[49,18]");
  simhost::Json state = Data(R"({"action":"update","sessionId":"s","snap":{"enabled":true,"tolerancePx":4}})");
  EXPECT_EQ(state.Find("cursor")->Dump(), "[50,20]");
  EXPECT_TRUE(state.Find("snapped")->AsBool());
  state = Data(R"({"action":"update","sessionId":"s","snap":{"enabled":false}})");
  EXPECT_EQ(state.Find("cursor")->Dump(), "[49,18]");
  EXPECT_FALSE(state.Find("snapped")->AsBool());
}

TEST_F(InteractionInputTest, EscapeAndADocumentSwitchEndTheInteraction) {
  Start();
  // Escape in a drag scene ends it at the next mouse event, with the previous tool back.
  Begin(kDrag);
  simhost::TypeCanvasKey(host(), 27, 27, false);
  Mouse(MouseAction::kMove, 1, 1);
  EXPECT_EQ(State(), "cancelled");
  EXPECT_EQ(Reason(), "Escape");
  EXPECT_EQ(SelectedTool(), simhost::kHostSelectToolName);

  // A switch no notifier announced is found at the next mouse event.
  host().AddDocument(simhost::Document::New());
  host().Service<simhost::Notifiers>().Named("Pexa interaction document switch")->active = false;
  Data(R"({"action":"begin","sessionId":"s2","scene":)" + std::string(kDrag) + "}");
  Mouse(MouseAction::kMove, 1, 1);
  const long current = host().IndexOfDocument(host().CurrentDocumentHandle());
  ASSERT_TRUE(host().ActivateDocument(current == 0 ? 1 : 0));
  Mouse(MouseAction::kMove, 2, 2);
  simhost::Json state = Data(R"({"action":"status","sessionId":"s2"})");
  EXPECT_EQ(state.Find("state")->AsString(), "failed");
  EXPECT_EQ(state.Find("reason")->AsString(), "Document changed during interaction");
  EXPECT_EQ(state.Find("cursor")->Dump(), "[1,1]");
  EXPECT_EQ(SelectedTool(), simhost::kHostSelectToolName);
}

}  // namespace
}  // namespace pexa
