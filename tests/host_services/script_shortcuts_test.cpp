// The script shortcut service as a panel drives it on a host without a desktop: its state, the
// owner's connect and release, and every check "configure" makes before the key hook is needed.
#include <gtest/gtest.h>

#include <string>

#include "host_services/shortcuts/script_shortcuts.h"
#include "simhost/ui/menus.h"
#include "tests/host_services/native_host_fixture.h"

namespace {

using pexa_test::NativeHostTest;

constexpr char kScriptA[] = "0123456789abcdef01234567";
constexpr char kScriptB[] = "ABCDEF0123456789abcdef01";

class ScriptShortcutsTest : public NativeHostTest {
 protected:
  simhost::Json Shortcuts(const std::string& request) { return Data("Script Shortcuts", request); }
  std::string Refused(const std::string& request) { return Refusal("Script Shortcuts", request); }
  simhost::Json Connect(const std::string& client, const std::string& extension, int priority = 0) {
    return Shortcuts(R"({"action":"connect","clientId":")" + client + R"(","extensionId":")" + extension +
                     R"(","priority":)" + std::to_string(priority) + "}");
  }
  std::string Revision() { return Shortcuts(R"({"action":"state"})").Find("revision")->AsString(); }
  std::string Configure(const std::string& bindings) {
    return R"({"action":"configure","revision":")" + Revision() + R"(","bindings":)" + bindings + "}";
  }
  static std::string Binding(const std::string& id, int key, int modifiers) {
    return R"({"scriptId":")" + id + R"(","key":)" + std::to_string(key) + R"(,"modifiers":)" +
           std::to_string(modifiers) + "}";
  }
  std::vector<std::string> ShortcutEvents() {
    std::vector<std::string> all;
    for (const auto& e : panel().events)
      if (e.type == "com.pexaworks.scriptShortcut") all.push_back(e.data);
    return all;
  }
  simhost::Menus& menus() { return host().Service<simhost::Menus>(); }
};

TEST(ShortcutKeys, LettersAndDigitsNeedAModifierAndF1ToF12StandAlone) {
  const struct {
    int key, modifiers;
    bool valid;
  } cases[] = {{112, 0, true}, {123, 7, true},  {115, 2, false}, {115, 3, false}, {115, 4, true},
               {65, 0, false}, {65, 1, true},   {57, 4, true},   {48, 2, true},   {90, 7, true},
               {32, 4, false}, {96, 4, false},  {111, 4, false}, {124, 0, false}, {91, 4, false},
               {65, 8, false}, {65, -1, false}, {112, 8, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + "," + std::to_string(c.modifiers));
    EXPECT_EQ(pexa::IsValidShortcutKey(c.key, c.modifiers), c.valid);
  }
}

TEST_F(ScriptShortcutsTest, AFreshServiceHasNoOwnerAndRevisionZero) {
  Start();
  EXPECT_EQ(Shortcuts(R"({"action":"state"})").Dump(),
            R"({"busy":false,"expandedModifiers":true,"extensionId":"","hostSession":")" +
                Data("Host Capabilities", "{}").Find("hostSession")->AsString() +
                R"(","owner":"","protocol":1,"revision":"0"})");
  EXPECT_EQ(Refused(R"({"action":"state","clientId":"a"})"), "Unknown field: clientId");
  EXPECT_EQ(Refused(R"({"clientId":"a"})"), "Missing field: action");
  EXPECT_EQ(Refused(R"({"action":"trigger","key":83,"modifiers":4})"), "快捷键尚未设置");
  EXPECT_EQ(Refused(R"({"action":"trigger","key":83,"modifiers":8})"), "Integer out of range");
  EXPECT_EQ(Refused(R"({"action":"take","clientId":"a","requestId":"x"})"), "此面板不是快捷键执行服务");
}

TEST_F(ScriptShortcutsTest, ConnectTakesOverOnlyWhenFreeHigherOrTheSameExtension) {
  Start();
  EXPECT_EQ(Refused(R"({"action":"connect","clientId":"a","extensionId":"com.other.panel"})"), "快捷键扩展ID无效");
  simhost::Json first = Connect("a", "com.pexaworks.pexa.main");
  EXPECT_EQ(first.Find("owner")->AsString(), "a");
  EXPECT_NE(first.Find("revision")->AsString(), "0");

  // Equal priority from another extension is refused silently; higher takes over, and so does
  // the owner's own extension reloaded under a new clientId.
  EXPECT_EQ(Connect("b", "com.pexaworks.pexa.tools").Find("owner")->AsString(), "a");
  EXPECT_EQ(Connect("b", "com.pexaworks.pexa.tools", 1).Find("owner")->AsString(), "b");
  EXPECT_EQ(Connect("a", "com.pexaworks.pexa.main", 1).Find("owner")->AsString(), "b");
  EXPECT_EQ(Connect("c", "com.pexaworks.pexa.tools").Find("owner")->AsString(), "c");

  const std::string before = Revision();
  simhost::Json released = Shortcuts(R"({"action":"release","clientId":"c"})");
  EXPECT_EQ(released.Find("owner")->AsString(), "");
  EXPECT_EQ(released.Find("revision")->AsString(), before);  // bindings survive a release
  const std::string session = hostSession().empty() ? released.Find("hostSession")->AsString() : hostSession();
  const std::vector<std::string> events = ShortcutEvents();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0], R"({"busy":false,"extensionId":"com.pexaworks.pexa.main","hostSession":")" + session +
                           R"(","owner":"a","serviceChanged":true})");
  EXPECT_EQ(events[3], R"({"busy":false,"extensionId":"","hostSession":")" + session +
                           R"(","owner":"","serviceChanged":true})");
}

TEST_F(ScriptShortcutsTest, ConfigureRefusesEachBadBindingAndKeepsTheOldOnes) {
  Start();
  Connect("a", "com.pexaworks.pexa.main");
  menus().AddHostItem("Save", "Save").cmdChar = 's';
  simhost::HostMenuItem& print = menus().AddHostItem("Print", "Print");
  print.cmdChar = 'P';
  print.cmdModifiers = kMenuItemCmdShiftModifier;
  print.functionKey = 5;
  print.functionKeyModifiers = kMenuItemCmdShiftModifier;
  std::string many = "[";
  for (int i = 0; i < 129; ++i) {
    if (i != 0) many += ",";
    many += Binding(kScriptA, 65, 4);
  }
  many += "]";
  const struct {
    std::string bindings, message;
  } cases[] = {
      {many, "最多设置128个脚本快捷键"},
      {R"({"a":1})", "最多设置128个脚本快捷键"},
      {"[" + Binding("0123456789abcdef0123456", 65, 4) + "]", "脚本ID无效"},
      {"[" + Binding("0123456789abcdef0123456g", 65, 4) + "]", "脚本ID无效"},
      {"[" + Binding(kScriptA, 65, 0) + "]", "请使用组合键加字母、数字，或F1至F12"},
      {"[" + Binding(kScriptA, 115, 2) + "]", "请使用组合键加字母、数字，或F1至F12"},
      {"[" + Binding(kScriptA, 65, 8) + "]", "Integer out of range"},
      {"[" + Binding(kScriptA, 256, 4) + "]", "Integer out of range"},
      {"[" + Binding(kScriptA, 65, 4) + "," + Binding(kScriptA, 66, 4) + "]", "快捷键或脚本重复"},
      {"[" + Binding(kScriptA, 65, 4) + "," + Binding(kScriptB, 65, 4) + "]", "快捷键或脚本重复"},
      {R"([{"scriptId":")" + std::string(kScriptA) + R"(","key":65,"modifiers":4,"x":1}])", "Unknown field: x"},
      // A menu command shortcut implies Ctrl; the letter's case does not matter.
      {"[" + Binding(kScriptA, 83, 4) + "]", "此快捷键已被 Illustrator 菜单占用，请换一个组合键"},
      {"[" + Binding(kScriptA, 80, 1) + "]", "此快捷键已被 Illustrator 菜单占用，请换一个组合键"},
      {"[" + Binding(kScriptA, 80, 5) + "]", "此快捷键已被 Illustrator 菜单占用，请换一个组合键"},
      {"[" + Binding(kScriptA, 116, 1) + "]", "此快捷键已被 Illustrator 菜单占用，请换一个组合键"},
  };
  const std::string revision = Revision();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bindings.substr(0, 120));
    EXPECT_EQ(Refused(Configure(c.bindings)), c.message);
  }
  // Stale revision first, whatever the bindings.
  EXPECT_EQ(Refused(R"({"action":"configure","revision":"0","bindings":[]})"),
            "快捷键设置已在其他面板更新，请重新打开设置");
  // An F-key conflicts only with equal flags; these pass every check and meet a host without a
  // desktop, where the hook cannot exist.
  for (const std::string& ok : {Binding(kScriptA, 116, 5), Binding(kScriptA, 83, 5), Binding(kScriptA, 80, 6)}) {
    SCOPED_TRACE(ok);
    EXPECT_EQ(Refused(Configure("[" + ok + "]")), "无法注册快捷键执行窗口");
  }
  EXPECT_EQ(Revision(), revision);
  EXPECT_EQ(Refused(R"({"action":"trigger","key":83,"modifiers":5})"), "快捷键尚未设置");

  // An empty list needs neither the window nor the event channel, and moves the revision on.
  panel().Remove(host());
  EXPECT_NE(Shortcuts(Configure("[]")).Find("revision")->AsString(), revision);
}

// Any panel may configure, but a binding starts nothing while no panel serves the shortcuts.
TEST_F(ScriptShortcutsTest, BindingsWithoutAnOwnerStartNoRequest) {
  Start();
  Shortcuts(Configure("[" + Binding(kScriptA, 83, 4) + "]"));
  EXPECT_EQ(Refused(R"({"action":"trigger","key":83,"modifiers":4})"), "快捷键执行服务尚未启动");
  EXPECT_FALSE(Shortcuts(R"({"action":"state"})").Find("busy")->AsBool());
  EXPECT_TRUE(ShortcutEvents().empty());
}

TEST_F(ScriptShortcutsTest, BindingsNeedTheEventChannelAndTheMenuReadsReportTheirStage) {
  Start(false);
  Connect("a", "com.pexaworks.pexa.main");
  const std::string one = "[" + Binding(kScriptA, 65, 4) + "]";
  EXPECT_EQ(Refused(Configure(one)), "宿主事件通道不可用，请重启 Illustrator 后重试");
  panel().Install(host());
  host().Shutdown();
  ASSERT_EQ(host().Startup(), kNoErr);
  Connect("a", "com.pexaworks.pexa.main");
  menus().AddHostItem("Save", "Save");
  const struct {
    simhost::MenuCall call;
    int key;
    const char* stage;
  } cases[] = {{simhost::MenuCall::kCount, 65, "Read Illustrator shortcuts"},
               {simhost::MenuCall::kNthItem, 65, "Read Illustrator menu"},
               {simhost::MenuCall::kCommandShortcut, 65, "Read Illustrator command shortcut"},
               {simhost::MenuCall::kFunctionKey, 112, "Read Illustrator function key"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    menus().FailCall(c.call, 1, kBadParameterCode);
    std::string bindings = "[";  // appended: GCC 12 warns falsely on the chained form
    bindings += Binding(kScriptA, c.key, 4);
    bindings += ']';
    EXPECT_EQ(Refused(Configure(bindings)), std::string(c.stage) + " (SDK 1346458189)");
  }
  host().Suites().SetMissing(kAIMenuSuite, kAIMenuSuiteVersion);
  EXPECT_NE(Refused(Configure(one)).find("AI Menu Suite"), std::string::npos);
}

TEST_F(ScriptShortcutsTest, OwnerActionsCheckTheCallerAndThePendingRequest) {
  Start();
  Connect("a", "com.pexaworks.pexa.main");
  EXPECT_EQ(Refused(R"({"action":"begin","clientId":"b","requestId":"x"})"), "此面板不是快捷键执行服务");
  EXPECT_EQ(Refused(R"({"action":"pause","clientId":"a","requestId":"x"})"), "快捷键请求已失效");
  EXPECT_EQ(Refused(R"({"action":"begin","clientId":"a"})"), "快捷键请求已失效");
  EXPECT_EQ(Refused(R"({"action":"finish","clientId":"a","requestId":"x"})"), "快捷键请求已失效");
  EXPECT_EQ(Shortcuts(R"({"action":"take","clientId":"a","requestId":"x"})").Dump(), R"({"available":false})");
  EXPECT_EQ(Refused(R"({"action":"take","clientId":"a","other":1})"), "Unknown field: other");
  // Recording needs the foreground thread's focus, which a host without a desktop cannot tell.
  EXPECT_EQ(Refused(R"({"action":"record","clientId":"a","extensionId":"e","recording":true})"),
            "无法读取快捷键录制焦点");
  EXPECT_EQ(Shortcuts(R"({"action":"record","clientId":"a","recording":false})").Find("owner")->AsString(), "a");
}

}  // namespace
