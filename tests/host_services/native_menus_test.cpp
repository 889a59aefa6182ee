// The native menus and the selection tools as the host sees them: the registrations of start-up,
// the command items of a configuration in order with their states, menu picks queued as
// commands, the items removed when the owner lets go, and the tool texts in both languages.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/locale/locale_record.h"

#include "simhost/suites/tools.h"
#include "simhost/suites/unicode_strings.h"
#include "simhost/ui/menus.h"
#include "tests/host_services/native_host_fixture.h"

namespace {

const std::string kCommands =
    R"({"commands":[{"id":"a","title":"Save & Close","type":"event","requiresDocument":false},)"
    R"({"id":"b","title":"B","type":"event","requiresDocument":false,"enabled":false,"checked":true}],"menus":)";

class NativeMenusTest : public pexa_test::NativeHostTest {
 protected:
  simhost::Menus& menus() { return host().Service<simhost::Menus>(); }
  std::vector<std::string> CommandItems() { return menus().ItemNames("Pexa Native Commands"); }
  void Configure(const std::string& revision, const std::string& menuIds) {
    Data("Host UI", R"({"action":"configure","clientId":"p1","revision":")" + revision + R"(","config":)" +
                        kCommands + menuIds + "}}");
  }
  // The data of the newest journal event of `type` (null when there is none).
  simhost::Json LastEvent(const std::string& type) {
    const std::vector<simhost::Json> found = JournalEvents("p1", type);
    return found.empty() ? simhost::Json() : found.back();
  }
  simhost::Json Capability(const char* name) {
    return *Data("Host Capabilities", "{}").Find("features")->Find(name);
  }
};

TEST_F(NativeMenusTest, StartUpRegistersTheMenuEntrySubmenuAndControlBarItem) {
  Start();
  EXPECT_EQ(menus().ItemNames("Tool Palettes"), (std::vector<std::string>{"Pexa.Native.Menu"}));
  EXPECT_EQ(menus().Named("Pexa.Native.Menu")->text, "佩克原生工具");
  ASSERT_NE(menus().Group("Pexa Native Commands"), nullptr);
  EXPECT_EQ(menus().Group("Pexa Native Commands")->parent, menus().Named("Pexa.Native.Menu")->handle());
  EXPECT_EQ(CommandItems(), (std::vector<std::string>{"Pexa.Native.ControlBar"}));
  simhost::HostMenuItem* bar = menus().Named("Pexa.Native.ControlBar");
  EXPECT_EQ(bar->text, "显示佩克控制条");
  EXPECT_FALSE(bar->enabled);  // no owner
  EXPECT_TRUE(Capability("menus").Find("available")->AsBool());
  EXPECT_TRUE(Capability("controlBar").Find("available")->AsBool());
}

TEST_F(NativeMenusTest, CommandItemsFollowTheConfigurationAndRunThroughTheQueue) {
  Start();
  CloseAllDocuments();
  Subscribe("p1");
  Configure("0", R"(["a","b"])");
  EXPECT_EQ(CommandItems(), (std::vector<std::string>{"Pexa.Native.ControlBar", "Pexa.Native.a", "Pexa.Native.b"}));
  simhost::HostMenuItem* a = menus().Named("Pexa.Native.a");
  simhost::HostMenuItem* b = menus().Named("Pexa.Native.b");
  EXPECT_EQ(a->text, "Save & Close");
  EXPECT_TRUE(a->enabled);
  EXPECT_FALSE(a->checked);
  EXPECT_FALSE(b->enabled);
  EXPECT_TRUE(b->checked);

  Configure("1", R"(["b","a"])");
  EXPECT_EQ(CommandItems(), (std::vector<std::string>{"Pexa.Native.ControlBar", "Pexa.Native.b", "Pexa.Native.a"}));
  // The same menus again are only refreshed: a removal would fail here.
  menus().FailCall(simhost::MenuCall::kRemoveItem, 1, 1234);
  Configure("2", R"(["b","a"])");

  EXPECT_EQ(simhost::SendMenuByName(host(), "AI Go", "Pexa.Native.a"), kNoErr);
  DispatchTick();
  const simhost::Json command = LastEvent("command");
  EXPECT_EQ(command.Find("source")->AsString(), "menu");
  EXPECT_EQ(command.Find("id")->AsString(), "a");

  // A pick of the disabled command is refused when it is queued.
  EXPECT_EQ(simhost::SendMenuByName(host(), "AI Go", "Pexa.Native.b"), kNoErr);
  const simhost::Json refused = LastEvent("error");
  EXPECT_EQ(refused.Find("operation")->AsString(), "menu");
  EXPECT_EQ(refused.Find("message")->AsString(), "Command is unavailable in the current document");
}

TEST_F(NativeMenusTest, TheOwnersReleaseRemovesItsItemsAndQueue) {
  Start();
  CloseAllDocuments();
  Subscribe("p1");
  Subscribe("p2");
  Configure("0", R"(["a"])");
  Data("Host UI", R"({"action":"invoke","clientId":"p1","command":"a"})");
  Data("Host Events", EventsRequest("release", "p2"));  // not the owner: nothing changes
  EXPECT_EQ(CommandItems().size(), 2u);
  Data("Host Events", EventsRequest("release", "p1"));
  EXPECT_EQ(CommandItems(), (std::vector<std::string>{"Pexa.Native.ControlBar"}));
  Subscribe("p2");
  DispatchTick();
  EXPECT_TRUE(JournalEvents("p2", "command").empty());
  EXPECT_EQ(Reply("Host UI", R"({"action":"state"})"),
            R"({"data":{"clientId":"","config":{},"controlsPending":false,"revision":"2","visible":false},)"
            R"("msg":"","type":"success"})");
}

// A host whose newest Tool suite is 17 takes the platform-text record; on a UTF-8 machine the
// Chinese titles arrive whole.
TEST_F(NativeMenusTest, SelectionToolsRegisterInOneNewGroupWithTheirTexts) {
  host().Suites().SetMissing("AI Tool Suite", 19);
  host().Suites().SetMissing("AI Tool Suite", 18);
  host().Service<simhost::UnicodeStrings>().platformUtf8 = true;
  Start();
  simhost::Tools& tools = host().Service<simhost::Tools>();
  AIToolHandle marquee = tools.Find("Pexa Selection Marquee");
  AIToolHandle lasso = tools.Find("Pexa Selection Lasso");
  ASSERT_NE(marquee, nullptr);
  ASSERT_NE(lasso, nullptr);
  EXPECT_EQ(marquee->suiteVersion, 17);
  EXPECT_EQ(marquee->record.size(), offsetof(AIAddToolDataV16, trailing));
  EXPECT_EQ(marquee->title, "佩克超级框选");
  EXPECT_EQ(marquee->tooltip, "佩克超级框选 · 双击设置");
  EXPECT_EQ(lasso->title, "佩克超级套索");
  EXPECT_EQ(lasso->tooltip, "佩克超级套索 · 双击设置");
  EXPECT_EQ((std::vector<int32_t>{marquee->iconId, marquee->darkIconId, lasso->iconId, lasso->darkIconId}),
            (std::vector<int32_t>{19050, 19051, 19054, 19055}));
  EXPECT_EQ(marquee->group, marquee->number);  // a group of its own
  EXPECT_EQ(lasso->group, marquee->group);
  EXPECT_EQ(lasso->toolset, marquee->toolset);
  EXPECT_EQ(marquee->options, 1);
  EXPECT_NE(host().LogText().find("selection tools: Tool Suite v17, independent group " +
                                  std::to_string(marquee->number) + ", marquee + lasso"),
            std::string::npos);
}

// Configuring sets the tools' texts again in the language of the locale record; menus stay Chinese.
TEST_F(NativeMenusTest, ToolTextsFollowTheLocaleRecord) {
  Start();
  CloseAllDocuments();
  Subscribe("p1");
  const std::filesystem::path record = folder_.documents() / "PexaData" / "locale.json";
  std::filesystem::create_directories(record.parent_path());
  std::ofstream(record, std::ios::binary) << R"({"version":1,"locale":"en","updatedAt":1,"source":"panel"})";
  pexa::LoadUiLocale();
  Configure("0", "[]");
  simhost::Tools& tools = host().Service<simhost::Tools>();
  EXPECT_EQ(tools.Find("Pexa Selection Marquee")->title, "Pexa Vedaz Ezodeva");
  EXPECT_EQ(tools.Find("Pexa Selection Marquee")->tooltip, "Pexa Vedaz Ezodeva · Double-click for settings");
  EXPECT_EQ(tools.Find("Pexa Selection Lasso")->title, "Pexa Dezez Oriro");
  EXPECT_EQ(tools.Find("Pexa Selection Lasso")->tooltip, "Pexa Dezez Oriro · Double-click for settings");
  EXPECT_EQ(menus().Named("Pexa.Native.Menu")->text, "佩克原生工具");
}

}  // namespace
