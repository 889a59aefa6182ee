// Script shortcuts on the real message loop: a panel connects and binds Ctrl+S, key presses go
// through the thread's queue and its WH_GETMESSAGE hook to the dispatcher window, and the
// request's life cycle runs to the finish message box. The host's own window holds the focus
// and records the key-downs that reach it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32.h"
// After the system headers.
#include <commctrl.h>

#include "host_services/shortcuts/script_shortcuts.h"
#include "simhost/json.h"
#include "simhost/suites/app_context.h"
#include "simhost/ui/host_windows.h"
#include "simhost/ui/panel_events.h"
#include "simhost/ui/user_input.h"
#include "tests/support/test_env.h"

namespace {

// The configure requests bind this id, and the first take of a request must hand it back as its
// scriptId.
constexpr char kScript[] = "0123456789abcdef01234567";
// The virtual-key code of S. The JSON requests spell it out as 83, so a change here must be made
// there too.
constexpr int kKeyS = 83;

// Kept outside the fixture because RecordKeys is a plain callback without a fixture pointer. The
// list lives as long as the process, which is why SetUp empties it before a test's first key.
std::vector<WPARAM>& KeysSeen() {
  static std::vector<WPARAM> keys;
  return keys;
}

// Records a key-down and still passes it on, so the window behaves as usual. A press that the hook
// has turned into WM_NULL no longer matches the test here, so an empty KeysSeen() means that the
// key was swallowed.
LRESULT CALLBACK RecordKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) KeysSeen().push_back(wParam);
  // WM_NCDESTROY is the last message a window gets, so the subclass comes off here. The id 1 must
  // match the one given to SetWindowSubclass.
  if (message == WM_NCDESTROY) RemoveWindowSubclass(window, RecordKeys, 1);
  return DefSubclassProc(window, message, wParam, lParam);
}

class ScriptShortcutsHookTest : public pexa_test::HostTest {
 protected:
  ScriptShortcutsHookTest() : HostTest(PluginMain) {}
  void SetUp() override {
    ASSERT_NE(host().Windows().application(), nullptr) << host().Windows().creationError();
    host().Service<simhost::PanelEventsLibrary>().Install(host());
    ASSERT_EQ(host().Startup(), 0);
    KeysSeen().clear();
    // A Static control takes no typing, unlike the Edit and ComboBox children of a later test,
    // where the shortcut must leave the key alone.
    target_ = Child(L"Static");
    Focus(target_);
  }
  void TearDown() override {
    simhost::Disarm();
    host().Shutdown();
  }
  // A child of the host's window whose key-downs are recorded.
  HWND Child(const wchar_t* className) {
    HWND child = CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE, 0, 60, 200, 24,
                                 host().Windows().application(), nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowSubclass(child, RecordKeys, 1, 0);
    return child;
  }
  // Only a top-level window can be brought to the foreground, hence GA_ROOT: for a child this is
  // the host's window, for the popup dialog of a later test the dialog itself.
  void Focus(HWND window) {
    SetForegroundWindow(GetAncestor(window, GA_ROOT));
    SetFocus(window);
  }
  // Sends one request and checks its outcome against `succeeds`. An expected success gives back
  // the reply's data; otherwise the whole reply comes back, because a refusal's text stands in
  // "msg" beside "type", not under "data".
  simhost::Json Shortcuts(const std::string& request, bool succeeds = true) {
    const std::string text = host().Script("Script Shortcuts", request).reply;
    simhost::Json reply = simhost::Json::Parse(text);
    EXPECT_EQ(reply.Find("type")->AsString() == "success", succeeds) << text;
    const simhost::Json* data = reply.Find("data");
    return succeeds && data != nullptr ? *data : reply;
  }
  std::string Refused(const std::string& request) { return Shortcuts(request, false).Find("msg")->AsString(); }
  // Connects as p1, then binds with the revision that the service reports after the connect. The
  // ASSERT at the end leaves just this helper, so a calling test carries on after it fails.
  void ConnectAndBind(int priority = 0) {
    Shortcuts(R"({"action":"connect","clientId":"p1","extensionId":"com.pexaworks.pexa.panel","priority":)" +
              std::to_string(priority) + "}");
    const std::string revision = Shortcuts(R"({"action":"state"})").Find("revision")->AsString();
    Shortcuts(R"({"action":"configure","revision":")" + revision + R"(","bindings":[{"scriptId":")" + kScript +
              R"(","key":83,"modifiers":4}]})");
    ASSERT_TRUE(pexa::ScriptShortcutHookInstalled());
  }
  // The ids of the request events the panels were sent, in order.
  std::vector<std::string> Requests() {
    // Built anew from all recorded events on each call. Finished and abandoned requests stay in
    // the list, so the tests compare its size and use back() for the newest.
    std::vector<std::string> ids;
    for (const simhost::RecordedPanelEvent& e : host().Service<simhost::PanelEventsLibrary>().events) {
      if (e.type != "com.pexaworks.scriptShortcut") continue;
      const simhost::Json data = simhost::Json::Parse(e.data);
      // Service events share the type of request events; an event without a requestId is passed
      // over.
      if (const simhost::Json* id = data.Find("requestId")) ids.push_back(id->AsString());
    }
    return ids;
  }
  // Each match overwrites the one before, so the newest serviceChanged event remains, or an empty
  // string when there was none.
  std::string LastServiceEvent() {
    std::string last;
    for (const simhost::RecordedPanelEvent& e : host().Service<simhost::PanelEventsLibrary>().events)
      if (e.type == "com.pexaworks.scriptShortcut" && e.data.find("serviceChanged") != std::string::npos) last = e.data;
    return last;
  }
  // Returns the data as text for an exact comparison. A take that finds nothing is still a
  // success, with "available" false.
  std::string Take(const std::string& id) {
    return Shortcuts(R"({"action":"take","clientId":"p1","requestId":")" + id + "\"}").Dump();
  }
  void Begin(const std::string& id) { Shortcuts(R"({"action":"begin","clientId":"p1","requestId":")" + id + "\"}"); }
  // A pressed, taken and begun request: its script runs.
  std::string BeginRun() {
    CtrlS(target_);
    const std::vector<std::string> ids = Requests();
    // ASSERT cannot be used in a function that returns a value, so the failure is added by hand;
    // the early return keeps back() off an empty list.
    if (ids.empty()) {
      ADD_FAILURE() << "the press started no request";
      return "";
    }
    Take(ids.back());
    Begin(ids.back());
    return ids.back();
  }
  // The service's state: who serves and whether a request exists.
  std::string Owner() { return Shortcuts(R"({"action":"state"})").Find("owner")->AsString(); }
  bool Busy() { return Shortcuts(R"({"action":"state"})").Find("busy")->AsBool(); }
  // Builds the binding request without sending it, with the revision of this moment. A refusal
  // then comes from the request in progress and not from an outdated revision.
  std::string Configure() {
    const std::string revision = Shortcuts(R"({"action":"state"})").Find("revision")->AsString();
    return R"({"action":"configure","revision":")" + revision + R"(","bindings":[{"scriptId":")" + kScript +
           R"(","key":83,"modifiers":4}]})";
  }
  void CtrlS(HWND window, bool repeat = false) { simhost::PressKey(window, kKeyS, simhost::kCtrlKey, repeat); }

  HWND target_ = nullptr;
};

TEST_F(ScriptShortcutsHookTest, CtrlSStartsOneRequestThatRunsToItsFinish) {
  ConnectAndBind();
  CtrlS(target_, true);  // an auto-repeated press is swallowed without a request
  EXPECT_TRUE(KeysSeen().empty());
  EXPECT_TRUE(Requests().empty());

  CtrlS(target_);
  EXPECT_TRUE(KeysSeen().empty());
  ASSERT_EQ(Requests().size(), 1u);
  const std::string id = Requests()[0];
  // The service counts as busy from the press on, before any panel has taken the request.
  EXPECT_TRUE(Shortcuts(R"({"action":"state"})").Find("busy")->AsBool());
  EXPECT_EQ(Take(id), std::string(R"({"alternate":false,"available":true,"scriptId":")") + kScript + "\"}");
  // A request can be taken once; the second take gets no script id, so two takers cannot both run
  // it.
  EXPECT_EQ(Take(id), R"({"available":false})");
  Begin(id);
  Shortcuts(R"({"action":"finish","clientId":"p1","requestId":")" + id + "\"}");
  EXPECT_FALSE(Shortcuts(R"({"action":"state"})").Find("busy")->AsBool());

  // Begin needs a take first, and the selection unchanged since the press.
  CtrlS(target_);
  // The finished request is still listed, so the new one is the second entry, at index 1.
  ASSERT_EQ(Requests().size(), 2u);
  // This request was pressed but not taken. Begin answers that the shortcut request has expired.
  EXPECT_EQ(Refused(R"({"action":"begin","clientId":"p1","requestId":")" + Requests()[1] + "\"}"), "快捷键请求已过期");
  // Moving the start tick back ages the request without waiting. Past 45 seconds the untaken
  // request no longer holds off the next press, which would otherwise be swallowed.
  pexa::ScriptShortcuts().requestTick -= 45001;  // the request is 45,001 ms old
  CtrlS(target_);
  ASSERT_EQ(Requests().size(), 3u);
  Take(Requests()[2]);
  // Comes between take and begin, so begin must notice that the selection is not the one of the
  // press. The refusal asks the user to press the shortcut again.
  host().Notify("AI Art Selection Changed Notifier");
  EXPECT_EQ(Refused(R"({"action":"begin","clientId":"p1","requestId":")" + Requests()[2] + "\"}"),
            "文档、选区或焦点已变化，请重新按快捷键");
}

TEST_F(ScriptShortcutsHookTest, ASecondPressWhileTheRequestIsYoungIsSwallowed) {
  ConnectAndBind();
  CtrlS(target_);
  ASSERT_EQ(Requests().size(), 1u);
  // At 44,990 ms the request is within its 45 seconds, so the next press adds no request and does
  // not reach the window either. The further 11 ms below bring it to 45,001.
  pexa::ScriptShortcuts().requestTick -= 44990;  // still young
  CtrlS(target_);
  EXPECT_EQ(Requests().size(), 1u);
  EXPECT_TRUE(KeysSeen().empty());
  pexa::ScriptShortcuts().requestTick -= 11;  // 45,001 ms old
  CtrlS(target_);
  ASSERT_EQ(Requests().size(), 2u);
  EXPECT_NE(Requests()[0], Requests()[1]);
  // Another key, or S without Ctrl, is the host's.
  simhost::PressKey(target_, kKeyS);
  simhost::PressKey(target_, 'D', simhost::kCtrlKey);
  // Exactly two entries: the three Ctrl+S presses above left no trace, and holding Ctrl for the D
  // adds no entry of its own.
  EXPECT_EQ(KeysSeen(), (std::vector<WPARAM>{kKeyS, 'D'}));
}

TEST_F(ScriptShortcutsHookTest, APendingRequestRefusesAReconfigurationAndASecondStart) {
  ConnectAndBind();
  CtrlS(target_);
  ASSERT_EQ(Requests().size(), 1u);
  // Asks for the bound combination by request instead of by a key press. It meets the same refusal
  // as a press would while a request is pending, but with a message.
  constexpr char kTrigger[] = R"({"action":"trigger","key":83,"modifiers":4})";
  EXPECT_EQ(Refused(Configure()), "已有快捷键脚本执行中，请等待结束");
  EXPECT_EQ(Refused(kTrigger), "已有快捷键脚本执行中，请等待结束");
  // Never begun and 45,001 ms old, it gives way to the next one.
  pexa::ScriptShortcuts().requestTick -= 45001;
  // Sent through Shortcuts, which also checks for success: the same trigger that was refused above
  // is accepted once the pending request is too old.
  Shortcuts(kTrigger);
  ASSERT_EQ(Requests().size(), 2u);
  EXPECT_NE(Requests()[0], Requests()[1]);
}

// The age used here lies between the two limits: beyond the 45 seconds of a request that was not
// begun, well below the ten minutes of a begun run. Each refusal must therefore come from the run
// itself.
TEST_F(ScriptShortcutsHookTest, ABegunRunRefusesRecordingATakeOverAndNewRequests) {
  ConnectAndBind();
  BeginRun();
  // A begun run does not expire with its request's 45 seconds.
  pexa::ScriptShortcuts().requestTick -= 45001;
  EXPECT_EQ(Refused(R"({"action":"record","clientId":"p1","extensionId":"com.pexaworks.pexa.panel","recording":true})"),
            "已有脚本执行中，请等待结束再设置快捷键");
  // Another extension with priority 2 asks to replace p1, which connected with priority 0. A later
  // test lets the same request through once the run is stale.
  EXPECT_EQ(Refused(R"({"action":"connect","clientId":"p2","extensionId":"com.pexaworks.pexa.other","priority":2})"),
            "脚本执行期间不能切换快捷键服务");
  EXPECT_EQ(Refused(Configure()), "已有快捷键脚本执行中，请等待结束");
  EXPECT_EQ(Refused(R"({"action":"trigger","key":83,"modifiers":4})"), "已有快捷键脚本执行中，请等待结束");
  EXPECT_EQ(Owner(), "p1");
  EXPECT_TRUE(Busy());
}

// A begun run ends when its owner releases, when the owner's extension connects again under a
// new clientId (the panel reloaded), or once it is ten minutes old (its panel died).
TEST_F(ScriptShortcutsHookTest, ABegunRunEndsWhenItsOwnerLetsGoReloadsOrGoesStale) {
  ConnectAndBind();
  std::string id = BeginRun();
  Shortcuts(R"({"action":"release","clientId":"p1"})");
  EXPECT_FALSE(Busy());
  // The finish that arrives after the release must still succeed, though the run is already over.
  Shortcuts(R"({"action":"finish","clientId":"p1","requestId":")" + id + "\"}");

  ConnectAndBind();
  BeginRun();
  // Same extensionId, new clientId: p1b becomes the owner and the run of p1 is dropped.
  Shortcuts(R"({"action":"connect","clientId":"p1b","extensionId":"com.pexaworks.pexa.panel"})");
  EXPECT_EQ(Owner(), "p1b");
  EXPECT_FALSE(Busy());

  // Three requests that a live run refuses and a stale one must not. The configure entry is empty
  // because its revision is known only at run time. The take-over stands last, since it leaves p2
  // as the owner that the final check expects.
  const struct {
    const char* what;
    std::string request;
  } stale[] = {
      {"record", R"({"action":"record","clientId":"p1","extensionId":"com.pexaworks.pexa.panel","recording":true})"},
      {"configure", ""},
      {"take over", R"({"action":"connect","clientId":"p2","extensionId":"com.pexaworks.pexa.other","priority":2})"},
  };
  for (const auto& c : stale) {
    SCOPED_TRACE(c.what);
    ConnectAndBind();
    BeginRun();
    // Ten minutes are 600,000 ms, so the run is just past the limit.
    pexa::ScriptShortcuts().requestTick -= 600001;
    // Earlier rounds left their requests in the list, so the press is judged by whether the count
    // grows.
    const size_t requests = Requests().size();
    KeysSeen().clear();
    CtrlS(target_);  // the keys are the host's again
    EXPECT_EQ(KeysSeen(), std::vector<WPARAM>{kKeyS});
    EXPECT_EQ(Requests().size(), requests);
    Shortcuts(c.request.empty() ? Configure() : c.request);
    EXPECT_FALSE(Busy());
    // Ends the recording that the first case turned on, since a press during recording goes to the
    // host and the next round's BeginRun would get no request. For the other two cases it must
    // simply succeed.
    Shortcuts(R"({"action":"record","clientId":"p1","recording":false})");
  }
  EXPECT_EQ(Owner(), "p2");
}

TEST_F(ScriptShortcutsHookTest, TheKeyReachesTheHostWhereAShortcutMayNotAct) {
  ConnectAndBind();
  const struct {
    const char* where;
    const wchar_t* focusClass;  // a child of this class has the focus (null: the static target)
    bool mouseDown, windowsKey, dialog, menu;
  } cases[] = {
      {"edit", L"Edit", false, false, false, false},   {"combo box", L"ComboBox", false, false, false, false},
      {"mouse button", nullptr, true, false, false, false}, {"Windows key", nullptr, false, true, false, false},
      {"dialog", nullptr, false, false, true, false},  {"menu", nullptr, false, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    KeysSeen().clear();
    HWND focus = c.focusClass != nullptr ? Child(c.focusClass) : target_;
    HWND dialog = nullptr;
    if (c.dialog) {
      // #32770 is the window class of Windows dialogs. The dialog takes the focus itself and is
      // recorded like the children, so the key can be seen arriving.
      dialog = CreateWindowExW(0, L"#32770", L"Dialog", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                               host().Windows().application(), nullptr, GetModuleHandleW(nullptr), nullptr);
      SetWindowSubclass(dialog, RecordKeys, 1, 0);
      focus = dialog;
    }
    Focus(focus);
    if (c.mouseDown) simhost::HoldKey(VK_LBUTTON, true);
    if (c.menu) {
      HMENU menu = CreatePopupMenu();
      AppendMenuW(menu, MF_STRING, 1, L"Item");
      // Ctrl+S while the menu tracks, then Esc closes it.
      simhost::WhenPopupMenuTracks([&](HMENU) { CtrlS(target_); }, {VK_ESCAPE});
      // TrackPopupMenu returns only when the menu has closed, so the key presses had to be armed
      // before it.
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, 0, 0, 0, host().Windows().application(), nullptr);
      DestroyMenu(menu);
      // Proves that the menu really tracked; without it, the missing request below could just mean
      // that no key was pressed.
      EXPECT_TRUE(simhost::PopupMenuTracked());
    } else {
      simhost::PressKey(focus, kKeyS, simhost::kCtrlKey, false, c.windowsKey);
      EXPECT_EQ(KeysSeen(), std::vector<WPARAM>{kKeyS});
    }
    // Released before the next case, which would otherwise run with the button still held.
    if (c.mouseDown) simhost::HoldKey(VK_LBUTTON, false);
    EXPECT_TRUE(Requests().empty());
    // No press may be left waiting for the dispatcher window, as it could still start a request
    // later.
    EXPECT_FALSE(pexa::ScriptShortcuts().keyPosted);
    if (dialog != nullptr) DestroyWindow(dialog);
    // The dialog case has focus == dialog, already destroyed above, and target_ is needed by all
    // cases.
    if (focus != target_ && focus != dialog) DestroyWindow(focus);
  }
  Focus(target_);
  // The same press in an ordinary place starts a request, so the cases above were not refused for
  // want of a working binding.
  CtrlS(target_);
  EXPECT_EQ(Requests().size(), 1u);
}

TEST_F(ScriptShortcutsHookTest, TheRecordingFieldAndAFailedContextLetTheNextPressThrough) {
  ConnectAndBind();
  // The panel records a combination while the target has the focus: the key is the host's.
  Shortcuts(R"({"action":"record","clientId":"p1","extensionId":"com.pexaworks.pexa.panel","recording":true})");
  CtrlS(target_);
  EXPECT_EQ(KeysSeen(), std::vector<WPARAM>{kKeyS});
  Shortcuts(R"({"action":"record","clientId":"p1","recording":false})");
  // The dispatcher cannot enter the UI context: logged, no request; the next press works.
  simhost::AppContextStack& context = host().Service<simhost::AppContextStack>();
  context.pushFailure = 1346458189;
  CtrlS(target_);
  context.pushFailure = 0;
  EXPECT_TRUE(Requests().empty());
  EXPECT_NE(Log().find("script shortcut: Enter native UI context (SDK 1346458189)"), std::string::npos) << Log();
  CtrlS(target_);
  EXPECT_EQ(Requests().size(), 1u);
  // Still the one S from the recording phase. The press whose context failed was swallowed as
  // well, and so was the successful one after it.
  EXPECT_EQ(KeysSeen(), std::vector<WPARAM>{kKeyS});
}

TEST_F(ScriptShortcutsHookTest, APressPostedBeforeAReconfigurationIsDroppedSilently) {
  ConnectAndBind();
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  // A posted WM_KEYDOWN does not change the thread's key state, so Ctrl is set by hand; the high
  // bit 0x80 means down.
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  PostMessageW(target_, WM_KEYDOWN, kKeyS, 1);
  MSG message;
  // Taking the message out of the queue runs the WH_GETMESSAGE hook. The filter on target_ leaves
  // whatever was posted to the dispatcher window in the queue until PumpMessages below.
  ASSERT_TRUE(PeekMessageW(&message, target_, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_NULL));  // neutralised by the hook
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  const std::string revision = Shortcuts(R"({"action":"state"})").Find("revision")->AsString();
  // Binds key 84 in place of 83 while the press of S is still on its way to the dispatcher.
  Shortcuts(R"({"action":"configure","revision":")" + revision + R"(","bindings":[{"scriptId":")" + kScript +
            R"(","key":84,"modifiers":4}]})");
  const std::string before = Log();
  simhost::PumpMessages();
  EXPECT_TRUE(Requests().empty());
  // The dropped press must clear this flag as well.
  EXPECT_FALSE(pexa::ScriptShortcuts().keyPosted);
  EXPECT_EQ(Log(), before);
}

TEST_F(ScriptShortcutsHookTest, APriorityTwoFinishShowsTheFirst600BytesInAMessageBox) {
  std::string message;
  for (int i = 0; i < 100; ++i) message += "0123456789";  // 1,000 bytes
  // Both rounds send the same finish message; priority 2 must show it in a box and priority 1 must
  // not.
  for (int priority : {2, 1}) {
    SCOPED_TRACE(priority);
    ConnectAndBind(priority);
    CtrlS(target_);
    const std::string id = Requests().back();
    Take(id);
    Begin(id);
    std::wstring caption, text;
    int boxes = 0;
    simhost::WhenDialogShows(
        [&](HWND box) {
          ++boxes;
          wchar_t buffer[1024] = {};
          GetWindowTextW(box, buffer, 1024);
          caption = buffer;
          // 0xFFFF is the control id of the text in a Windows message box.
          GetWindowTextW(GetDlgItem(box, 0xFFFF), buffer, 1024);
          text = buffer;
        },
        {VK_RETURN});
    Shortcuts(R"({"action":"finish","clientId":"p1","requestId":")" + id + R"(","message":")" + message + "\"}");
    simhost::PumpMessages();
    if (priority == 2) {
      EXPECT_EQ(boxes, 1);
      EXPECT_EQ(caption, L"佩克脚本快捷键");
      // The message is plain ASCII, so a byte is a character and widening its first 600 bytes
      // gives the expected text.
      EXPECT_EQ(text, std::wstring(message.begin(), message.begin() + 600));
    } else {
      EXPECT_EQ(boxes, 0);
    }
    // Gives the service up, so the next round connects to one that nobody holds.
    Shortcuts(R"({"action":"release","clientId":"p1"})");
  }

  // An owner that releases mid-run still finishes, and the service says nobody serves.
  ConnectAndBind();
  CtrlS(target_);
  const std::string id = Requests().back();
  Take(id);
  Begin(id);
  Shortcuts(R"({"action":"release","clientId":"p1"})");
  Shortcuts(R"({"action":"finish","clientId":"p1","requestId":")" + id + "\"}");
  // Read after both the release and the late finish: the newest event must show an empty owner and
  // no request.
  const simhost::Json last = simhost::Json::Parse(LastServiceEvent());
  EXPECT_EQ(last.Find("owner")->AsString(), "");
  EXPECT_FALSE(last.Find("busy")->AsBool());
}

}  // namespace
