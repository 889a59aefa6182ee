// The direct marquee as the host drives it: tool picks, presses, drags and releases of the
// selection tools through PluginMain, timer ticks, notifiers and keys through the UI thread's
// hooks, read back through the session record, the host's annotators, timers and log.
#include "tools/marquee/direct_marquee.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/win32sim/win32sim.h"
#include "sdk/suites/ai_annotator_drawer.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/tools.h"
#include "simhost/ui/annotators.h"
#include "simhost/ui/notifiers.h"
#include "simhost/ui/timers.h"
#include "simhost/ui/tool_events.h"
#include "tests/artwork/art_host_test.h"
#include "tests/support/test_env.h"
#include "tools/services.h"
#include "tools/settings/tool_settings.h"

namespace pexa {
namespace {

using simhost::ArtId;
using simhost::MouseAction;
using pexa_test::AddRect;

constexpr char kMarquee[] = "Pexa Selection Marquee";
constexpr char kLasso[] = "Pexa Selection Lasso";

// Runs the plug-in in a simulated host and drives the tools through events, never by calling the
// marquee's own steps. Results are read from the live session record, the annotator, the timer and
// the log. The keyboard state, clock and foreground process come from win32sim.
class DirectMarqueeTest : public pexa_test::HostTest {
 protected:
  DirectMarqueeTest() : HostTest(PluginMain) {}
  void SetUp() override { Start(); }
  // Kept apart from SetUp so that a derived fixture can change the host first, as the one without
  // the drawer suite does.
  void Start() {
    ASSERT_EQ(host().Startup(), kNoErr);
    // Reached only when Startup succeeded, because the assertion returns from Start. TearDown then
    // does not shut down a host that never came up.
    started_ = true;
  }
  // The shutdown comes first because the two checks are about what is left after it: nothing still
  // acquired from the host, and no message hook still installed.
  void TearDown() override {
    if (started_) host().Shutdown();
    EXPECT_EQ(host().Outstanding(), std::vector<std::string>{});
    EXPECT_EQ(win32sim::InstalledMessageHooks(), 0);
  }

  simhost::Document& doc() { return host().CurrentDocument(); }
  // Three rectangles 10 points wide and high, 10 points apart, left to right.
  std::vector<ArtId> ThreeRects() {
    // The numbers are left, top, right, bottom with y pointing up, so the rectangles cover x from
    // 0 to 10, 20 to 30 and 40 to 50. The tests below choose their coordinates by these edges and
    // the gaps between them.
    return {AddRect(doc(), 0, 10, 10, 0), AddRect(doc(), 20, 10, 30, 0), AddRect(doc(), 40, 10, 50, 0)};
  }
  // The assertion leaves this helper but not the test that called it, so after a failed pick the
  // later checks fail too.
  void Pick(const char* name) {
    ASSERT_EQ(simhost::PickTool(host(), host().Service<simhost::Tools>().Find(name)), kNoErr);
  }
  // The result of the event is dropped, so a press the tool refuses shows up in the session and
  // the log, not here.
  void Mouse(MouseAction action, double x, double y, bool shift = false) {
    simhost::SendMouse(host(), action, AIRealPoint{x, y}, shift);
  }
  void Key(int vk, int ch, bool repeat = false) { simhost::TypeCanvasKey(host(), vk, ch, repeat); }
  void E(bool repeat = false) { Key('E', 'e', repeat); }
  void Escape() { Key(VK_ESCAPE, 27); }

  const DirectMarqueeSession& session() { return DirectMarquee().session; }
  // The session keeps its hits as indexes into its candidates. They are turned into ids here, in
  // the order of the hits, and mean something only for the candidate list they were made with.
  std::vector<ArtId> Hits() {
    std::vector<ArtId> ids;
    for (int64_t i : session().hits) ids.push_back(simhost::ArtIdOf(session().candidates[i].art));
    return ids;
  }
  std::vector<ArtId> Candidates() {
    std::vector<ArtId> ids;
    for (const MarqueeCandidate& c : session().candidates) ids.push_back(simhost::ArtIdOf(c.art));
    return ids;
  }
  simhost::HostTimer& timer() { return *host().Service<simhost::Timers>().Named("Pexa direct marquee lifecycle"); }
  AIAnnotatorOpaque& annotator() { return *host().Service<simhost::Annotators>().Named("Pexa Direct Marquee"); }
  // Holds the key messages that got through to the host's canvas. A key the hook swallowed is
  // missing from it.
  const std::vector<std::string>& keys() { return host().Service<simhost::CanvasInput>().keysSeen; }
  // Goes on one character after each match, so overlapping matches count too. The log is copied
  // first and does not change during the count.
  int Count(const std::string& text) {
    int n = 0;
    const std::string log = Log();
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }
  // A timer tick as the host sends it: one period of the lifecycle timer.
  void TimerTick() { host().Tick(2); }

  bool started_ = false;
};

// The preview and the timer exist from startup but stay off until a tool is picked or a press is
// made.
TEST_F(DirectMarqueeTest, RegistrationAddsAnInactivePreviewATimerOfPeriodTwoAndNineNotifiers) {
  EXPECT_FALSE(annotator().active);
  EXPECT_EQ(timer().period, 2);
  EXPECT_FALSE(timer().active);
  std::vector<std::string> types;
  // The notifiers of the whole plug-in are listed here; the name prefix keeps those of the
  // marquee. Their order is compared too, so it must stay the order of registration.
  for (const auto& n : host().Service<simhost::Notifiers>().all)
    if (n->name.rfind("Pexa marquee ", 0) == 0) {
      EXPECT_EQ(n->name, "Pexa marquee " + n->type);
      types.push_back(n->type);
    }
  EXPECT_EQ(types, (std::vector<std::string>{
                       "AI Document Changed Notifier", "AI Document About To Close Notifier",
                       "AI Art Selection Changed Notifier", "AI Art Properties Changed Notifier",
                       "AI Document Ruler Origin Changed Notifier", "AI Before Isolation Mode Changed Notifier",
                       "AI Document View Style Active View Changed Notifier", "AI Document View Changed Notifier",
                       "AI Isolation Mode Changed Notifier"}));
  EXPECT_NE(Log().find("selection suites: Art v21, Path v13, Document v21, DocumentList v12, View v16, Drawer v9\r\n"
                       "direct marquee ready; Isolation Suite v6\r\n"),
            std::string::npos);
}

// The rows are one continuous story, each starting from the state the row before left, so they
// cannot be reordered or run alone. The preview follows the chosen tool and stays on after a
// release, while the timer and the hook last exactly as long as a session. The last row changes
// tools with the button still down and has to end that session as well.
TEST_F(DirectMarqueeTest, HookTimerAndPreviewFollowTheStates) {
  ThreeRects();
  struct Row {
    const char* state;
    std::function<void()> enter;
    bool annotatorActive, timerActive, hook;
  } rows[] = {
      {"ready, no tool", [] {}, false, false, false},
      {"tool selected", [&] { Pick(kMarquee); }, true, false, false},
      {"session", [&] { Mouse(MouseAction::kDown, -5, -5); }, true, true, true},
      {"dragged", [&] { Mouse(MouseAction::kDrag, 15, 15); }, true, true, true},
      {"released", [&] { Mouse(MouseAction::kUp, 15, 15); }, true, false, false},
      {"session again", [&] { Mouse(MouseAction::kDown, -5, -5); }, true, true, true},
      {"another tool", [&] { Pick(simhost::kHostSelectToolName); }, false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.state);
    row.enter();
    EXPECT_EQ(annotator().active, row.annotatorActive);
    EXPECT_EQ(timer().active, row.timerActive);
    EXPECT_EQ(win32sim::InstalledMessageHooks(), row.hook ? 1 : 0);
    EXPECT_EQ(session().active, row.hook);
  }
}

// The box from (-5, -5) to (35, 15) holds the rectangles at 0 to 10 and 20 to 30 and stops short
// of the one at 40. The later drags go to x = 45, through the middle of the third rectangle, so it
// is hit when touching counts and missed when enclosing is asked for.
TEST_F(DirectMarqueeTest, ADragHitsWhatItEnclosesAndETogglesTouchingAtTheNextPoll) {
  const std::vector<ArtId> rects = ThreeRects();
  Pick(kMarquee);
  Mouse(MouseAction::kDown, -5, -5);
  Mouse(MouseAction::kDrag, 35, 15);
  EXPECT_TRUE(session().dragged);
  EXPECT_FALSE(session().touching);
  EXPECT_EQ(Hits(), (std::vector<ArtId>{rects[0], rects[1]}));

  // Each step starts from the mode the last one left. One E turns touching on. Two more cancel out
  // and leave it on. Holding the key counts as a single press, its repeats being ignored, and
  // turns touching off.
  struct Step {
    const char* what;
    std::function<void()> keys;
    bool touching;
  } steps[] = {
      {"E once", [&] { E(); }, true},
      {"E twice", [&] { E(), E(); }, true},
      {"E held: one press and repeats", [&] { E(), E(true), E(true); }, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.keys();
    // Needed in each step: the hook merely notes the keys, and the drag is what applies them and
    // works out the hits again.
    Mouse(MouseAction::kDrag, 45, 15);
    EXPECT_EQ(session().touching, step.touching);
    EXPECT_EQ(Hits(), step.touching ? rects : (std::vector<ArtId>{rects[0], rects[1]}));
  }
  // E and Esc never reached the host during the session; afterwards they do.
  EXPECT_TRUE(keys().empty());
  // The release ends the session and removes the hook, so the same two keys now arrive at the
  // host, each as key down, character and key up.
  Mouse(MouseAction::kUp, 45, 15);
  E();
  Escape();
  EXPECT_EQ(keys(), (std::vector<std::string>{"WM_KEYDOWN 69", "WM_CHAR 101", "WM_KEYUP 69", "WM_KEYDOWN 27",
                                              "WM_CHAR 27", "WM_KEYUP 27"}));
}

TEST_F(DirectMarqueeTest, EscapeEndsTheSessionAtTheNextDragOrTickAndTheReleaseDoesNothing) {
  ThreeRects();
  Pick(kMarquee);
  // The second round also shows that an Escape does not carry over: the new press begins a session
  // that is still active after its drag.
  for (bool byTick : {false, true}) {
    SCOPED_TRACE(byTick ? "tick" : "drag");
    Mouse(MouseAction::kDown, -5, -5);
    Mouse(MouseAction::kDrag, 35, 15);
    Escape();
    EXPECT_TRUE(session().active);  // the hook only notes it
    byTick ? TimerTick() : Mouse(MouseAction::kDrag, 36, 15);
    EXPECT_FALSE(session().active);
    // The button does come up after the session has ended. This release must find nothing to
    // finish, and the log check below confirms that nothing was reported.
    Mouse(MouseAction::kUp, 36, 15);
    EXPECT_FALSE(session().active);
  }
  EXPECT_TRUE(keys().empty());
  EXPECT_EQ(Count("native host directMarquee"), 0);
}

// Covers the cases where no mouse up will ever arrive, in which the timer is what removes the
// hook. Each part ends its session and puts the simulated state back for the next.
TEST_F(DirectMarqueeTest, TheTimerEndsASessionTheHostForgot) {
  ThreeRects();
  Pick(kMarquee);
  // Another application in front: ended at the next tick; none in front counts as ours.
  Mouse(MouseAction::kDown, -5, -5);
  TimerTick();
  EXPECT_TRUE(session().active);
  win32sim::SetForegroundProcess(GetCurrentProcessId());
  TimerTick();
  EXPECT_TRUE(session().active);
  win32sim::SetForegroundProcess(GetCurrentProcessId() + 1);
  TimerTick();
  EXPECT_FALSE(session().active);
  // Back to no foreground process, so that the next sessions are not ended for this reason again.
  win32sim::SetForegroundProcess(0);

  // The button up without "AI Mouse Up": alive at 150 ms, ended after.
  Mouse(MouseAction::kDown, -5, -5);
  // Changes the key state alone; no release is sent to the tool, as when the host loses the event.
  win32sim::SetKeyDown(VK_LBUTTON, false);
  win32sim::AdvanceTicks(150);
  TimerTick();
  EXPECT_TRUE(session().active);
  // One millisecond past 150 is enough, so the limit itself still counts as alive.
  win32sim::AdvanceTicks(1);
  TimerTick();
  EXPECT_FALSE(session().active);

  // Swapped buttons: the primary is the physical right button.
  win32sim::SetSwapButtons(true);
  Mouse(MouseAction::kDown, -5, -5);
  win32sim::SetKeyDown(VK_LBUTTON, false);
  win32sim::SetKeyDown(VK_RBUTTON, true);
  // Far beyond the 150 ms limit. The session survives because the right button, the primary one
  // while swapped, is still down; looking at the left button would have ended it.
  win32sim::AdvanceTicks(1000);
  TimerTick();
  EXPECT_TRUE(session().active);
  win32sim::SetKeyDown(VK_RBUTTON, false);
  // The time has long run out, so the first tick that sees the right button up ends the session.
  TimerTick();
  EXPECT_FALSE(session().active);
  // Put back by hand, since this fixture's TearDown does not reset it.
  win32sim::SetSwapButtons(false);
}

// A press opens a session for each of the nine types, since the one before was ended by its
// notifier without a release. Unlike Escape, a notifier acts at once: hook and timer are gone when
// Notify returns, with no drag or tick in between.
TEST_F(DirectMarqueeTest, EveryMarqueeNotifierEndsASession) {
  ThreeRects();
  Pick(kMarquee);
  for (const char* type : {"AI Document Changed Notifier", "AI Document About To Close Notifier",
                           "AI Art Selection Changed Notifier", "AI Art Properties Changed Notifier",
                           "AI Document Ruler Origin Changed Notifier", "AI Before Isolation Mode Changed Notifier",
                           "AI Document View Style Active View Changed Notifier", "AI Document View Changed Notifier",
                           "AI Isolation Mode Changed Notifier"}) {
    SCOPED_TRACE(type);
    Mouse(MouseAction::kDown, -5, -5);
    ASSERT_TRUE(session().active);
    host().Notify(type);
    EXPECT_FALSE(session().active);
    EXPECT_EQ(win32sim::InstalledMessageHooks(), 0);
    EXPECT_FALSE(timer().active);
  }
}

TEST_F(DirectMarqueeTest, TheCursorShowsAMoveOverAFullySelectedObject) {
  const std::vector<ArtId> rects = ThreeRects();
  Pick(kMarquee);
  // The Win32 numbers of IDC_SIZEALL and IDC_CROSS.
  const int sizeAll = 32646, cross = 32515;
  Mouse(MouseAction::kMove, 5, 5);
  EXPECT_EQ(win32sim::CurrentCursor(), cross);  // nothing selected
  doc().SetSelected(rects[0], true);
  Mouse(MouseAction::kMove, 5, 5);
  EXPECT_EQ(win32sim::CurrentCursor(), sizeAll);
  // Over the second rectangle, which is not selected; a selection elsewhere does not make this a
  // move.
  Mouse(MouseAction::kMove, 25, 5);
  EXPECT_EQ(win32sim::CurrentCursor(), cross);
  Mouse(MouseAction::kMove, 5, 5, true);  // Shift held
  EXPECT_EQ(win32sim::CurrentCursor(), cross);
  // A press there is a move, Shift or not; the hit reference went back each time.
  Mouse(MouseAction::kDown, 5, 5, true);
  EXPECT_TRUE(session().moveMode);
  Mouse(MouseAction::kUp, 5, 5);
  // x = 35 lies in the gap between the second and third rectangles, so the press hits no object
  // although the first one is still selected.
  Mouse(MouseAction::kDown, 35, 5);
  EXPECT_FALSE(session().moveMode);
  EXPECT_TRUE(session().pressedOnNothing);
  Mouse(MouseAction::kUp, 35, 5);
}

TEST_F(DirectMarqueeTest, TheLassoRecordsPointsAPixelApartAndHitsWhatItsFenceEncloses) {
  const std::vector<ArtId> rects = ThreeRects();
  Pick(kLasso);
  Mouse(MouseAction::kDown, -5, -5);
  Mouse(MouseAction::kDrag, -5, -4.5);  // under a pixel: not recorded
  // Just the point of the press.
  EXPECT_EQ(session().lassoPoints.size(), 1u);
  // A fence over the first rectangle and half the second.
  for (auto [x, y] : std::vector<std::pair<double, double>>{{25, -5}, {25, 15}, {-5, 15}}) Mouse(MouseAction::kDrag, x, y);
  EXPECT_EQ(session().lassoPoints.size(), 4u);
  // The fence reaches x = 25 and so cuts the second rectangle, which runs from 20 to 30. It is not
  // enclosed and appears only once E has switched to touching.
  EXPECT_EQ(Hits(), (std::vector<ArtId>{rects[0]}));
  E();
  // This drag is there to apply the E; the fence stays nearly the same.
  Mouse(MouseAction::kDrag, -5, 14);
  EXPECT_EQ(Hits(), (std::vector<ArtId>{rects[0], rects[1]}));
  Mouse(MouseAction::kUp, -5, 14);
}

// Checks the quick search against a plain loop over all candidates, with the session's own
// candidates and mode as input, so that the way of searching is the one thing that can differ.
TEST_F(DirectMarqueeTest, TheCandidateTreeFindsWhatAFullScanFinds) {
  // The fixed seed gives the same rectangles and drags on each run, so a failure can be repeated.
  std::mt19937 random(48);
  std::uniform_real_distribution<double> at(0, 400), side(0.5, 40);
  for (int i = 0; i < 300; ++i) {
    const double x = at(random), y = at(random);
    AddRect(doc(), x, y + side(random), x + side(random), y);
  }
  Pick(kMarquee);
  for (int round = 0; round < 30; ++round) {
    const double x0 = at(random), y0 = at(random), x1 = at(random), y1 = at(random);
    Mouse(MouseAction::kDown, x0, y0);
    // Pressed in every second round so that both enclosing and touching are compared. The scan
    // reads the mode from the session instead of assuming it.
    if (round % 2 == 1) E();
    Mouse(MouseAction::kDrag, x1, y1);
    // The random corners come in any order, so a drag may run left or down as well as right or up.
    const clip::RectD rect = BoxFromPoints({x0, y0}, {x1, y1});
    std::vector<int64_t> scan;
    for (size_t i = 0; i < session().candidates.size(); ++i) {
      const MarqueeCandidate& c = session().candidates[i];
      if (RectRegionHits(rect, c.bounds, c.outlines, session().touching, 0.15)) scan.push_back(static_cast<int64_t>(i));
    }
    // The scan collects its indexes in rising order and the vectors are compared as they are, so
    // the session's hits must be sorted and free of duplicates too.
    EXPECT_EQ(session().hits, scan);
    Mouse(MouseAction::kUp, x1, y1);
  }
}

// The tool can still be picked with no document open. The press is dropped without a session or a
// log line, and so are the drag and release after it.
TEST_F(DirectMarqueeTest, APressWithoutADocumentStartsNothing) {
  while (host().HasDocument()) host().CloseDocument(0);
  Pick(kMarquee);
  Mouse(MouseAction::kDown, 0, 0);
  Mouse(MouseAction::kDrag, 10, 10);
  Mouse(MouseAction::kUp, 10, 10);
  EXPECT_FALSE(session().active);
  EXPECT_EQ(Count("native host directMarquee"), 0);
}

TEST_F(DirectMarqueeTest, ADragIntoAnotherDocumentFails) {
  ThreeRects();
  Pick(kMarquee);
  Mouse(MouseAction::kDown, -5, -5);
  // Without the notifiers that would end it first.
  for (auto& n : host().Service<simhost::Notifiers>().all)
    if (n->name.rfind("Pexa marquee ", 0) == 0) n->active = false;
  host().AddDocument(simhost::Document::New());
  // With the notifiers off, the drag itself has to notice that the current document is not the one
  // the press was made in.
  Mouse(MouseAction::kDrag, 10, 10);
  EXPECT_FALSE(session().active);
  EXPECT_EQ(Count("native host directMarquee: Document changed during marquee\r\n"), 1);
}

// The suite has to be gone before the plug-in starts, so SetUp is replaced: calling the base
// version first would start the host with the drawer still there.
class DirectMarqueeWithoutDrawerTest : public DirectMarqueeTest {
 protected:
  void SetUp() override {
    host().Suites().SetMissingAll(kAIAnnotatorDrawerSuite);
    Start();
  }
};

TEST_F(DirectMarqueeWithoutDrawerTest, TheToolsAreUnavailableAndAPressSaysSoOnce) {
  // Lists each version tried, from v9 down to v5, with its result code and the null pointer that
  // came back.
  const std::string reason =
      "Selection interface unavailable: AI Annotator Drawer Suite v9=1394689636(null) v8=1394689636(null) "
      "v7=1394689636(null) v6=1394689636(null) v5=1394689636(null)";
  EXPECT_EQ(DirectMarqueeFailureText(), reason);
  const simhost::ScriptReply reply = host().Script("Host Capabilities", "{}");
  // Both tools depend on the missing suite, so both must be reported as unavailable with the full
  // reason.
  for (const char* name : {"directMarquee", "directLasso"}) {
    EXPECT_NE(reply.reply.find(std::string("\"") + name + R"(":{"available":false,"reason":")" + reason + "\""),
              std::string::npos)
        << name;
  }
  ThreeRects();
  Pick(kMarquee);
  Mouse(MouseAction::kDown, -5, -5);
  Mouse(MouseAction::kDrag, 15, 15);
  Mouse(MouseAction::kUp, 15, 15);
  // Three events were sent but one line is expected: the drag and the release after a refused
  // press add nothing. The log carries a short message, while the full reason is in the failure
  // text above.
  EXPECT_EQ(Count("native host directMarquee: Direct marquee is unavailable; inspect PexaRur.log\r\n"), 1);
  EXPECT_FALSE(session().active);
}

}  // namespace
}  // namespace pexa
