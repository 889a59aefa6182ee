// The control bar's menus as they are built from a configuration, on the stand-in's menus: the
// "More" menu's items, separators, submenus, ids and greying, the input presets' refusals, and
// every creation and append failure with its text, leaving no menu behind. (Tracking and picking
// need windows: they are tested under Wine.)
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host_services/control_bar/menus.h"
#include "host_services/control_bar/values.h"
#include "host_services/host_ui/state.h"
#include "tests/host_services/native_host_fixture.h"
#include "tests/support/thrown_message.h"

namespace {

using pexa_test::ThrownMessage;

// A bare member without outer braces, because Configure splices it in front of the controls. The
// "&" in the first title tests escaping, and "b" is disabled to test greying.
constexpr char kCommands[] =
    R"("commands":[{"id":"a","title":"A&B","type":"event","requiresDocument":false},)"
    R"({"id":"b","title":"Bee","type":"event","requiresDocument":false,"enabled":false},)"
    R"({"id":"c","title":"Sea","type":"event","requiresDocument":false}])";

// An icon button with a two-command menu, then a numeric action with three presets.
constexpr char kMenuAndPresets[] =
    R"([{"id":"ic","type":"iconButton","label":"Ic","command":"a","width":40,"icon":[[0,0,24,24]],"menu":["a","b"]},)"
    R"({"id":"n","type":"numberAction","label":"Size","value":1,"unit":"mm","width":132,"command":"c",)"
    R"("icon":[[4,4,20,20]],"options":[{"value":1,"label":"One"},{"value":2.5,"label":"Two"},{"value":4,"label":"Four"}]}])";

// A plain copy of one menu entry, which stays readable after the menu is destroyed. An entry
// without a submenu has an empty sub.
struct Item {
  UINT id;
  std::wstring text;
  UINT state;
  std::vector<Item> sub;
};

// Reads a menu by position and calls itself for submenus, so the whole tree is copied before the
// caller destroys it. Texts are cut at 127 characters.
std::vector<Item> ItemsOf(HMENU menu) {
  std::vector<Item> items;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[128] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
    HMENU sub = GetSubMenu(menu, i);
    // For an entry that opens a submenu, Windows puts the number of its items in the high byte: a
    // popup with two entries reads 0x0210. Masking leaves just the flags, so the tests can compare
    // with MF_POPUP.
    const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    items.push_back({GetMenuItemID(menu, i), text, sub != nullptr ? state & 0xFF : state,  // not the submenu's size
                     sub != nullptr ? ItemsOf(sub) : std::vector<Item>{}});
  }
  return items;
}

class ControlBarMenusTest : public pexa_test::NativeHostTest {
 protected:
  // The menu count is taken last, so menus that already exist after start-up belong to the
  // baseline and are not reported as leaks.
  void SetUp() override {
    Start();
    CloseAllDocuments();
    Subscribe("p1");
    livesBefore_ = win32sim::LiveMenus();
  }
  // A count of -1 switches the injected failure off before the host shuts down. The leak check
  // also runs before the base tear-down, while the baseline still describes the same running
  // plug-in.
  void TearDown() override {
    win32sim::FailMenuCall(win32sim::MenuCall::kCreate, -1);
    EXPECT_EQ(win32sim::LiveMenus(), livesBefore_);
    NativeHostTest::TearDown();
  }
  // Reads the current revision first because a configure request has to name it; this lets one
  // test configure the bar several times.
  void Configure(const std::string& controls) {
    const std::string revision = Data("Host UI", R"({"action":"state"})").Find("revision")->AsString();
    Data("Host UI", R"({"action":"configure","clientId":"p1","revision":")" + revision + R"(","config":{)" +
                        kCommands + R"(,"controls":)" + controls + "}}");
  }
  // BuildOverflowMenu hands its menu to the caller, who must destroy it. Skipping DestroyMenu here
  // would make the count in TearDown fail.
  std::vector<Item> More() {
    HMENU menu = pexa::BuildOverflowMenu();
    std::vector<Item> items = ItemsOf(menu);
    DestroyMenu(menu);
    return items;
  }
  int livesBefore_ = 0;
};

TEST_F(ControlBarMenusTest, MoreCollapsesSeparatorsAndSkipsWhatItCannotRun) {
  Configure(
      R"([{"id":"s0","type":"separator","label":"-","width":8},{"id":"one","type":"button","label":"One","command":"a"},)"
      R"({"id":"s1","type":"separator","label":"-","width":8},{"id":"s2","type":"separator","label":"-","width":8},)"
      R"({"id":"ic","type":"iconButton","label":"Ic","command":"b","width":32,"icon":[[0,0,24,24]]},)"
      R"({"id":"s3","type":"separator","label":"-","width":8}])");
  // The separators at both ends vanish and the two in the middle become one, which leaves three
  // items. Ids are 100 plus the control's index in the configuration, with dropped separators
  // still counted: "one" is at index 1 and "ic" at index 4. A disabled command greys its item but
  // does not remove it.
  const std::vector<Item> items = More();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].id, 101u);
  EXPECT_EQ(items[0].text, L"One");
  EXPECT_EQ(items[0].state, 0u);
  EXPECT_EQ(items[1].state, static_cast<UINT>(MF_SEPARATOR));
  EXPECT_EQ(items[2].id, 104u);
  EXPECT_EQ(items[2].state, static_cast<UINT>(MF_GRAYED));  // command "b" is disabled
}

TEST_F(ControlBarMenusTest, IdsRunThroughTheWholeMoreMenu) {
  Configure(kMenuAndPresets);
  const std::vector<Item> items = More();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].state, static_cast<UINT>(MF_POPUP));
  ASSERT_EQ(items[0].sub.size(), 2u);
  // Submenu entries are numbered from 1000 in one run across all submenus, so the button's two
  // take 1000 and 1001 and the presets go on at 1002. An id thus names one entry of the whole
  // menu.
  EXPECT_EQ(items[0].sub[0].id, 1000u);
  // The ampersand is doubled because Windows would otherwise take it as a shortcut mark and
  // underline the next letter.
  EXPECT_EQ(items[0].sub[0].text, L"A&&B");
  EXPECT_EQ(items[0].sub[1].id, 1001u);
  EXPECT_EQ(items[0].sub[1].state, static_cast<UINT>(MF_GRAYED));  // its own command is disabled
  const std::vector<std::wstring> presets = {L"应用 当前值：1 mm", L"应用 One", L"应用 Two", L"应用 Four"};
  ASSERT_EQ(items[1].sub.size(), presets.size());
  for (size_t k = 0; k < presets.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(items[1].sub[k].id, 1002u + k);
    EXPECT_EQ(items[1].sub[k].text, presets[k]);
  }
  const pexa::NativeUiState& ui = pexa::NativeUi();
  // Building the menu fills these maps, and they outlast the menu that More destroyed. Each
  // submenu id leads to a command, but only the numeric action's four also have a preset: 1002 is
  // the current value, 1003 "One" and 1004 "Two", hence 2.5.
  EXPECT_EQ(ui.overflowCommands,
            (std::map<uint32_t, std::string>{{1000, "a"}, {1001, "b"}, {1002, "c"}, {1003, "c"}, {1004, "c"}, {1005, "c"}}));
  ASSERT_EQ(ui.overflowPresets.size(), 4u);
  EXPECT_EQ(ui.overflowPresets.at(1004).number, 2.5);

  // A disabled action greys its item and every preset; a button's entries follow the button.
  std::string disabled = kMenuAndPresets;
  // The count must equal the length of the text searched for, here 22 and below 20; a wrong count
  // would damage the JSON. If the text is not found, replace throws out_of_range.
  disabled.replace(disabled.find(R"("type":"numberAction",)"), 22, R"("type":"numberAction","enabled":false,)");
  disabled.replace(disabled.find(R"("type":"iconButton",)"), 20, R"("type":"iconButton","enabled":false,)");
  Configure(disabled);
  const std::vector<Item> greyed = More();
  for (const Item& item : greyed) {
    EXPECT_EQ(item.state, static_cast<UINT>(MF_POPUP | MF_GRAYED));
    // The entry for "a" is greyed as well, although its command is enabled.
    for (const Item& entry : item.sub) EXPECT_EQ(entry.state, static_cast<UINT>(MF_GRAYED));
  }
}

TEST_F(ControlBarMenusTest, AChoiceActionShowsItsChosenOptionsLabelAsCurrent) {
  Configure(R"([{"id":"k","type":"choiceAction","label":"Mode","command":"c","value":"q","width":132,)"
            R"("options":[{"value":"p","label":"Fine"},{"value":"q","label":"Coarse"}]}])");
  const std::vector<Item> items = More();
  ASSERT_EQ(items.size(), 1u);
  // The first entry shows the label "Coarse" and not the stored value "q"; the options follow in
  // their configured order.
  const std::vector<std::wstring> entries = {L"应用 当前值：Coarse", L"应用 Fine", L"应用 Coarse"};
  ASSERT_EQ(items[0].sub.size(), entries.size());
  for (size_t k = 0; k < entries.size(); ++k) EXPECT_EQ(items[0].sub[k].text, entries[k]) << k;
}

TEST_F(ControlBarMenusTest, EveryCreationAndAppendFailureHasItsTextAndLeavesNoMenu) {
  // Dropping the opening bracket of kMenuAndPresets joins both lists into one array, which puts
  // the icon button at index 2 and the numeric action at index 3.
  const std::string separated =
      R"([{"id":"one","type":"button","label":"One","command":"a"},{"id":"s","type":"separator","label":"-","width":8},)" +
      std::string(kMenuAndPresets).substr(1);
  Configure(separated);
  // Creations: More, the button's menu, the presets. Appends: One, the separator, the button's
  // two entries, its item, the four presets, then the action's item.
  const struct {
    win32sim::MenuCall call;
    // How many calls of that kind succeed before one fails. Append 3 is therefore the button's
    // second entry and append 6 the second preset.
    int before;
    const char* message;
  } cases[] = {
      {win32sim::MenuCall::kCreate, 0, "Cannot create overflow menu"},
      {win32sim::MenuCall::kCreate, 1, "Cannot create button menu"},
      {win32sim::MenuCall::kCreate, 2, "Cannot create overflow presets"},
      {win32sim::MenuCall::kAppend, 0, "Cannot add overflow action"},
      {win32sim::MenuCall::kAppend, 1, "Cannot add separator"},
      {win32sim::MenuCall::kAppend, 3, "Cannot add button menu action"},
      {win32sim::MenuCall::kAppend, 4, "Cannot add overflow action"},
      {win32sim::MenuCall::kAppend, 6, "Cannot add overflow preset"},
      {win32sim::MenuCall::kAppend, 9, "Cannot add overflow action"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message + std::string(" after ") + std::to_string(c.before));
    win32sim::FailMenuCall(c.call, c.before);
    EXPECT_EQ(ThrownMessage([] { pexa::BuildOverflowMenu(); }), c.message);
    // DestroyMenu also frees attached submenus, but not one still waiting to be attached. With 9
    // appends done, the preset menu is complete yet unattached and has to be released separately.
    EXPECT_EQ(win32sim::LiveMenus(), livesBefore_);
  }
  // The eleventh append would fail, so a clean build shows that the table above covers the whole
  // sequence.
  win32sim::FailMenuCall(win32sim::MenuCall::kAppend, 10);
  More();  // ten appends in all

  // The presets of the numeric action (index 3 here).
  win32sim::FailMenuCall(win32sim::MenuCall::kCreate, 0);
  EXPECT_EQ(ThrownMessage([] { pexa::ShowInputPresets(3); }), "Cannot create input presets");
  win32sim::FailMenuCall(win32sim::MenuCall::kAppend, 2);
  EXPECT_EQ(ThrownMessage([] { pexa::ShowInputPresets(3); }), "Cannot add input preset");
  win32sim::FailMenuCall(win32sim::MenuCall::kAppend, -1);
  // Index 0 is a plain button, which has no presets to offer.
  EXPECT_EQ(ThrownMessage([] { pexa::ShowInputPresets(0); }), "Unknown control");
  // Built, but there is no window here to open it over.
  EXPECT_EQ(ThrownMessage([] { pexa::ShowInputPresets(3); }), "Unknown control");
  EXPECT_EQ(ThrownMessage([] { pexa::ShowButtonMenu(2); }), "Unknown control");
  EXPECT_EQ(win32sim::LiveMenus(), livesBefore_);
}

TEST_F(ControlBarMenusTest, PresetsOfADisabledControlOrAnExpiredOwnerAreRefused) {
  std::string disabled = kMenuAndPresets;
  disabled.replace(disabled.find(R"("type":"numberAction",)"), 22, R"("type":"numberAction","enabled":false,)");
  Configure(disabled);
  // The enabled flag is tested before the bar window is looked for; otherwise this would say
  // "Unknown control".
  EXPECT_EQ(ThrownMessage([] { pexa::ShowInputPresets(1); }), "Control is disabled");
  win32sim::AdvanceTicks(300001);  // past the longest lease
  // The control is still disabled, so this message shows that the owner's lease is checked before
  // the enabled flag.
  EXPECT_EQ(ThrownMessage([] { pexa::ShowInputPresets(1); }), "Native client lease expired; reconnect the panel");
}

}  // namespace
