// The "Host UI" service driven as a panel drives it: ownership and leases, the revision check,
// the command queue run by the dispatch timer, scene commands, and the rollback of a failed
// configure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_services/services.h"
#include "plugin/lifecycle_steps.h"
#include "sdk/suites/ai_control_bar.h"
#include "simhost/ui/menus.h"
#include "tests/host_services/native_host_fixture.h"
#include "tools/services.h"

namespace {

// Both commands set requiresDocument to false, so they can be invoked after SetUp has closed every
// document. A command that leaves the field out needs one.
constexpr char kEventCommands[] =
    R"({"commands":[{"id":"a","title":"A","type":"event","requiresDocument":false},)"
    R"({"id":"b","title":"B","type":"event","requiresDocument":false}]})";

class HostUiTest : public pexa_test::NativeHostTest {
 protected:
  // With no document open, a command that needs one is refused until a test adds a document
  // itself.
  void SetUp() override {
    Start();
    CloseAllDocuments();
  }

  // The revision and config are pasted in as raw JSON, so the caller supplies the quotes: "\"0\""
  // becomes the string "0", while "0" becomes a number. The client is quoted here but not escaped.
  std::string Configure(const std::string& client, const std::string& revision, const std::string& config) {
    return R"({"action":"configure","clientId":")" + client + R"(","revision":)" + revision + R"(,"config":)" +
           config + "}";
  }
  std::string Invoke(const std::string& client, const std::string& command) {
    return R"({"action":"invoke","clientId":")" + client + R"(","command":")" + command + R"("})";
  }
  // Returns the whole reply as text, so comparing two calls covers the owner, the config, the
  // revision and the visibility at once.
  std::string State() { return Reply("Host UI", R"({"action":"state"})"); }

  // The key must be present, because the result of Find is used without a null check.
  std::string Text(const simhost::Json& value, const char* key) { return value.Find(key)->AsString(); }
};

// Walks one UI through its owners. Each refusal is set up so that just one condition is wrong, and
// the steps depend on the revision and the owner left by the steps before them.
TEST_F(HostUiTest, OnePanelOwnsTheUiUntilItsLeaseLapses) {
  EXPECT_EQ(State(),
            R"({"data":{"clientId":"","config":{},"controlsPending":false,"revision":"0","visible":false},)"
            R"("msg":"","type":"success"})");
  EXPECT_EQ(Refusal("Host UI", R"({"action":"state","clientId":"p1"})"), "Unknown field: clientId");
  Subscribe("p1");
  Subscribe("p2");
  // p1 has subscribed by now, so what is lacking is a configuration and not a lease.
  EXPECT_EQ(Refusal("Host UI", Invoke("p1", "a")), "Configure native UI before using it");
  // The revision arrives as the bare number 0. The service takes it as a string only, even when
  // the value itself is current.
  EXPECT_EQ(Refusal("Host UI", Configure("p1", "0", kEventCommands)), "Expected string");
  const std::string withTools =
      R"({"commands":[{"id":"a","title":"A","type":"event","requiresDocument":false}],"tools":["a"]})";
  simhost::Json state = Data("Host UI", Configure("p1", "\"0\"", withTools));
  EXPECT_EQ(Text(state, "clientId"), "p1");
  EXPECT_EQ(Text(state, "revision"), "1");
  // The request named "a" under tools, yet the stored config holds an empty list.
  EXPECT_TRUE(state.Find("config")->Find("tools")->AsArray().empty());
  // The first configure raised the revision to 1, so "0" is stale even when it comes from the
  // owner.
  EXPECT_EQ(Refusal("Host UI", Configure("p1", "\"0\"", kEventCommands)),
            "Native UI changed; read its state before configuring");
  // p2 sends the current revision, which leaves ownership as the only ground for refusal.
  EXPECT_EQ(Refusal("Host UI", Configure("p2", "\"1\"", kEventCommands)), "Another CEP panel owns the native UI");
  EXPECT_EQ(Refusal("Host UI", Invoke("p2", "a")), "Another CEP panel owns the native UI");
  // p2 also subscribed before the jump, so it subscribes again to hold a live lease before it
  // takes over.
  win32sim::AdvanceTicks(30001);
  Subscribe("p2");
  // Revision "1" is still accepted: neither the refusals nor the lapsed lease raised it.
  EXPECT_EQ(Text(Data("Host UI", Configure("p2", "\"1\"", kEventCommands)), "clientId"), "p2");
  // p2 is the owner by now, yet p1 is told about its lease, so the lease is checked before
  // ownership.
  EXPECT_EQ(Refusal("Host UI", Invoke("p1", "a")), "Native client lease expired; reconnect the panel");
}

TEST_F(HostUiTest, RefusalsChangeNothing) {
  Subscribe("p1");
  Subscribe("p2");
  Data("Host UI", Configure("p1", "\"0\"", kEventCommands));
  const std::string before = State();
  // Each request breaks one rule while p1 owns the UI at revision 1. p3 never subscribed and so
  // fails on its lease. "a b" fails on the space in the identifier. The last case sends the
  // current revision, so what refuses it is the menu entry "a", which its empty command list does
  // not define.
  const struct {
    std::string request;
    const char* message;
  } cases[] = {
      {R"({"clientId":"p1"})", "Missing field: action"},
      {R"({"action":"show","clientId":"p1"})", "Missing field: visible"},
      {R"({"action":"show","clientId":"p1","visible":true})", "Configure control bar controls before showing it"},
      {R"({"action":"show","clientId":"p2","visible":false})", "Another CEP panel owns the native UI"},
      {R"({"action":"invoke","clientId":"p1","command":"a b"})", "Identifier must use letters, digits, . _ -"},
      {R"({"action":"close","clientId":"p1"})", "Unknown native UI action"},
      {R"({"action":"state","clientId":"p1","x":1})", "Unknown field: clientId"},
      {R"({"action":"invoke","clientId":"p3","command":"a"})", "Native client lease expired; reconnect the panel"},
      {Configure("p1", "\"1\"", R"({"commands":[],"menus":["a"]})"), "Unknown or duplicate UI command"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(Refusal("Host UI", c.request), c.message);
  }
  // A refusal that raised the revision, changed the owner or stored part of a config would show up
  // in this text.
  EXPECT_EQ(State(), before);
}

// A host whose menus did not register refuses a configuration with menu items before anything
// changes, and takes one without.
TEST_F(HostUiTest, MenusAreRefusedWhenTheNativeMenusDidNotRegister) {
  // SetUp has already started the host with its menus, so it has to be shut down and started again
  // for the missing suite to take effect.
  host().Shutdown();
  host().Suites().SetMissing("AI Menu Suite", 11);
  ASSERT_EQ(host().Startup(), kNoErr);
  Subscribe("p1");
  const std::string menus =
      R"({"commands":[{"id":"a","title":"A","type":"event"}],"menus":["a"]})";
  EXPECT_EQ(Refusal("Host UI", Configure("p1", "\"0\"", menus)), "Native menus are unavailable");
  // An empty clientId shows that the refused panel did not become the owner.
  EXPECT_EQ(Text(Data("Host UI", R"({"action":"state"})"), "clientId"), "");
  // Revision "0" is still the current one after the refusal, so the same panel can configure at
  // once and reaches 1.
  EXPECT_EQ(Text(Data("Host UI", Configure("p1", "\"0\"", kEventCommands)), "revision"), "1");
}

// Likewise a host without a control bar refuses a configuration with controls.
TEST_F(HostUiTest, ControlsAreRefusedWhenTheHostHasNoControlBar) {
  host().Shutdown();
  host().Suites().SetMissing(kAIControlBarSuite, kAIControlBarSuiteVersion);
  ASSERT_EQ(host().Startup(), kNoErr);
  Subscribe("p1");
  const std::string controls =
      R"({"commands":[{"id":"a","title":"A","type":"event","requiresDocument":false}],)"
      R"("controls":[{"id":"go","type":"button","label":"Go","command":"a"}]})";
  const std::string before = State();
  EXPECT_EQ(Refusal("Host UI", Configure("p1", "\"0\"", controls)), "Native control bar is unavailable");
  EXPECT_EQ(State(), before);
  EXPECT_EQ(Text(Data("Host UI", Configure("p1", "\"0\"", kEventCommands)), "revision"), "1");
}

// Invoking only queues a command; a dispatch tick takes one from the queue and publishes it to the
// journal.
TEST_F(HostUiTest, InvokedCommandsRunOnePerTickAndAtMostSixteenWait) {
  Subscribe("p1");
  Data("Host UI", Configure("p1", "\"0\"", kEventCommands));
  EXPECT_EQ(Reply("Host UI", Invoke("p1", "a")), R"({"data":{"queued":true},"msg":"","type":"success"})");
  // The reply already said queued, but nothing is published until the timer has run.
  EXPECT_TRUE(JournalEvents("p1", "command").empty());
  DispatchTick();
  std::vector<simhost::Json> commands = JournalEvents("p1", "command");
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(Text(commands[0], "clientId"), "p1");
  EXPECT_EQ(Text(commands[0], "id"), "a");
  EXPECT_EQ(Text(commands[0], "source"), "cep");
  // Together with the three fields above, the count rules out any further field in the event.
  EXPECT_EQ(commands[0].AsObject().size(), 3u);

  // Fills the empty queue to its limit of sixteen, alternating "b" and "a", so the next invoke is
  // the seventeenth and is refused.
  for (int i = 0; i < 16; ++i) Data("Host UI", Invoke("p1", i % 2 ? "a" : "b"));
  EXPECT_EQ(Refusal("Host UI", Invoke("p1", "a")), "Too many pending native commands");
  // One tick takes the queue from 16 to 15, which makes room for exactly one more invoke. The
  // journal then holds two commands: the one from the first tick and this one.
  DispatchTick();
  Data("Host UI", Invoke("p1", "a"));
  EXPECT_EQ(JournalEvents("p1", "command").size(), 2u);
  // The queue is full again here, yet the answer is about the id, so the command is looked up
  // before the limit is applied.
  EXPECT_EQ(Refusal("Host UI", Invoke("p1", "zz")), "Unknown native UI command");
}

// The document is checked twice: an invoke is refused when none is open, and a queued command is
// dropped when the current document is no longer the one it was queued under.
TEST_F(HostUiTest, CommandsCheckTheDocumentWhenQueuedAndAgainWhenRun) {
  Subscribe("p1");
  Data("Host UI", Configure("p1", "\"0\"", R"({"commands":[{"id":"doc","title":"D","type":"event"}]})"));
  EXPECT_EQ(Refusal("Host UI", Invoke("p1", "doc")), "Command is unavailable in the current document");
  host().AddDocument(simhost::Document::New());
  Data("Host UI", Invoke("p1", "doc"));
  host().AddDocument(simhost::Document::New());  // the user switched documents before the tick
  // A document is open at this point, so the tick must compare it with the one from the time of
  // the invoke; merely having one is not enough.
  DispatchTick();
  EXPECT_TRUE(JournalEvents("p1", "command").empty());
  // The invoke was already answered with success, so the panel learns of the dropped command
  // through an error event.
  const std::vector<simhost::Json> errors = JournalEvents("p1", "error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(Text(errors[0], "operation"), "command");
  EXPECT_EQ(Text(errors[0], "message"), "Document changed before command execution");
}

// A scene command takes the same queue as an event command, but running it starts a session in the
// Interactive Scene service, which the panel then addresses by the id from the event.
TEST_F(HostUiTest, ASceneCommandBeginsAnInteractionUnderANewSceneSession) {
  host().OpenDocument(simhost::Document::New());
  Subscribe("p1");
  const std::string scene = R"({"protocol":1,"steps":[{"key":"a"}],"items":[{"id":"l","type":"line","from":[0,0],"to":"a"}]})";
  Data("Host UI", Configure("p1", "\"0\"",
                            R"({"commands":[{"id":"measure","title":"M","type":"scene","requiresDocument":false,)"
                            R"("scene":)" + scene + "}]}"));
  Data("Host UI", Invoke("p1", "measure"));
  DispatchTick();
  const std::vector<simhost::Json> started = JournalEvents("p1", "interactionStarted");
  ASSERT_EQ(started.size(), 1u);
  const std::string sessionId = Text(started[0], "sessionId");
  // The id is the host session, "-scene-" and a decimal number. Only the digits are checked,
  // because the number comes from a counter shared with other kinds of id.
  const std::string prefix = hostSession() + "-scene-";
  ASSERT_EQ(sessionId.rfind(prefix, 0), 0u) << sessionId;
  EXPECT_EQ(sessionId.find_first_not_of("0123456789", prefix.size()), std::string::npos) << sessionId;
  EXPECT_EQ(Text(started[0], "id"), "measure");
  // A scene command publishes interactionStarted in place of the command event.
  EXPECT_TRUE(JournalEvents("p1", "command").empty());
  const simhost::Json status = Data("Interactive Scene", R"({"action":"status","sessionId":")" + sessionId + "\"}");
  EXPECT_EQ(Text(status, "state"), "collecting");
  EXPECT_EQ(Text(status, "sessionId"), sessionId);
  EXPECT_EQ(pexa::ActiveInteractionId(), sessionId);
  // The panel that owns it goes away: the interaction ends with it.
  Data("Host Events", EventsRequest("release", "p1"));
  // The ended session can still be queried, which is how its final state and reason are read.
  const simhost::Json ended = Data("Interactive Scene", R"({"action":"status","sessionId":")" + sessionId + "\"}");
  EXPECT_EQ(Text(ended, "state"), "cancelled");
  EXPECT_EQ(Text(ended, "reason"), "Native UI client disconnected");
}

// The native services reach the tools only through the hooks start-up sets; without them the
// tools are simply not there, and nothing fails harder than a refusal.
TEST_F(HostUiTest, WithoutTheToolHooksTheToolsAreNotThere) {
  Subscribe("p1");
  pexa::ClearToolHooks();
  const std::string scene = R"({"protocol":1,"steps":[{"key":"a"}],"items":[{"id":"l","type":"line","from":[0,0],"to":"a"}]})";
  // The scene is refused while configuring, not later when the command would run.
  EXPECT_EQ(Refusal("Host UI", Configure("p1", "\"0\"",
                                         R"({"commands":[{"id":"measure","title":"M","type":"scene","scene":)" +
                                             scene + "}]}")),
            "Not available");
  EXPECT_EQ(Refusal("Live Object", "{}"), "Not available");
  // Takes a copy, because Find points into a reply that is gone at the end of this statement.
  const simhost::Json features = *Data("Host Capabilities", "{}").Find("features");
  for (const char* name : {"directMarquee", "directLasso", "liveObject", "interactiveScene"})
    EXPECT_EQ(features.Find(name)->Dump(), R"({"available":false,"reason":""})") << name;
  // Event commands and the release of a client do not need the hooks, so both still succeed.
  Data("Host UI", Configure("p1", "\"0\"", kEventCommands));
  Data("Host Events", EventsRequest("release", "p1"));

  pexa::SetToolHooks(pexa::PluginToolHooks());
  // The complaint about a field shows that the request reaches the tool again.
  EXPECT_EQ(Refusal("Live Object", "{}"), "Missing field: action");
}

TEST_F(HostUiTest, AFailedConfigureLeavesStateAndMenuItemsAsTheyWere) {
  Subscribe("p1");
  // The text stops inside the menus array, so that each configure can append its own items and
  // close the JSON.
  const std::string menus =
      R"({"commands":[{"id":"a","title":"A","type":"event"},{"id":"b","title":"B","type":"event"},)"
      R"({"id":"c","title":"C","type":"event"},{"id":"d","title":"D","type":"event"}],"menus":[)";
  Data("Host UI", Configure("p1", "\"0\"", menus + R"("a","b"]})"));
  const std::string before = State();
  simhost::Menus& hostMenus = host().Service<simhost::Menus>();
  // Counting starts here: "c" is the first item added for the new menu and "d" the second, so the
  // failure comes when the old menu is already being replaced and has to be put back.
  hostMenus.FailCall(simhost::MenuCall::kAddItem, 2, 1234);
  EXPECT_EQ(Refusal("Host UI", Configure("p1", "\"1\"", menus + R"("c","d"]})")),
            "Create native command menu (SDK 1234)");
  EXPECT_EQ(State(), before);
  // The control bar item stays first, and the restored items keep their order; neither "c" nor "d"
  // remains.
  EXPECT_EQ(hostMenus.ItemNames("Pexa Native Commands"),
            (std::vector<std::string>{"Pexa.Native.ControlBar", "Pexa.Native.a", "Pexa.Native.b"}));
  EXPECT_EQ(hostMenus.Named("Pexa.Native.a")->text, "A");
  // A rollback that succeeds is not reported; the refusal is all the panel sees.
  EXPECT_TRUE(JournalEvents("p1", "error").empty());
}

// After a rollback that failed too, an item of the newer configuration is left in the host's menu
// (at the place of the restored menu's first item): it is disabled, and picking it runs nothing.
TEST_F(HostUiTest, AnItemLeftByAFailedRollbackRunsNothing) {
  Subscribe("p1");
  const std::string commands =
      R"({"commands":[{"id":"a","title":"A","type":"event"},{"id":"b","title":"B","type":"event"},)"
      R"({"id":"c","title":"C","type":"event"}],"menus":[)";
  // These commands need a document. With one open, the disabled item below cannot be put down to a
  // missing document.
  host().AddDocument(simhost::Document::New());
  Data("Host UI", Configure("p1", "\"0\"", commands + R"("a"]})"));
  simhost::Menus& hostMenus = host().Service<simhost::Menus>();
  hostMenus.FailCall(simhost::MenuCall::kAddItem, 2, 1234);     // "c" of the new menu
  // The first removal is the old "a", making way for the new menu; the second is the new "b",
  // which therefore stays behind.
  hostMenus.FailCall(simhost::MenuCall::kRemoveItem, 2, 4321);  // "b" while rolling back
  // The panel still gets the error that started the rollback; the failure of the rollback itself
  // goes to the journal.
  EXPECT_EQ(Refusal("Host UI", Configure("p1", "\"1\"", commands + R"("b","c"]})")),
            "Create native command menu (SDK 1234)");
  const std::vector<simhost::Json> errors = JournalEvents("p1", "error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(Text(errors[0], "operation"), "ui.rollback");
  EXPECT_EQ(Text(errors[0], "message"), "Could not restore the previous native UI configuration");

  simhost::HostMenuItem* left = hostMenus.Named("Pexa.Native.b");
  ASSERT_NE(left, nullptr);
  // The item is disabled in answer to the update message, so that message has to come before the
  // check.
  EXPECT_EQ(simhost::SendMenuByName(host(), "AI Update", "Pexa.Native.b"), kNoErr);
  EXPECT_FALSE(left->enabled);
  // The pick is sent although the item is disabled. It returns no error to the host; the unknown
  // command is reported as the second journal event, after the one from the rollback.
  EXPECT_EQ(simhost::SendMenuByName(host(), "AI Go", "Pexa.Native.b"), kNoErr);
  DispatchTick();
  EXPECT_TRUE(JournalEvents("p1", "command").empty());
  ASSERT_EQ(JournalEvents("p1", "error").size(), 2u);
  EXPECT_EQ(Text(JournalEvents("p1", "error")[1], "message"), "Unknown native UI command");
}

}  // namespace
