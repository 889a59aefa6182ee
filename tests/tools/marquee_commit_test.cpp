// The release of a drag through PluginMain: the hits become exactly the selection (or join it
// with Shift), sub-paths of compound paths keep their picture, and a refused or stale target
// leaves the selection as it was, anchors included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "artwork/selection/selection_snapshot.h"
#include "artwork/selection/selection_suites.h"
#include "core/suites/suite_ref.h"
#include "core/versioned_calls/path_calls.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/selection_faults.h"
#include "simhost/suites/tools.h"
#include "simhost/ui/tool_events.h"
#include "tests/artwork/art_host_test.h"
#include "tests/support/test_env.h"
#include "tools/marquee/direct_marquee.h"
#include "tools/tools_run.h"

namespace pexa {
namespace {

using pexa_test::AddGroup;
using pexa_test::AddRect;
using simhost::ArtId;
using simhost::MouseAction;
using simhost::Place;

// Plays whole mouse gestures against a started host and then compares the document's selection and
// the log with what the gesture should leave. SetUp lays the art out in one row, so the x range of
// a drag alone decides which objects it hits, and picks the tool that the later mouse events go
// to. The tests read results from the document's own selection flags, or through the suites when
// single anchors matter. TearDown shuts the host down before it asks what is still outstanding, so
// a leftover fails the test that caused it.
class MarqueeCommitTest : public pexa_test::HostTest {
 protected:
  MarqueeCommitTest() : HostTest(PluginMain) {}
  void SetUp() override {
    ASSERT_EQ(host().Startup(), kNoErr);
    // A path at the left, a compound path of two sub-paths in the middle, a group at the right.
    path_ = AddRect(doc(), 0, 10, 10, 0);
    compound_ = doc().NewArt(simhost::ArtKind::CompoundPath, Place::InsideBottom);
    sub1_ = AddRect(doc(), 20, 10, 30, 0, Place::InsideBottom, compound_);
    sub2_ = AddRect(doc(), 40, 10, 50, 0, Place::InsideBottom, compound_);
    group_ = AddGroup(doc());
    member1_ = AddRect(doc(), 60, 10, 70, 0, Place::InsideBottom, group_);
    member2_ = AddRect(doc(), 80, 10, 90, 0, Place::InsideBottom, group_);
    simhost::PickTool(host(), host().Service<simhost::Tools>().Find("Pexa Selection Marquee"));
  }
  void TearDown() override {
    host().Shutdown();
    EXPECT_EQ(host().Outstanding(), std::vector<std::string>{});
  }
  simhost::Document& doc() { return host().CurrentDocument(); }
  // The release repeats the last drag point and the same Shift state, so the hits at the release
  // are those of the one drag event.
  void Drag(double x0, double y0, double x1, double y1, bool shift = false) {
    simhost::SendMouse(host(), MouseAction::kDown, AIRealPoint{x0, y0}, shift);
    simhost::SendMouse(host(), MouseAction::kDrag, AIRealPoint{x1, y1}, shift);
    simhost::SendMouse(host(), MouseAction::kUp, AIRealPoint{x1, y1}, shift);
  }
  // A click still sends a drag event, but to the press point, so the gesture has no extent.
  void Click(double x, double y) { Drag(x, y, x, y); }
  // Only the first anchor of the left path selected.
  void SelectFirstAnchor() {
    // Segment 0 gets selection value 1 and the other three stay at 0. Nothing is deselected first,
    // so whatever else is selected stays so.
    PathSuiteRef paths(host().Basic());
    ASSERT_EQ(SetPathSegmentSelected(paths, simhost::ArtHandle(path_), 0, 1), kNoErr);
  }
  // The paths selected wholly or by an anchor (a container's selection follows from its contents).
  std::vector<ArtId> Selected() {
    // The ids come out in ForEachArt's order, which the expected vectors must follow. A path with
    // one selected anchor counts the same as a whole one, so tests that care about the difference
    // must look at the segments or at Anchors().
    std::vector<ArtId> ids;
    doc().ForEachArt([&](const simhost::Art& a) {
      bool anchor = false;
      for (const simhost::Segment& segment : a.segments) anchor = anchor || segment.selection != 0;
      if ((a.selected || anchor) && a.kind() == simhost::ArtKind::Path) ids.push_back(a.id());
    });
    return ids;
  }
  std::vector<SelectedArtState> Anchors() {
    SelectionSuites suites(host().Basic());
    PathSuiteRef paths(host().Basic());
    return CaptureSelectionAnchors(suites, paths);
  }
  // The search resumes one character after the last match. A text without the colon, such as
  // "native host directMarquee", also counts the ".rollback" entries.
  int Count(const std::string& text) {
    int n = 0;
    const std::string log = Log();
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }

  ArtId path_, compound_, sub1_, sub2_, group_, member1_, member2_;
};

TEST_F(MarqueeCommitTest, ADragSelectsExactlyItsHitsAndShiftKeepsWhatWasSelected) {
  SelectFirstAnchor();
  // x from 55 to 95 takes in the members at 60 to 70 and 80 to 90. The left path's single anchor
  // must be dropped, since Shift is not held.
  Drag(55, -5, 95, 15);
  EXPECT_EQ(Selected(), (std::vector<ArtId>{member1_, member2_}));
  // The two members are still selected here, so the Shift drag has both a partly selected path and
  // whole objects to keep.
  SelectFirstAnchor();
  const std::vector<uint16_t> anchorsBefore = {1, 0, 0, 0};
  Drag(15, -5, 55, 15, true);  // the compound path, whole
  EXPECT_EQ(Selected(), (std::vector<ArtId>{path_, sub1_, sub2_, member1_, member2_}));
  std::vector<uint16_t> anchors;
  for (const simhost::Segment& s : doc().art(path_)->segments) anchors.push_back(s.selection);
  // Selected() would list path_ even if the drag had selected it whole. Comparing the segments
  // shows that it kept just its first anchor.
  EXPECT_EQ(anchors, anchorsBefore);
}

TEST_F(MarqueeCommitTest, NoHitsOrAClickOnEmptyCanvasClearsAndAClickOnAnObjectChangesNothing) {
  // Selecting the group selects its two members, which is what Selected() reports.
  doc().SetSelected(group_, true);
  Drag(100, 100, 120, 120);
  EXPECT_TRUE(Selected().empty());
  doc().SetSelected(group_, true);
  Click(100, 100);
  EXPECT_TRUE(Selected().empty());
  doc().SetSelected(group_, true);
  // The point (5, 5) lies inside path_, which spans 0 to 10. The members staying selected shows
  // that the click neither clears nor picks what is under it.
  Click(5, 5);  // on the unselected path
  EXPECT_EQ(Selected(), (std::vector<ArtId>{member1_, member2_}));
  Drag(100, 100, 120, 120, true);  // Shift: nothing changes
  EXPECT_EQ(Selected(), (std::vector<ArtId>{member1_, member2_}));
}

TEST_F(MarqueeCommitTest, ASubPathAloneWhenCompoundPathsAreEntered) {
  ToolsRun().currentToolSettings.compoundPath = true;
  // x from 15 to 35 encloses the first sub-path at 20 to 30 and stops short of the second at 40.
  Drag(15, -5, 35, 15);
  EXPECT_EQ(Selected(), (std::vector<ArtId>{sub1_}));
  EXPECT_FALSE(doc().art(sub2_)->selected);
  EXPECT_EQ(Count("native host directMarquee"), 0);
}

TEST_F(MarqueeCommitTest, ARefusedTargetPutsTheSelectionBackAnchorsIncluded) {
  SelectFirstAnchor();
  const std::vector<SelectedArtState> before = Anchors();
  // The host answers the selection of member1_ with error 1234, so the commit fails on one of its
  // targets.
  host().Service<simhost::SelectionFaults>() = {member1_, 1234};
  // The drag covers all the art, path_ included. A rollback therefore has to turn path_ back into
  // a path with one selected anchor, not merely deselect it.
  Drag(-5, -5, 95, 15);
  EXPECT_TRUE(SelectionSnapshotsEqual(Anchors(), before));
  EXPECT_EQ(Count("native host directMarquee: "), 1);
  // A failed restore would have its own entry, so the refusal must be the only thing logged.
  EXPECT_EQ(Count("native host directMarquee.rollback"), 0);
  host().Service<simhost::SelectionFaults>() = {};

  // Ignored instead of refused: the verification finds it.
  host().Service<simhost::SelectionFaults>() = {member2_, 0};
  // The fault's error code is 0, so the call reports success and only reading the selection back
  // can show that member2_ is missing. member1_ is hit as well and must not stay selected.
  Drag(55, -5, 95, 15);
  EXPECT_EQ(Count("native host directMarquee: Illustrator did not select all marquee objects\r\n"), 1);
  EXPECT_TRUE(SelectionSnapshotsEqual(Anchors(), before));
}

TEST_F(MarqueeCommitTest, AHitDeletedBeforeTheReleaseChangesNothing) {
  doc().SetSelected(path_, true);
  simhost::SendMouse(host(), MouseAction::kDown, AIRealPoint{55, -5}, false);
  simhost::SendMouse(host(), MouseAction::kDrag, AIRealPoint{95, 15}, false);
  // member1_ is already a hit of the drag when it goes. member2_ still exists, but the commit is
  // all or nothing, so it is not selected either and path_ stays.
  ASSERT_TRUE(doc().Delete(member1_));
  simhost::SendMouse(host(), MouseAction::kUp, AIRealPoint{95, 15}, false);
  EXPECT_EQ(Count("native host directMarquee: Marquee artwork changed; drag again\r\n"), 1);
  EXPECT_EQ(Selected(), (std::vector<ArtId>{path_}));
}

}  // namespace
}  // namespace pexa
