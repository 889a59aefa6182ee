// "Interactive Scene" through PluginMain as the host drives it: script requests, timer ticks on
// the tick clock, notifiers, keys through the UI thread's hooks, the host's tools and the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32sim/win32sim.h"
#include "simhost/json.h"
#include "simhost/messages.h"
#include "simhost/steps.h"
#include "simhost/suites/tools.h"
#include "simhost/ui/panel_events.h"
#include "simhost/ui/timers.h"
#include "simhost/ui/tool_events.h"
#include "tests/support/test_env.h"
#include "tests/tools/interaction_fixture.h"
#include "tools/services.h"

namespace pexa {
namespace {

// Error code that a later test injects into the host's tool selection by name, to drive the
// plug-in onto its fallback when a tool can't be restored.
constexpr ASErr kRefused = PEXA_FOURCC('N', 'O', 'G', 'O');
// Two click steps, of which only the first has a prompt, so a fresh session reports "First point".
// The text sits at t 0.5 between both points and shows their distance. The scene has no snap
// entry; the begin test pins what is reported then: disabled, tolerance 8.
constexpr char kScene[] =
    R"({"protocol":1,"name":"Measure","steps":[{"key":"a","prompt":"First point"},{"key":"b"}],)"
    R"("items":[{"id":"l","type":"line","from":"a","to":"b"},)"
    R"({"id":"t","type":"text","at":{"op":"mix","a":"a","b":"b","t":0.5},)"
    R"("text":{"value":{"op":"distance","a":"a","b":"b"},"suffix":" pt"}}]})";

// The session's own requests, with the panel-event library, the tools and the lifecycle timer.
class InteractiveSceneTest : public InteractionTest {
 protected:
  // Takes the place of the fixture's Start in these tests. The library has to be installed before
  // the plug-in starts, so that start-up finds it and the log can report events as well as
  // queries.
  void Start(bool withLibrary = false) {
    if (withLibrary) panel().Install(host());
    InteractionTest::Start();
  }
  simhost::PanelEventsLibrary& panel() { return host().Service<simhost::PanelEventsLibrary>(); }
  simhost::Tools& tools() { return host().Service<simhost::Tools>(); }
  // Dereferences the lookup unchecked, so call it once a timer of this name exists, as it does
  // after Start.
  simhost::HostTimer& timer() { return *host().Service<simhost::Timers>().Named("Pexa interaction lifecycle"); }
  // Delivers one timer message by hand. It does not move the clock: lease tests advance the tick
  // count first and then call this to let the plug-in notice.
  void Tick() { EXPECT_EQ(simhost::SendTimerMessage(host(), timer().handle()), kNoErr); }

  // For requests expected to fail: it reads the raw reply instead of going through Data, checks
  // that its type is "error" and returns the message for an exact comparison.
  std::string Refusal(const std::string& request) {
    simhost::Json reply = Reply(request);
    EXPECT_EQ(reply.Find("type")->AsString(), "error") << request;
    return reply.Find("msg")->AsString();
  }
  // `extra` is pasted in after the scene, so it must bring its own leading comma: ,"leaseMs":0
  // gives a leaseMs member beside the scene, not inside it. Nothing is escaped, so the id must be
  // plain text and the scene valid JSON.
  static std::string Begin(const std::string& id, const std::string& extra = "", const std::string& scene = kScene) {
    return R"({"action":"begin","sessionId":")" + id + R"(","scene":)" + scene + extra + "}";
  }
  // Same convention as Begin: extra members start with a comma and land after sessionId.
  static std::string Request(const std::string& action, const std::string& id, const std::string& extra = "") {
    return R"({"action":")" + action + R"(","sessionId":")" + id + "\"" + extra + "}";
  }
  // Asking is not passive: a status request refreshes the lease and acts on an Escape already
  // seen. Tests that must not disturb a running session use IsInteractionCollecting() instead.
  std::string State(const std::string& id) { return Data(Request("status", id)).Find("state")->AsString(); }
  std::string Reason(const std::string& id) { return Data(Request("status", id)).Find("reason")->AsString(); }
  void RunLease(uint64_t start);
};

TEST_F(InteractiveSceneTest, BeginSelectsTheToolAndCancelRestoresThePreviousOne) {
  Start();
  ASSERT_EQ(SelectedTool(), simhost::kHostSelectToolName);
  // A lease of 0 is accepted although it lies below the 30000 minimum for other values. The full
  // dump below pins the reply's members and a first revision of 1.
  const simhost::Json begun = Data(Begin("s1", R"(,"leaseMs":0)"));
  EXPECT_EQ(begun.Dump(),
            R"({"created":0,"points":{},"prompt":"First point","reason":"","revision":1,"sessionId":"s1",)"
            R"("snap":{"enabled":false,"tolerancePx":8},"snapped":false,"state":"collecting","step":0})");
  EXPECT_EQ(SelectedTool(), "Pexa Interactive");
  EXPECT_TRUE(timer().active);
  EXPECT_TRUE(IsInteractionCollecting());
  EXPECT_EQ(ActiveInteractionId(), "s1");
  // An identical begin answers the state with its items; another scene under the id is refused.
  EXPECT_EQ(Data(Begin("s1")).Find("items")->Dump(), "[]");
  // What counts as identical is the scene under the id: the repeat above left out leaseMs and was
  // still accepted, while this one brings another scene and is refused.
  EXPECT_EQ(Refusal(Begin("s1", R"(,"leaseMs":30000)",
                          R"({"protocol":1,"steps":[{"key":"a"}],"items":[{"id":"l","type":"line","from":[0,0],"to":"a"}]})")),
            "Session ID reused with different scene");
  EXPECT_EQ(Refusal(Begin("s2")), "Another interaction is active; cancel its owning session first");
  // A foreign id can neither replace nor cancel the running session; s1 is still there to be
  // cancelled below.
  EXPECT_EQ(Refusal(Request("cancel", "s2")), "Session is not owned by this request");

  const simhost::Json cancelled = Data(Request("cancel", "s1"));
  EXPECT_EQ(cancelled.Find("state")->AsString(), "cancelled");
  EXPECT_EQ(cancelled.Find("reason")->AsString(), "Cancelled by controller");
  // Begin made revision 1 and the cancel made 2. Repeating the cancel below leaves it at 2, so
  // controllers can retry without causing a new state change.
  EXPECT_EQ(cancelled.Find("revision")->AsNumber(), 2);
  EXPECT_EQ(cancelled.Find("prompt")->AsString(), "");
  EXPECT_EQ(SelectedTool(), simhost::kHostSelectToolName);
  EXPECT_FALSE(timer().active);
  EXPECT_EQ(Data(Request("cancel", "s1")).Find("revision")->AsNumber(), 2);  // already ended
  // A new session replaces the ended one, which answers from the archive.
  Data(Begin("s2"));
  EXPECT_EQ(State("s1"), "cancelled");
  // An archived session can still be read, but its id can't be begun again or cancelled. Before s2
  // replaced it, the same cancel of the ended s1 was answered normally.
  EXPECT_EQ(Refusal(Begin("s1")), "Session ID has already finished");
  EXPECT_EQ(Refusal(Request("cancel", "s1")), "Session is not owned by this request");
}

TEST_F(InteractiveSceneTest, RequestsAreCheckedInOrder) {
  host().Suites().SetMissingAll("AI Plugin Group Suite");  // no live objects, so no editable scenes
  Start();
  struct Case {
    std::string request;
    const char* failure;
  };
  const std::string sceneless = R"({"action":"begin","scene":{}})";
  // Each request isolates one check. A lease of 29999 passes the integer range and fails the lease
  // rule, while 300001 already fails the range, hence two messages for one field. The division
  // uses the x of a point not yet picked and is refused at begin, before any click. The unknown
  // action "spin" gets the ownership message because no session "s" is active.
  const Case cases[] = {
      {R"({"sessionId":"s"})", "Missing field: action"},
      {R"({"action":"begin","scene":{}})", "Missing field: sessionId"},
      {Begin(std::string(129, 'x')), "Invalid sessionId"},
      {Begin(""), "Invalid sessionId"},
      {Begin("s", R"(,"leaseMs":29999)"), "leaseMs must be 0 or 30000..300000"},
      {Begin("s", R"(,"leaseMs":300001)"), "Integer out of range"},
      {Begin("s", R"(,"leaseMs":1.5)"), "Integer out of range"},
      {Begin("s", R"(,"liveObject":{})"), "Invalid or unsupported editable scene"},
      {Begin("s", R"(,"extra":1)"), "Unknown field: extra"},
      {Begin("s", "", R"({"protocol":1,"steps":[{"key":"a"}],"items":[{"id":"l","type":"line","from":[0,0],)"
                      R"("to":[{"op":"div","a":1,"b":{"op":"x","point":"a"}},0]}]})"),
       "Division by zero"},
      {Request("status", "nobody"), "Unknown or expired session"},
      {Request("update", "nobody"), "Session is not owned by this request"},
      {R"({"action":"spin","sessionId":"s"})", "Session is not owned by this request"},
  };
  for (const Case& c : cases) {
    // Cut to 120 characters because the requests with a long id or a whole scene would swamp the
    // failure output.
    SCOPED_TRACE(c.request.substr(0, 120));
    EXPECT_EQ(Refusal(c.request), c.failure);
  }
  // Nothing was begun: no document is needed until a begin passes its checks.
  EXPECT_EQ(ActiveInteractionId(), "");
  while (host().HasDocument()) host().CloseDocument(0);
  // The same kind of request with nothing wrong in it, so the missing document is what stops it.
  EXPECT_EQ(Refusal(Begin("s")), "Open a document first");
}

TEST_F(InteractiveSceneTest, UpdateAndResumeDragKeepTheSessionOnFailure) {
  Start();
  Data(Begin("s1"));
  EXPECT_EQ(Refusal(Request("update", "s1")), "Update requires items or snap");
  // Both refused updates must leave the session untouched; the status that follows still reports
  // revision 1, and the first accepted update moves it to 2.
  EXPECT_EQ(Refusal(Request("update", "s1", R"(,"items":[{"id":"x","type":"blob"}])")), "Unknown item type: blob");
  EXPECT_EQ(Data(Request("status", "s1")).Find("revision")->AsNumber(), 1);
  const simhost::Json updated = Data(Request("update", "s1", R"(,"snap":{"enabled":false,"tolerancePx":4})"));
  EXPECT_EQ(updated.Find("revision")->AsNumber(), 2);
  EXPECT_EQ(updated.Find("snap")->Dump(), R"({"enabled":false,"tolerancePx":4})");
  // Revision 2 is the current one, so the refusal comes from the scene, which has no repeating
  // drag, and not from a stale revision.
  EXPECT_EQ(Refusal(Request("resumeDrag", "s1", R"(,"revision":2)")), "Not a repeating drag session");
  Data(Request("cancel", "s1"));
  // The cancelled s1 has not been replaced yet, so it still counts as owned and the update fails
  // on its state instead of its id.
  EXPECT_EQ(Refusal(Request("update", "s1", R"(,"snap":{})")), "Session is not collecting points");

  const std::string drag =
      R"({"protocol":1,"mode":"data","drag":true,"repeatDrag":true,"steps":[{"key":"a"},{"key":"b"}],)"
      R"("items":[{"id":"l","type":"line","from":"a","to":"b"}]})";
  Data(Begin("d1", "", drag));
  // This scene does repeat drags and 1 is its current revision, but no drag has been made, so
  // there is no gesture to resume. The refusal leaves the session collecting.
  EXPECT_EQ(Refusal(Request("resumeDrag", "d1", R"(,"revision":1)")), "Gesture is no longer current");
  EXPECT_EQ(State("d1"), "collecting");
}

// The lease runs on the 32-bit tick count: 30,000 ms after the last refresh the session lives on,
// a millisecond more ends it at the next tick.
void InteractiveSceneTest::RunLease(uint64_t start) {
  // The clock is set before Start so that the plug-in sees just this time line from its first
  // reading.
  win32sim::SetTickCount(start);
  Start();
  Data(Begin("s", R"(,"leaseMs":30000)"));
  win32sim::AdvanceTicks(20000);
  // The refresh under test: from here the lease counts anew. Without it the session would already
  // be 50,000 ms old at the first tick below, well past its 30,000.
  Data(Request("status", "s"));
  win32sim::AdvanceTicks(30000);
  Tick();
  // Checked without a status request, which would refresh the lease and spoil the next step. The
  // elapsed time is exactly 30,000 here and 30,001 after the next advance, so the limit itself is
  // still alive.
  EXPECT_TRUE(IsInteractionCollecting());
  win32sim::AdvanceTicks(1);
  Tick();
  EXPECT_FALSE(IsInteractionCollecting());
  EXPECT_EQ(State("s"), "cancelled");
  EXPECT_EQ(Reason("s"), "Controller disconnected (lease expired)");
  EXPECT_EQ(SelectedTool(), simhost::kHostSelectToolName);
}

TEST_F(InteractiveSceneTest, TheLeaseEndsTheSessionAtTheFirstTickPastIt) { RunLease(1000000); }
// Begin happens 10,001 ticks before the 32-bit count returns to 0, and the refresh 20,000 ticks
// later reads 9,999. A plain comparison of the two readings would put the refresh before the
// begin; elapsed time has to be taken as an unsigned 32-bit difference.
TEST_F(InteractiveSceneTest, TheLeaseCountsAcrossTheTickCountsWrap) { RunLease(uint64_t{0xFFFFFFFF} - 10000); }

TEST_F(InteractiveSceneTest, EscapeEndsAClickSceneAtTheNextTickAndTheKeyReachesTheHost) {
  Start();
  Data(Begin("s"));
  simhost::TypeCanvasKey(host(), VK_ESCAPE, 27, false);
  EXPECT_FALSE(host().Service<simhost::CanvasInput>().keysSeen.empty());  // observed, not swallowed
  // The key alone ends nothing; State() here would end the session through its status request and
  // hide that the tick does it.
  EXPECT_TRUE(IsInteractionCollecting());
  Tick();
  EXPECT_EQ(State("s"), "cancelled");
  EXPECT_EQ(Reason("s"), "Escape");
  // Escape seen by a status request ends the session there.
  Data(Begin("t"));
  simhost::TypeCanvasKey(host(), VK_ESCAPE, 27, false);
  // No Tick in between: the status request inside Reason() is what handles the key.
  EXPECT_EQ(Reason("t"), "Escape");
}

TEST_F(InteractiveSceneTest, CoordinateChangesAndShutDownEndTheSession) {
  Start();
  for (const char* notifier : {"AI Document Ruler Origin Changed Notifier", "AI Document Changed Notifier"}) {
    SCOPED_TRACE(notifier);
    std::string id = "n";
    // Index 12 is the first letter after "AI Document ", giving "nR" and "nC". The ids must differ
    // because a finished one can't be begun again.
    id += notifier[12];
    Data(Begin(id));
    host().Notify(notifier);
    EXPECT_EQ(State(id), "cancelled");
    EXPECT_EQ(Reason(id), "Document/view coordinate context changed");
    EXPECT_EQ(SelectedTool(), simhost::kHostSelectToolName);
  }
  // The user moves the ruler origin (a step of the host): the notifier ends the session too.
  Data(Begin("ruler"));
  simhost::StepRunner steps(host());
  steps.Run(R"({"rulerOrigin": [12, -4]})", 1);
  EXPECT_EQ(host().CurrentDocument().rulerOrigin().x, 12);
  EXPECT_EQ(host().CurrentDocument().rulerOrigin().y, -4);
  EXPECT_EQ(Reason("ruler"), "Document/view coordinate context changed");
  // One coordinate is not a point, so the step itself must be rejected.
  EXPECT_THROW(steps.Run(R"({"rulerOrigin": [12]})", 2), simhost::StepError);

  // The previous tool is restored by name; when that fails, the host's selection tool is.
  ASSERT_EQ(simhost::PickTool(host(), tools().Find("Pexa Selection Marquee")), kNoErr);
  Data(Begin("r1"));
  Data(Request("cancel", "r1"));
  EXPECT_EQ(SelectedTool(), "Pexa Selection Marquee");
  Data(Begin("r2"));
  // Armed between begin and cancel, so that the restoring call is the one to meet the failure. The
  // session must still end as cancelled, with the fallback noted in the log.
  host().Suites().SetFunctionFailureAt("AI Tool Suite", 19, kAIToolSetSelectedByNamePosition, kRefused, 1);
  Data(Request("cancel", "r2"));
  EXPECT_EQ(SelectedTool(), simhost::kHostSelectToolName);
  EXPECT_EQ(State("r2"), "cancelled");
  EXPECT_NE(Log().find("Previous tool unavailable; restoring Selection\r\n"), std::string::npos);

  // Another tool chosen ends the session and that tool stays.
  Data(Begin("picked"));
  ASSERT_EQ(simhost::PickTool(host(), tools().Find("Pexa Selection Lasso")), kNoErr);
  EXPECT_EQ(State("picked"), "cancelled");
  EXPECT_EQ(Reason("picked"), "Tool changed");
  // The user's choice wins: restoring the earlier tool here would undo the click that ended the
  // session.
  EXPECT_EQ(SelectedTool(), "Pexa Selection Lasso");

  // Shut-down mid-interaction ends it and leaves the interactive tool selected.
  Data(Begin("last"));
  EXPECT_TRUE(timer().active);
  // Unlike a cancel, shutting down stops the timer without switching tools back.
  host().Shutdown();
  started_ = false;
  EXPECT_EQ(SelectedTool(), "Pexa Interactive");
  EXPECT_FALSE(timer().active);

}

TEST_F(InteractiveSceneTest, TheArchiveKeepsTheNewest32EndedSessions) {
  Start();
  for (int i = 0; i < 33; ++i) {
    std::string id = "s";  // appended: GCC 12 warns falsely on "s" + std::to_string(i)
    id += std::to_string(i);
    Data(Begin(id));
    Data(Request("cancel", id));
  }
  // A session enters the archive when the next one replaces it. This begin pushes in s32, the 33rd
  // ended session, so s0 drops out and s1 becomes the oldest kept.
  Data(Begin("current"));
  EXPECT_EQ(Refusal(Request("status", "s0")), "Unknown or expired session");
  const simhost::Json archived = Data(Request("status", "s1", R"(,"includeGeometry":true)"));
  EXPECT_EQ(archived.Find("state")->AsString(), "cancelled");
  EXPECT_NE(archived.Find("items"), nullptr);
  // The items are archived too, but a status reply carries them just when includeGeometry asks for
  // them.
  EXPECT_EQ(Data(Request("status", "s1")).Find("items"), nullptr);
}

TEST_F(InteractiveSceneTest, EachStateChangeIsPushedToThePanelsWithoutGeometry) {
  Start(true);
  EXPECT_NE(Log().find("interactive protocol 1 ready (events + query)\r\n"), std::string::npos);
  Data(Begin("s"));
  Data(Request("status", "s"));
  // Makes the cancel's dispatch report failure. The library still records the event, so two are
  // counted below, and the session must end regardless of the panels.
  panel().dispatchResult = 7;
  Data(Request("cancel", "s"));
  // One for begin and one for cancel; the status request between them changes nothing and pushes
  // nothing.
  ASSERT_EQ(panel().events.size(), 2u);
  EXPECT_EQ(panel().events[0].type, "com.pexaworks.interactiveScene");
  EXPECT_EQ(simhost::Json::Parse(panel().events[0].data).Find("state")->AsString(), "collecting");
  EXPECT_EQ(simhost::Json::Parse(panel().events[1].data).Find("state")->AsString(), "cancelled");
  EXPECT_EQ(simhost::Json::Parse(panel().events[1].data).Find("items"), nullptr);
  EXPECT_NE(Log().find("interactive scene: event dispatch failed; status query available\r\n"), std::string::npos);
}

TEST_F(InteractiveSceneTest, WithoutTheToolSuiteOnlyCapabilitiesAnswer) {
  host().Suites().SetMissingAll("AI Tool Suite");
  Start();
  const simhost::Json capabilities = Data(R"({"action":"capabilities"})");
  // Start-up without the suite must not fail outright: the plug-in stays able to explain itself
  // here, while requests that need a session are refused with one common message.
  EXPECT_FALSE(capabilities.Find("ready")->AsBool());
  EXPECT_NE(capabilities.Find("startupError")->AsString(), "");
  EXPECT_EQ(Refusal(Begin("s")), "Interactive tool unavailable; inspect PexaRur.log");
  EXPECT_EQ(Refusal(Request("status", "s")), "Interactive tool unavailable; inspect PexaRur.log");
}

TEST_F(InteractiveSceneTest, CapabilitiesNameTheFeaturesAndProbeEighteenSuites) {
  host().Suites().SetMissingAll("AI Hit Test Suite");
  host().Suites().SetMissingAll("AI Plugin Group Suite");  // no live objects, so no editable scenes
  Start();
  const simhost::Json capabilities = Data(R"({"action":"capabilities","diagnostics":true})");
  // A missing Hit Test suite does not make the tool unready; it only rules out scenes that snap,
  // as the last check shows.
  EXPECT_TRUE(capabilities.Find("ready")->AsBool());
  EXPECT_EQ(capabilities.Find("toolSuiteVersion")->AsNumber(), 19);
  EXPECT_EQ(capabilities.Find("leaseMs")->AsNumber(), 30000);
  EXPECT_EQ(capabilities.Find("features")->AsString(),
            "line,path,arc,text,group,pointExpressions,scalarExpressions,clickSteps,shiftAngle,escape,artwork,data,"
            "update,anchorSnap,dragPoints,repeatDrag");
  const auto& rows = capabilities.Find("suites")->AsArray();
  // An unavailable suite keeps its row, so the count and the positions hold whatever the host
  // offers. Its errorCode is compared as text, since the reply carries it as a string.
  ASSERT_EQ(rows.size(), 18u);
  EXPECT_EQ(rows[0].Find("name")->AsString(), "AI Tool Suite");
  EXPECT_EQ(rows[10].Find("name")->AsString(), "AI Hit Test Suite");
  EXPECT_FALSE(rows[10].Find("available")->AsBool());
  EXPECT_EQ(rows[10].Find("errorCode")->AsString(), "1394689636");
  // A scene that snaps needs the Hit Test suite.
  EXPECT_EQ(Refusal(Begin("s", "", R"({"protocol":1,"snap":{"enabled":true},"steps":[{"key":"a"}],)"
                                   R"("items":[{"id":"l","type":"line","from":[0,0],"to":"a"}]})"))
                .rfind("AI Hit Test Suite", 0),
            0u);
}

}  // namespace
}  // namespace pexa
