// Which objects a press makes candidates, on fixtures built in the host's document: locked and
// hidden members, clipping groups and compound paths with and without entering them, boxes of
// other art, the size filter, and the preselected reference across layers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simhost/suites/handles.h"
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
using simhost::Place;

class MarqueeCandidatesTest : public pexa_test::HostTest {
 protected:
  MarqueeCandidatesTest() : HostTest(PluginMain) {}
  void SetUp() override { ASSERT_EQ(host().Startup(), kNoErr); }
  void TearDown() override {
    host().Shutdown();
    EXPECT_EQ(host().Outstanding(), std::vector<std::string>{});
  }
  simhost::Document& doc() { return host().CurrentDocument(); }
  ToolSettings& settings() { return ToolsRun().currentToolSettings; }
  // The candidates of a press far from every object, in walk order.
  std::vector<ArtId> Press() {
    simhost::PickTool(host(), host().Service<simhost::Tools>().Find("Pexa Selection Marquee"));
    simhost::SendMouse(host(), simhost::MouseAction::kDown, AIRealPoint{-500, -500}, false);
    std::vector<ArtId> ids;
    for (const MarqueeCandidate& c : DirectMarquee().session.candidates) ids.push_back(simhost::ArtIdOf(c.art));
    return ids;
  }
  void Release() { simhost::SendMouse(host(), simhost::MouseAction::kUp, AIRealPoint{-500, -500}, false); }
  // Picks another tool first, so that the next pick reads the reference again.
  void Repick() { simhost::PickTool(host(), host().Service<simhost::Tools>().Find(simhost::kHostSelectToolName)); }
};

TEST_F(MarqueeCandidatesTest, ALockedMemberIsLeftOutOfItsGroup) {
  const ArtId group = AddGroup(doc());
  const ArtId open = AddRect(doc(), 0, 10, 10, 0, Place::InsideBottom, group);
  const ArtId locked = AddRect(doc(), 20, 10, 30, 0, Place::InsideBottom, group);
  doc().art(locked)->locked = true;
  const ArtId hidden = AddRect(doc(), 40, 10, 50, 0);
  doc().art(hidden)->hidden = true;
  EXPECT_EQ(Press(), (std::vector<ArtId>{open}));
  Release();
}

TEST_F(MarqueeCandidatesTest, ClippingGroupsAndCompoundPathsAreEnteredAsTheSettingsSay) {
  const ArtId clipGroup = AddGroup(doc());
  doc().art(clipGroup)->clipped = true;
  const ArtId clipPath = AddRect(doc(), 0, 20, 20, 0, Place::InsideBottom, clipGroup);
  doc().art(clipPath)->clip = true;
  const ArtId shown = AddRect(doc(), 2, 8, 8, 2, Place::InsideBottom, clipGroup);
  const ArtId hiddenMember = AddRect(doc(), 10, 18, 18, 10, Place::InsideBottom, clipGroup);
  doc().art(hiddenMember)->hidden = true;
  const ArtId compound = doc().NewArt(simhost::ArtKind::CompoundPath, Place::InsideBottom);
  const ArtId outer = AddRect(doc(), 40, 20, 60, 0, Place::InsideBottom, compound);
  const ArtId inner = AddRect(doc(), 45, 15, 55, 5, Place::InsideBottom, compound);
  struct Case {
    const char* name;
    bool clipping, compoundPath;
    std::vector<ArtId> expected;
    std::vector<size_t> cubics;  // per candidate
  } cases[] = {
      {"neither entered", false, false, {compound}, {8}},
      {"clipping groups entered", true, false, {clipPath, shown, compound}, {4, 4, 8}},
      {"compound paths entered", false, true, {outer, inner}, {4, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings().clippingGroup = c.clipping;
    settings().compoundPath = c.compoundPath;
    EXPECT_EQ(Press(), c.expected);
    std::vector<size_t> cubics;
    for (const MarqueeCandidate& candidate : DirectMarquee().session.candidates) cubics.push_back(candidate.outlines.size());
    EXPECT_EQ(cubics, c.cubics);
    Release();
  }
  // With the hidden member visible, the clipping group is one candidate: its clipping path's outline.
  doc().art(hiddenMember)->hidden = false;
  settings().clippingGroup = false;
  settings().compoundPath = false;
  EXPECT_EQ(Press(), (std::vector<ArtId>{clipGroup, compound}));
  const MarqueeCandidate& group = DirectMarquee().session.candidates[0];
  EXPECT_EQ(group.bounds, clip::RectD(0, 0, 20, 20));
  Release();
}

TEST_F(MarqueeCandidatesTest, TheSizeFilterCountsTheOutlineBox) {
  const ArtId thin = AddRect(doc(), 0, 0.5, 1, 0);
  const ArtId wider = AddRect(doc(), 10, 0.5, 11.5, 0);
  const ArtId square = AddRect(doc(), 20, 1, 21, 0);
  const ArtId big = AddRect(doc(), 30, 10, 40, 0);
  struct Case {
    int32_t mode;
    std::vector<ArtId> expected;
  } cases[] = {
      {0, {thin, wider, square, big}},
      {1, {wider, big}},
      {2, {thin, square}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    settings().mode = c.mode;
    settings().size = 1;
    EXPECT_EQ(Press(), c.expected);
    Release();
  }
}

TEST_F(MarqueeCandidatesTest, AReferenceLeavesOnlyWhatIsStackedAboveIt) {
  // Layer 1 (behind): above, a group holding a sibling above the reference and the reference,
  // below. The front layer "Upper": two objects.
  const ArtId above = AddRect(doc(), 0, 10, 10, 0);
  const ArtId group = AddGroup(doc());
  const ArtId sibling = AddRect(doc(), 20, 10, 30, 0, Place::InsideBottom, group);
  const ArtId reference = AddRect(doc(), 40, 10, 50, 0, Place::InsideBottom, group);
  const ArtId below = AddRect(doc(), 60, 10, 70, 0);
  const simhost::LayerId upper = doc().AddLayer("Upper", 0);
  ASSERT_TRUE(doc().SetCurrentLayer(upper));
  const ArtId u1 = AddRect(doc(), 0, 30, 10, 20);
  const ArtId u2 = AddRect(doc(), 20, 30, 30, 20);
  doc().SetSelected(reference, true);
  settings().preselectedReference = true;
  EXPECT_EQ(Press(), (std::vector<ArtId>{u1, u2, above, sibling}));
  EXPECT_EQ(simhost::ArtIdOf(DirectMarquee().session.referenceArt), reference);
  Release();

  // The click on empty canvas cleared the selection. Two selected objects in different
  // containers: no reference, no restriction.
  EXPECT_FALSE(doc().art(reference)->selected);
  doc().SetSelected(reference, true);
  doc().SetSelected(below, true);
  Repick();
  EXPECT_EQ(Press(), (std::vector<ArtId>{u1, u2, above, sibling, reference, below}));
  Release();
  (void)group;
}

TEST_F(MarqueeCandidatesTest, InIsolationOnlyTheIsolatedLayerIsWalked) {
  const ArtId back = AddRect(doc(), 0, 10, 10, 0);
  const simhost::LayerId front = doc().AddLayer("Front", 0);
  ASSERT_TRUE(doc().SetCurrentLayer(front));
  const ArtId isolated = AddRect(doc(), 20, 10, 30, 0);
  EXPECT_EQ(Press(), (std::vector<ArtId>{isolated, back}));
  Release();
  doc().settings().isolatedArt = doc().layer(front)->group;
  EXPECT_EQ(Press(), (std::vector<ArtId>{isolated}));
  Release();
}

}  // namespace
}  // namespace pexa
