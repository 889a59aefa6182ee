// Values of the control bar's controls, from what a control's window reports to the stored
// configuration, the revision and the events the panel sees; numbers typed into numeric actions;
// and the refusal of control indices that the current configuration does not have.
#include <gtest/gtest.h>

#include <functional>
#include <locale>
#include <string>
#include <vector>

#include "core/ui_language.h"
#include "host_services/control_bar/commands.h"
#include "host_services/control_bar/values.h"
#include "host_services/host_ui/config.h"
#include "host_services/host_ui/state.h"
#include "tests/host_services/native_host_fixture.h"
#include "tests/support/thrown_message.h"

namespace {

using pexa::ControlInput;
using pexa_test::ThrownMessage;

constexpr char kCommands[] =
    R"("commands":[{"id":"a","title":"A","type":"event","requiresDocument":false},)"
    R"({"id":"b","title":"B","type":"event","requiresDocument":false}])";

// 0 button, 1 button with a menu, 2 toggle, 3 select, 4 number, 5 integer number, 6 disabled toggle.
constexpr char kFieldControls[] =
    R"("controls":[{"id":"go","type":"button","label":"Go","command":"a"},)"
    R"({"id":"more","type":"button","label":"More","command":"a","menu":["a","b"]},)"
    R"({"id":"flag","type":"toggle","label":"Flag","value":false},)"
    R"({"id":"mode","type":"select","label":"Mode","value":"x","options":[{"value":"x","label":"X"},{"value":"y","label":"Y"}]},)"
    R"({"id":"size","type":"number","label":"Size","value":5,"max":1000},)"
    R"({"id":"step","type":"number","label":"Step","value":1,"integer":true},)"
    R"({"id":"off","type":"toggle","label":"Off","value":false,"enabled":false}])";

// 0 numeric action in mm, 1 whole-number action, 2 choice action.
constexpr char kActionControls[] =
    R"("controls":[{"id":"width","type":"numberAction","label":"W","width":140,"command":"a","value":5,"unit":"mm",)"
    R"("icon":[[0,0,24,24]],"options":[{"value":5,"label":"5"}]},)"
    R"({"id":"count","type":"numberAction","label":"N","width":140,"command":"b","value":1,"integer":true,)"
    R"("icon":[[0,0,24,24]],"options":[{"value":1,"label":"1"}]},)"
    R"({"id":"kind","type":"choiceAction","label":"K","command":"a","value":"p",)"
    R"("options":[{"value":"p","label":"P"},{"value":"q","label":"Q"}]}])";

ControlInput Typed(const std::u16string& text) {
  ControlInput input;
  input.notification = pexa::kEditLostFocus;
  input.text = text;
  return input;
}

class ControlValuesTest : public pexa_test::NativeHostTest {
 protected:
  void SetUp() override {
    Start();
    CloseAllDocuments();
    Subscribe("p1");
  }
  void TearDown() override {
    pexa::SetUiEnglish(false);
    NativeHostTest::TearDown();
  }

  void Configure(const char* controls) {
    const std::string revision = Revision();
    Data("Host UI", R"({"action":"configure","clientId":"p1","revision":")" + revision + R"(","config":{)" +
                        kCommands + "," + controls + "}}");
  }
  simhost::Json State() { return Data("Host UI", R"({"action":"state"})"); }
  std::string StoredValue(size_t index) {
    const simhost::Json state = State();
    return state.Find("config")->Find("controls")->AsArray()[index].Find("value")->Dump();
  }
  std::string Revision() { return State().Find("revision")->AsString(); }
  // The data of the journal's events of one type, oldest first, as compact JSON.
  std::vector<std::string> Events(const std::string& type) {
    std::vector<std::string> found;
    for (const simhost::Json& data : JournalEvents("p1", type)) found.push_back(data.Dump());
    return found;
  }
  size_t Queued() { return pexa::NativeUi().queue.size(); }
};

TEST_F(ControlValuesTest, TypedNumbersAreCheckedBeforeAnythingIsStored) {
  Configure(kFieldControls);
  const std::string revision = Revision();
  const struct {
    size_t index;
    std::u16string text;
    const char* message;
  } refused[] = {
      {4, u"12abc", "Number is outside the allowed range"},
      {4, u"abc", "Enter a valid number"},
      {4, u"", "Enter a valid number"},
      {4, u"   ", "Enter a valid number"},
      {4, u"1e4", "Number is outside the allowed range"},
      {4, u"-1000001", "Number is outside the allowed range"},
      {4, u"1 2", "Number is outside the allowed range"},
      {5, u"2.5", "Control requires an integer"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(ThrownMessage([&] { pexa::ApplyControlInput(c.index, Typed(c.text)); }), c.message);
  }
  EXPECT_EQ(StoredValue(4), "5");
  EXPECT_EQ(Revision(), revision);
  EXPECT_TRUE(Events("controlChanged").empty());
}

TEST_F(ControlValuesTest, AChangedNumberIsAnnouncedAndHoldsCommandsUntilTheNextConfigure) {
  Configure(kFieldControls);
  pexa::ApplyControlInput(4, Typed(u" 12 \t"));
  EXPECT_EQ(StoredValue(4), "12");
  EXPECT_EQ(Revision(), "2");
  EXPECT_TRUE(State().Find("controlsPending")->AsBool());
  EXPECT_EQ(Events("controlChanged"),
            (std::vector<std::string>{R"({"clientId":"p1","id":"size","revision":"2","value":12})"}));
  EXPECT_EQ(Refusal("Host UI", R"({"action":"invoke","clientId":"p1","command":"a"})"),
            "Control values are synchronizing with CEP; retry after synchronization");

  // The same number again in another spelling changes nothing.
  pexa::ApplyControlInput(4, Typed(u"12.0"));
  EXPECT_EQ(Revision(), "2");
  EXPECT_EQ(Events("controlChanged").size(), 1u);
  pexa::ApplyControlInput(4, Typed(u"1e3"));
  EXPECT_EQ(StoredValue(4), "1000");

  Configure(kFieldControls);
  EXPECT_FALSE(State().Find("controlsPending")->AsBool());
  EXPECT_EQ(Reply("Host UI", R"({"action":"invoke","clientId":"p1","command":"a"})"),
            R"({"data":{"queued":true},"msg":"","type":"success"})");
}

// A wide-character locale whose decimal point is a comma, as a German process would have.
struct WideCommaPunct : std::numpunct<wchar_t> {
  wchar_t do_decimal_point() const override { return L','; }
  wchar_t do_thousands_sep() const override { return L'.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST_F(ControlValuesTest, NumbersAreReadWithADecimalPointWhateverTheProcessLocale) {
  Configure(kFieldControls);
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new WideCommaPunct));
  const std::string comma = ThrownMessage([] { pexa::ApplyControlInput(4, Typed(u"1,5")); });
  const std::string point = ThrownMessage([] { pexa::ApplyControlInput(4, Typed(u"1.5")); });
  std::locale::global(previous);
  EXPECT_EQ(comma, "Number is outside the allowed range");
  EXPECT_EQ(point, "");
  EXPECT_EQ(StoredValue(4), "1.5");
}

TEST_F(ControlValuesTest, TogglesSelectsAndButtons) {
  Configure(kFieldControls);
  ControlInput click;
  click.notification = pexa::kButtonClicked;
  click.checked = true;
  pexa::ApplyControlInput(2, click);
  EXPECT_EQ(StoredValue(2), "true");
  EXPECT_EQ(Events("controlChanged"),
            (std::vector<std::string>{R"({"clientId":"p1","id":"flag","revision":"2","value":true})"}));

  ControlInput pick;
  pick.notification = pexa::kSelectionChanged;
  pick.selection = 0;  // the option already stored
  pexa::ApplyControlInput(3, pick);
  EXPECT_EQ(Revision(), "2");
  pick.selection = 2;
  EXPECT_EQ(ThrownMessage([&] { pexa::ApplyControlInput(3, pick); }), "Invalid option");
  pick.selection = 1;
  pexa::ApplyControlInput(3, pick);
  EXPECT_EQ(StoredValue(3), "\"y\"");
  // Notifications that carry no value for the control's kind do nothing.
  pick.notification = pexa::kEditLostFocus;
  pick.selection = 0;
  pexa::ApplyControlInput(3, pick);
  EXPECT_EQ(StoredValue(3), "\"y\"");
  EXPECT_EQ(ThrownMessage([&] { pexa::ApplyControlInput(6, click); }), "Control is disabled");

  Configure(kFieldControls);
  // A button with a menu opens it instead: built, but there is no window here to open it over.
  const int menus = win32sim::LiveMenus();
  EXPECT_EQ(ThrownMessage([&] { pexa::ApplyControlInput(1, click); }), "Unknown control");
  EXPECT_EQ(win32sim::LiveMenus(), menus);
  EXPECT_EQ(Queued(), 0u);
  pexa::ApplyControlInput(0, pick);  // not a click
  EXPECT_EQ(Queued(), 0u);
  pexa::ApplyControlInput(0, click);
  ASSERT_EQ(Queued(), 1u);
  EXPECT_EQ(pexa::NativeUi().queue.front().members.at("source").text, "controlBar");
  EXPECT_EQ(StoredValue(2), "false");  // a button changes no value
}

TEST_F(ControlValuesTest, NumericActionTextsWithUnitsInBothLanguages) {
  Configure(kActionControls);
  const std::vector<pexa::JsonValue>& controls = pexa::CurrentHostUiConfig().controls;
  const struct {
    size_t index;
    std::u16string text;
    bool english;
    const char* message;  // null: reads 12
  } cases[] = {
      {0, u"12mm", true, nullptr},
      {0, u"12 mm", true, nullptr},
      {0, u" 12 mm \t\r\n", true, nullptr},
      {0, u"12", true, nullptr},
      {0, u"12 MM", true, "Number is outside the allowed range"},
      {0, u"mm", true, "Enter a valid number"},
      {0, u"12 MM", false, "数值超出允许范围"},
      {0, u"", false, "请输入有效数字"},
      {1, u"2.5", true, "Enter a whole number"},
      {1, u"2.5", false, "请输入整数"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()) + (c.english ? " en" : " zh"));
    pexa::SetUiEnglish(c.english);
    double read = 0;
    const std::string message =
        ThrownMessage([&] { read = pexa::ActionControlValueFromText(controls[c.index], c.text).number; });
    EXPECT_EQ(message, c.message ? c.message : "");
    if (c.message == nullptr) {
      EXPECT_EQ(read, 12);
    }
  }
  // A choice action's value is its stored choice, whatever its window says.
  EXPECT_EQ(pexa::ActionControlValueFromText(controls[2], u"zz").text, "p");
}

TEST_F(ControlValuesTest, AppliedActionsQueueTheirValueAndStoreItQuietly) {
  Configure(kActionControls);
  pexa::ApplyActionControlValue(0, pexa::MakeJsonNumber(12));
  ASSERT_EQ(Queued(), 1u);
  EXPECT_EQ(pexa::NativeUi().queue.front().members.at("value").number, 12);
  EXPECT_EQ(StoredValue(0), "12");
  EXPECT_EQ(Revision(), "2");
  EXPECT_FALSE(State().Find("controlsPending")->AsBool());
  EXPECT_TRUE(Events("controlChanged").empty());
  EXPECT_TRUE(Events("parameterChanged").empty());

  pexa::SetControlValue(2, pexa::MakeJsonString("q"), true);
  pexa::SetControlValue(2, pexa::MakeJsonString("q"), true);
  EXPECT_EQ(Revision(), "3");
  EXPECT_EQ(Events("parameterChanged"), (std::vector<std::string>{R"({"clientId":"p1","id":"kind","value":"q"})"}));

  win32sim::AdvanceTicks(30001);
  EXPECT_EQ(ThrownMessage([] { pexa::ApplyActionControlValue(0, pexa::MakeJsonNumber(20)); }),
            "Native client lease expired; reconnect the panel");
  EXPECT_EQ(pexa::CurrentHostUiConfig().controls[0].members.at("value").number, 12);
}

// A window or list may outlive the configuration that made it: indices past the current
// controls, or of another kind than the entry point handles, are refused.
TEST_F(ControlValuesTest, IndicesOutsideTheConfigurationAreUnknownControls) {
  Configure(kActionControls);
  Configure(R"("controls":[{"id":"go","type":"button","label":"Go","command":"a"}])");
  ControlInput click;
  const struct {
    const char* what;
    std::function<void()> call;
  } cases[] = {
      {"input past the end", [&] { pexa::ApplyControlInput(1, click); }},
      {"value past the end", [] { pexa::SetControlValue(2, pexa::MakeJsonString("q"), true); }},
      {"action past the end", [] { pexa::ApplyActionControlValue(1, pexa::MakeJsonNumber(1)); }},
      {"action on a button", [] { pexa::ApplyActionControlValue(0, pexa::MakeJsonNumber(1)); }},
      {"read on a button", [] { pexa::ReadActionControlValue(0); }},
      {"apply on a button", [] { pexa::ApplyActionControl(0); }},
      // No control window exists without a desktop.
      {"command without a window", [] { pexa::OnControlCommand(0, pexa::kButtonClicked); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ThrownMessage(c.call), "Unknown control");
  }
  EXPECT_EQ(Queued(), 0u);
  EXPECT_EQ(Revision(), "2");
}

}  // namespace
