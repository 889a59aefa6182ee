// The control bar's input groups and popup menus on real windows: the parts of a numeric and a
// choice action with their places and texts, the number field's keys, the presets, the "More"
// menu over hidden controls and a button's menu, each picked with the keyboard while it tracks,
// and the refusal of a pick made after the configuration changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32.h"
#include "host_services/control_bar/controls.h"
#include "host_services/events/host_events.h"
#include "host_services/host_ui/state.h"
#include "simhost/suites/app_context.h"
#include "simhost/ui/user_input.h"
#include "tests/windows/control_bar_fixture.h"

namespace {

constexpr char kGroupClass[] = "Pexa.NativeHost.InputGroup.v1";
constexpr char kMenuCommands[] =
    R"("commands":[{"id":"a","title":"A&B","type":"event","requiresDocument":false},)"
    R"({"id":"b","title":"Bee","type":"event","requiresDocument":false,"enabled":false},)"
    R"({"id":"c","title":"Sea","type":"event","requiresDocument":false}])";
// A numeric action 132 wide with a unit and three presets.
constexpr char kNumberAction[] =
    R"({"id":"n","type":"numberAction","label":"Size","value":1,"unit":"mm","width":132,"command":"a",)"
    R"("icon":[[4,4,20,20]],"options":[{"value":1,"label":"One"},{"value":2.5,"label":"Two"},{"value":4,"label":"Four"}]})";

class ControlBarInputsTest : public pexa_test::ControlBarFixture {
 protected:
  static std::wstring TextOf(HWND window) {
    wchar_t text[128] = {};
    GetWindowTextW(window, text, 128);
    return text;
  }
  // The items of a popup menu: id (-1 for a submenu), text, separator, greyed, checked.
  struct Item {
    int id;
    std::wstring text;
    UINT state;
  };
  static std::vector<Item> ItemsOf(HMENU menu) {
    std::vector<Item> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      wchar_t text[128] = {};
      GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
      items.push_back({static_cast<int>(GetMenuItemID(menu, i)), text, GetMenuState(menu, i, MF_BYPOSITION)});
    }
    return items;
  }
  std::string Stored(size_t index) {
    return State().Find("config")->Find("controls")->AsArray()[index].Find("value")->Dump();
  }
  size_t Queued() const { return pexa::NativeUi().queue.size(); }
  std::string QueuedValue(size_t i) const {
    const pexa::JsonValue& request = pexa::NativeUi().queue[i];
    auto value = request.members.find("value");
    return request.members.at("command").members.at("id").text + "=" + (value != request.members.end() ? std::to_string(value->second.number) : "-");
  }
  std::vector<std::string> Errors() {
    std::vector<std::string> messages;
    for (const std::string& e : Events("error")) messages.push_back(simhost::Json::Parse(e).Find("message")->AsString());
    return messages;
  }
};

TEST_F(ControlBarInputsTest, ANumericActionHasItsPartsPlacesAndTexts) {
  HWND bar = Show(std::string("[") + kNumberAction + "]");
  ASSERT_NE(bar, nullptr);
  HWND group = GetDlgItem(bar, 100);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(ClassOf(group), std::wstring(std::begin(kGroupClass), std::end(kGroupClass) - 1));
  EXPECT_NE(GetWindowLongW(group, GWL_EXSTYLE) & WS_EX_CONTROLPARENT, 0);
  const RECT place = PlaceIn(group, bar);
  EXPECT_EQ(place.left, 8);
  EXPECT_EQ(place.top, 6);
  EXPECT_EQ(place.right - place.left, 132);
  EXPECT_EQ(place.bottom - place.top, 28);

  HWND caption = GetDlgItem(group, 1), field = GetDlgItem(group, 2), arrow = GetDlgItem(group, 3),
       apply = GetDlgItem(group, 4);
  ASSERT_TRUE(caption && field && arrow && apply);
  const RECT c = PlaceIn(caption, group), f = PlaceIn(field, group), a = PlaceIn(arrow, group), i = PlaceIn(apply, group);
  EXPECT_EQ(c.left, 0);
  EXPECT_LE(c.right, 24);
  EXPECT_EQ(f.left, c.right);
  EXPECT_EQ(f.right, 80);
  EXPECT_EQ(a.left, 80);
  EXPECT_EQ(a.right, 100);
  EXPECT_EQ(i.left, 104);
  EXPECT_EQ(i.right, 132);
  for (const RECT& r : {c, f, a, i}) {
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.bottom, 26);
  }
  EXPECT_EQ(ClassOf(caption), L"Static");
  EXPECT_EQ(ClassOf(field), L"Edit");
  EXPECT_EQ(GetWindowLongW(arrow, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
  EXPECT_EQ(TextOf(caption), L"Size");
  EXPECT_EQ(TextOf(field), L"1 mm");
  EXPECT_EQ(TextOf(arrow), L"预设：Size");
  EXPECT_EQ(TextOf(apply), L"Size");

  // A long label stops at the caption's limit: the field keeps 56 pixels.
  std::string longLabel = kNumberAction;
  longLabel.replace(longLabel.find(R"("label":"Size")"), 14, R"("label":"A caption far longer than the group")");
  bar = Show("[" + longLabel + "]");
  group = GetDlgItem(bar, 100);
  EXPECT_EQ(PlaceIn(GetDlgItem(group, 1), group).right, 24);
  EXPECT_EQ(PlaceIn(GetDlgItem(group, 2), group).left, 24);

  // A choice action: the current choice, then the options arrow.
  bar = Show(R"([{"id":"m","type":"choiceAction","label":"Mode","value":"y","width":120,"command":"a",)"
             R"("options":[{"value":"x","label":"Fast"},{"value":"y","label":"Fine"}]}])");
  group = GetDlgItem(bar, 100);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(GetDlgItem(group, 1), nullptr);
  EXPECT_EQ(GetDlgItem(group, 2), nullptr);
  const RECT main = PlaceIn(GetDlgItem(group, 4), group), options = PlaceIn(GetDlgItem(group, 3), group);
  EXPECT_EQ(main.left, 0);
  EXPECT_EQ(main.right, 100);
  EXPECT_EQ(options.left, 100);
  EXPECT_EQ(options.right, 120);
  EXPECT_EQ(TextOf(GetDlgItem(group, 4)), L"Mode \u00B7 Fine");
  EXPECT_EQ(TextOf(GetDlgItem(group, 3)), L"选项：Mode");
  SendMessageW(GetDlgItem(group, 4), BM_CLICK, 0, 0);  // applies the current choice again
  ASSERT_EQ(Queued(), 1u);
  EXPECT_EQ(pexa::NativeUi().queue[0].members.at("value").text, "y");
}

TEST_F(ControlBarInputsTest, TheNumberFieldsKeysApplyRestoreAndOpenThePresets) {
  HWND bar = Show(std::string("[") + kNumberAction + "]");
  ASSERT_NE(bar, nullptr);
  HWND field = GetDlgItem(GetDlgItem(bar, 100), 2);
  SetFocus(field);
  SetWindowTextW(field, L"2.5");
  simhost::PressKey(field, VK_RETURN);
  ASSERT_EQ(Queued(), 1u);
  EXPECT_EQ(QueuedValue(0), "a=2.500000");
  EXPECT_EQ(Stored(0), "2.5");
  EXPECT_EQ(TextOf(field), L"2.5 mm");
  EXPECT_TRUE(Events("parameterChanged").empty());

  SetWindowTextW(field, L"7");
  simhost::PressKey(field, VK_ESCAPE);
  EXPECT_EQ(TextOf(field), L"2.5 mm");
  SetWindowTextW(field, L"abc");
  simhost::PressKey(field, VK_RETURN);
  EXPECT_EQ(TextOf(field), L"abc");  // a refused number stays as typed
  EXPECT_EQ(Errors(), std::vector<std::string>{"请输入有效数字"});
  EXPECT_EQ(Queued(), 1u);

  // F4 shows the presets with the current one checked; Esc closes them.
  std::vector<Item> shown;
  HMENU opened = nullptr;
  simhost::WhenPopupMenuTracks([&](HMENU menu) { opened = menu, shown = ItemsOf(menu); }, {VK_ESCAPE});
  simhost::PressKey(field, VK_F4);
  ASSERT_TRUE(simhost::PopupMenuTracked());
  ASSERT_EQ(shown.size(), 3u);
  for (size_t k = 0; k < shown.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(shown[k].id, 1000 + static_cast<int>(k));
    EXPECT_EQ((shown[k].state & MF_CHECKED) != 0, k == 1);
  }
  EXPECT_EQ(shown[2].text, L"Four");
  EXPECT_FALSE(IsMenu(opened));
  EXPECT_TRUE(Events("parameterChanged").empty());

  // Alt+Down opens them too; the pick is stored with "parameterChanged" and nothing is queued.
  simhost::WhenPopupMenuTracks(nullptr, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
  simhost::PressKey(field, VK_DOWN, simhost::kAltKey);
  ASSERT_TRUE(simhost::PopupMenuTracked());
  EXPECT_EQ(Events("parameterChanged"), std::vector<std::string>{R"({"clientId":"p1","id":"n","value":4})"});
  EXPECT_EQ(TextOf(field), L"4 mm");
  EXPECT_EQ(Queued(), 1u);
}

TEST_F(ControlBarInputsTest, TheMoreMenuListsHiddenControlsWithSeparatorsCollapsed) {
  HWND bar = Show(
      R"([{"id":"vis","type":"button","label":"Shown","command":"a"},{"id":"s0","type":"separator","label":"-","width":8},)"
      R"({"id":"two","type":"button","label":"Two","command":"a"},{"id":"s1","type":"separator","label":"-","width":8},)"
      R"({"id":"s2","type":"separator","label":"-","width":8},)"
      R"({"id":"ic","type":"iconButton","label":"Ic","command":"b","width":32,"icon":[[0,0,24,24]]},)"
      R"({"id":"s3","type":"separator","label":"-","width":8}])",
      kMenuCommands);
  ASSERT_NE(bar, nullptr);
  Resize(160);
  ASSERT_FALSE(IsWindowVisible(GetDlgItem(bar, 101)));
  std::vector<Item> shown;
  HMENU opened = nullptr;
  simhost::WhenPopupMenuTracks([&](HMENU menu) { opened = menu, shown = ItemsOf(menu); }, {VK_ESCAPE});
  SendMessageW(GetDlgItem(bar, 90), BM_CLICK, 0, 0);
  ASSERT_TRUE(simhost::PopupMenuTracked());
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].id, 102);
  EXPECT_EQ(shown[0].text, L"Two");
  EXPECT_NE(shown[1].state & MF_SEPARATOR, 0u);
  EXPECT_EQ(shown[2].id, 105);
  EXPECT_NE(shown[2].state & MF_GRAYED, 0u);  // its command is disabled
  EXPECT_FALSE(IsMenu(opened));

  // Picking the hidden button queues its command.
  simhost::WhenPopupMenuTracks(nullptr, {VK_DOWN, VK_RETURN});
  SendMessageW(GetDlgItem(bar, 90), BM_CLICK, 0, 0);
  ASSERT_EQ(Queued(), 1u);
  EXPECT_EQ(QueuedValue(0), "a=-");
}

TEST_F(ControlBarInputsTest, IdsRunThroughTheWholeMoreMenuAndPresetsApplyTheirValue) {
  const std::string controls = std::string(
                                   R"([{"id":"vis","type":"button","label":"Shown","command":"a"},)"
                                   R"({"id":"ic","type":"iconButton","label":"Ic","command":"a","width":40,)"
                                   R"("icon":[[0,0,24,24]],"menu":["a","c"]},)") +
                               kNumberAction + "]";
  HWND bar = Show(controls, kMenuCommands);
  ASSERT_NE(bar, nullptr);
  Resize(160);
  std::vector<Item> top, buttonMenu, presets;
  simhost::WhenPopupMenuTracks(
      [&](HMENU menu) {
        top = ItemsOf(menu);
        buttonMenu = ItemsOf(GetSubMenu(menu, 0));
        presets = ItemsOf(GetSubMenu(menu, 1));
      },
      {VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN});
  SendMessageW(GetDlgItem(bar, 90), BM_CLICK, 0, 0);
  ASSERT_TRUE(simhost::PopupMenuTracked());
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[0].text, L"Ic");
  EXPECT_EQ(top[1].text, L"Size");
  ASSERT_EQ(buttonMenu.size(), 2u);
  EXPECT_EQ(buttonMenu[0].id, 1000);
  EXPECT_EQ(buttonMenu[0].text, L"A&&B");  // shown as "A&B"
  EXPECT_EQ(buttonMenu[1].id, 1001);
  ASSERT_EQ(presets.size(), 4u);
  EXPECT_EQ(presets[0].id, 1002);
  EXPECT_EQ(presets[0].text, L"应用 当前值：1 mm");
  EXPECT_EQ(presets[1].id, 1003);
  EXPECT_EQ(presets[1].text, L"应用 One");
  EXPECT_EQ(presets[3].id, 1005);

  // 1003 queued the numeric action's command with its value, stored silently and shown.
  ASSERT_EQ(Queued(), 1u);
  EXPECT_EQ(QueuedValue(0), "a=1.000000");
  EXPECT_TRUE(Events("parameterChanged").empty());
  // The value did not change (1 is the preset): pick "Four" the same way.
  simhost::WhenPopupMenuTracks(nullptr, {VK_DOWN, VK_DOWN, VK_RIGHT, VK_UP, VK_RETURN});
  SendMessageW(GetDlgItem(bar, 90), BM_CLICK, 0, 0);
  ASSERT_EQ(Queued(), 2u);
  EXPECT_EQ(QueuedValue(1), "a=4.000000");
  EXPECT_EQ(Stored(2), "4");
  EXPECT_TRUE(Events("parameterChanged").empty());
  Resize(640);
  EXPECT_EQ(TextOf(GetDlgItem(GetDlgItem(bar, 102), 2)), L"4 mm");

  // The same preset from the group's own arrow: "parameterChanged", nothing queued.
  simhost::WhenPopupMenuTracks(nullptr, {VK_DOWN, VK_RETURN});
  SendMessageW(GetDlgItem(GetDlgItem(bar, 102), 3), BM_CLICK, 0, 0);
  EXPECT_EQ(Events("parameterChanged"), std::vector<std::string>{R"({"clientId":"p1","id":"n","value":1})"});
  EXPECT_EQ(Queued(), 2u);
}

TEST_F(ControlBarInputsTest, AButtonMenuQueuesItsPickAndGreysUnavailableCommands) {
  HWND bar = Show(R"([{"id":"ic","type":"iconButton","label":"Ic","command":"a","width":40,)"
                  R"("icon":[[0,0,24,24]],"menu":["a","b","c"]}])",
                  kMenuCommands);
  ASSERT_NE(bar, nullptr);
  std::vector<Item> shown;
  simhost::WhenPopupMenuTracks([&](HMENU menu) { shown = ItemsOf(menu); }, {VK_UP, VK_RETURN});
  SendMessageW(GetDlgItem(bar, 100), BM_CLICK, 0, 0);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[1].state & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(shown[2].state & MF_GRAYED, 0u);
  ASSERT_EQ(Queued(), 1u);
  EXPECT_EQ(QueuedValue(0), "c=-");
}

TEST_F(ControlBarInputsTest, APickAfterTheConfigurationChangedIsRefused) {
  const std::string controls = std::string(R"([{"id":"vis","type":"button","label":"Shown","command":"a"},)"
                                           R"({"id":"two","type":"button","label":"Two","command":"a"},)") +
                               kNumberAction + "]";
  HWND bar = Show(controls);
  ASSERT_NE(bar, nullptr);
  Resize(160);
  simhost::WhenPopupMenuTracks([&](HMENU) { Configure(controls); }, {VK_DOWN, VK_RETURN});
  SendMessageW(GetDlgItem(bar, 90), BM_CLICK, 0, 0);
  ASSERT_TRUE(simhost::PopupMenuTracked());
  EXPECT_EQ(Errors(), std::vector<std::string>{"Toolbar or document changed; open More again"});
  EXPECT_EQ(Queued(), 0u);

  Resize(640);
  HWND field = GetDlgItem(GetDlgItem(bar, 102), 2);
  simhost::WhenPopupMenuTracks([&](HMENU) { Configure(controls); }, {VK_DOWN, VK_DOWN, VK_RETURN});
  simhost::PressKey(field, VK_F4);
  ASSERT_TRUE(simhost::PopupMenuTracked());
  EXPECT_EQ(Errors().back(), "Toolbar or document changed; open the menu again");
  EXPECT_EQ(Stored(2), "1");
  EXPECT_TRUE(Events("parameterChanged").empty());
}

// Unlike the bar's own controls, the input groups act without entering the native UI context.
TEST_F(ControlBarInputsTest, TheInputGroupsActOutsideTheNativeUiContext) {
  HWND bar = Show(std::string("[") + kNumberAction + R"(,{"id":"go","type":"button","label":"Go","command":"a"}])");
  ASSERT_NE(bar, nullptr);
  const simhost::AppContextStack& context = host().Service<simhost::AppContextStack>();
  const int pushes = context.pushes;
  HWND group = GetDlgItem(bar, 100);
  simhost::PressKey(GetDlgItem(group, 2), VK_RETURN);
  SendMessageW(GetDlgItem(group, 4), BM_CLICK, 0, 0);
  EXPECT_EQ(Queued(), 2u);
  EXPECT_EQ(context.pushes, pushes);
  SendMessageW(GetDlgItem(bar, 101), BM_CLICK, 0, 0);
  EXPECT_EQ(Queued(), 3u);
  EXPECT_EQ(context.pushes, pushes + 1);
}

TEST_F(ControlBarInputsTest, AnExpiredLeaseAtBuildDisablesEveryPart) {
  HWND bar = Show(std::string("[") + kNumberAction + "]");
  ASSERT_NE(bar, nullptr);
  pexa::NativeClients()["p1"].lastSeen = GetTickCount64() - 400000;
  pexa::BuildControlBarControls();
  HWND group = GetDlgItem(bar, 100);
  for (int part = 1; part <= 4; ++part) {
    SCOPED_TRACE(part);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(group, part)));
  }
}

// Shut-down forgets the input group class with the bar's, so a plug-in loaded again in this
// process registers its own window procedure.
TEST_F(ControlBarInputsTest, ShutDownUnregistersTheInputGroupClass) {
  ASSERT_NE(Show(std::string("[") + kNumberAction + "]"), nullptr);
  WNDCLASSEXW info{};
  info.cbSize = sizeof info;
  EXPECT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"Pexa.NativeHost.InputGroup.v1", &info));
  host().Shutdown();
  EXPECT_FALSE(GetClassInfoExW(GetModuleHandleW(nullptr), L"Pexa.NativeHost.InputGroup.v1", &info));
  EXPECT_FALSE(GetClassInfoExW(GetModuleHandleW(nullptr), L"Pexa.NativeHost.ControlBar.v1", &info));
}

}  // namespace
