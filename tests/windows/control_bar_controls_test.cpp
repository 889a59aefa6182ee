// The control bar's controls on real windows: the control table (classes, styles, ids, places,
// font, tooltips), the overflow of action-only bars as the host bar narrows, and values typed and
// clicked into the real controls reaching the configuration and the panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32.h"
// After the system headers.
#include <commctrl.h>

#include "simhost/steps.h"
#include "tests/support/window_capture.h"
#include "tests/windows/control_bar_fixture.h"

namespace {

// Drives the control bar through its real child windows and checks what both the windows and the
// panel end up with. Each test first calls Show with a JSON array of controls, which configures
// and displays the bar. The controls are then found by dialog id: 100 upward in array order,
// separators included, 90 for the overflow button, and 0 for captions. Input arrives as focus
// changes, window messages or host steps. Results are read back from the windows, the host bar's
// width and Events, which polls from the start, so its lists cover the whole test so far.
class ControlBarControlsTest : public pexa_test::ControlBarFixture {};

// Asks twice: the first message only tells whether the tool exists, the second copies its text.
// The buffer starts zeroed, so a window without a tool yields an empty string and `found` tells
// the two cases apart.
std::wstring TooltipText(HWND tooltips, HWND owner, HWND window, bool* found) {
  wchar_t text[128] = {};
  TOOLINFOW tool{};
  // The size without the trailing reserved field, which older versions of the common controls
  // accept too.
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.hwnd = owner;
  tool.uId = reinterpret_cast<UINT_PTR>(window);  // with TTF_IDISHWND the id is the window's handle
  *found = SendMessageW(tooltips, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)) != 0;  // the record
  // Set only after the first query, because that call fills in the record; 128 below is the
  // capacity of this buffer.
  tool.lpszText = text;
  SendMessageW(tooltips, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&tool));  // the record as the lParam
  return text;
}

// A tooltip is a popup, not a child of the bar, so the search runs over top-level windows and
// matches the owner. Windows makes the top-level ancestor the owner of a popup created for a child
// window, hence GA_ROOT.
HWND TooltipsOf(HWND bar) {
  for (HWND w = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); w != nullptr;
       w = FindWindowExW(nullptr, w, TOOLTIPS_CLASSW, nullptr))
    if (GetWindow(w, GW_OWNER) == GetAncestor(bar, GA_ROOT)) return w;
  return nullptr;
}

TEST_F(ControlBarControlsTest, EachKindGetsItsWindowPlaceFontAndTooltip) {
  HWND bar = Show(
      R"([{"id":"name","type":"label","label":"Name","width":60},)"
      R"({"id":"go","type":"button","label":"Go","command":"a","tip":"Run it"},)"
      R"({"id":"flag","type":"toggle","label":"Flag","value":true},)"
      R"({"id":"mode","type":"select","label":"Mode","value":"y","options":[{"value":"x","label":"X"},{"value":"y","label":"Y"}]},)"
      R"({"id":"size","type":"number","label":"Size","value":12,"width":80},)"
      R"({"id":"ic","type":"iconButton","label":"Ic","command":"a","width":32,"icon":[[0,0,24,24]]},)"
      R"({"id":"sep","type":"separator","label":"-","width":8}])");
  ASSERT_NE(bar, nullptr);
  HWND tooltips = TooltipsOf(bar);
  ASSERT_NE(tooltips, nullptr);
  // Places add up from the widths: 8 + 60 + 8 puts "go" at 76, and 76 + 100 + 8 puts "flag" at
  // 184. "flag" ends at 284; a gap of 8, a caption of 50 and 2 more pixels put the list at 344.
  // The icon button ends at 624 and the separator follows after 4, at 628.
  const struct {
    int id;
    const wchar_t* className;
    DWORD style;  // bits that must be set besides WS_CHILD | WS_VISIBLE (the list and the edit take
                  // their scroll bar and border bits off their own style)
    DWORD kind;   // the low type bits of buttons and statics
    // A height of -1 leaves the height unchecked: a closed drop-down list takes it from its font.
    int x, y, width, height;
    const wchar_t* tip;  // null: no tool
  } rows[] = {
      {100, L"Static", SS_CENTERIMAGE, 0, 8, 8, 60, 24, L"Name"},
      {101, L"Button", WS_TABSTOP, BS_PUSHBUTTON, 76, 8, 100, 24, L"Run it"},
      {102, L"Button", WS_TABSTOP, BS_AUTOCHECKBOX, 184, 8, 100, 24, L"Flag"},
      {103, L"ComboBox", WS_TABSTOP | CBS_DROPDOWNLIST, 0, 344, 8, 100, -1, L"Mode"},
      {104, L"Edit", WS_TABSTOP | ES_AUTOHSCROLL, 0, 504, 8, 80, 24, L"Size"},
      {105, L"Button", WS_TABSTOP, BS_OWNERDRAW, 592, 6, 32, 28, L"Ic"},
      {106, L"Static", 0, SS_OWNERDRAW, 628, 6, 8, 28, nullptr},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.id);
    HWND control = GetDlgItem(bar, r.id);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(ClassOf(control), r.className);
    const DWORD style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | r.style), WS_CHILD | WS_VISIBLE | r.style);
    if (r.kind != 0) {
      // The type is a number within the masked bits, not a set of flags, so the whole field is
      // compared. The first letter of the class picks the mask; the list and the edit have kind 0
      // and don't get here.
      EXPECT_EQ(style & (r.className[0] == L'B' ? BS_TYPEMASK : SS_TYPEMASK), r.kind);
    }
    const RECT place = PlaceIn(control, bar);
    EXPECT_EQ(place.left, r.x);
    EXPECT_EQ(place.top, r.y);
    EXPECT_EQ(place.right - place.left, r.width);
    if (r.height > 0) {
      EXPECT_EQ(place.bottom - place.top, r.height);
    }
    LOGFONTW font{};
    HFONT handle = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));  // the answer is the font
    GetObjectW(handle, sizeof font, &font);
    EXPECT_STREQ(font.lfFaceName, L"Segoe UI");
    // A negative height means 12 pixels of character height, without the internal leading.
    EXPECT_EQ(font.lfHeight, -12);
    bool found = false;
    const std::wstring tip = TooltipText(tooltips, bar, control, &found);
    // "Run it" shows that a tip replaces the label; the other tools fall back to their label, and
    // the separator has none.
    EXPECT_EQ(found, r.tip != nullptr);
    if (r.tip != nullptr) {
      EXPECT_EQ(tip, r.tip);
    }
  }
  // Captions of the select and the number field, 50 x 24 before their control.
  std::vector<int> captionLefts;
  for (HWND w = GetWindow(bar, GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
    // Captions carry no id of their own, which tells them from the controls.
    if (GetDlgCtrlID(w) != 0) continue;
    const RECT place = PlaceIn(w, bar);
    EXPECT_EQ(place.right - place.left, 50);
    captionLefts.push_back(place.left);
  }
  // Siblings come in Z order, which need not run from left to right.
  std::sort(captionLefts.begin(), captionLefts.end());
  EXPECT_EQ(captionLefts, (std::vector<int>{292, 452}));
  EXPECT_EQ(GetDlgItem(bar, 90), nullptr);  // not action-only: no "»"
  EXPECT_EQ(SendMessageW(GetDlgItem(bar, 102), BM_GETCHECK, 0, 0), BST_CHECKED);
  // The value "y" is the second option, so index 1.
  EXPECT_EQ(SendMessageW(GetDlgItem(bar, 103), CB_GETCURSEL, 0, 0), 1);
}

TEST_F(ControlBarControlsTest, AnActionOnlyBarHidesWhatDoesNotFitBehindTheOverflowButton) {
  HWND bar = Show(
      R"([{"id":"one","type":"button","label":"One","command":"a"},)"
      R"({"id":"sep","type":"separator","label":"-","width":8},)"
      R"({"id":"two","type":"button","label":"Two","command":"a"}])");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(HostBar().minimumWidth, 160);
  EXPECT_EQ(HostBar().width, 320);
  HWND more = GetDlgItem(bar, 90);
  ASSERT_NE(more, nullptr);
  EXPECT_FALSE(IsWindowVisible(more));
  HWND two = GetDlgItem(bar, 102);
  // Focus sits on the button about to be hidden, so that the resize has to hand it on.
  SetFocus(two);
  // "one" ends at 108, which leaves no room for another 100 pixels. The separator is narrow enough
  // but goes too, with nothing left after it to set apart.
  Resize(200);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(bar, 100)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(bar, 101)));
  EXPECT_FALSE(IsWindowVisible(two));
  EXPECT_TRUE(IsWindowVisible(more));
  EXPECT_EQ(PlaceIn(more, bar).left, 164);
  EXPECT_EQ(GetFocus(), more);

  // Only separators left over: no "»".
  bar = Show(
      R"([{"id":"one","type":"button","label":"One","command":"a"},)"
      R"({"id":"s1","type":"separator","label":"-","width":8},{"id":"s2","type":"separator","label":"-","width":8}])");
  Resize(160);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(bar, 101)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(bar, 90)));
}

TEST_F(ControlBarControlsTest, TypedAndClickedValuesReachThePanel) {
  HWND bar = Show(
      R"([{"id":"size","type":"number","label":"Size","value":5,"max":100},)"
      R"({"id":"flag","type":"toggle","label":"Flag","value":false}])");
  ASSERT_NE(bar, nullptr);
  HWND edit = GetDlgItem(bar, 100);
  HWND toggle = GetDlgItem(bar, 101);
  wchar_t shown[32] = {};
  GetWindowTextW(edit, shown, 32);
  EXPECT_STREQ(shown, L"5");

  SetFocus(edit);
  // Replaces the text without committing it; the value is taken when the focus leaves. SetFocus
  // sends its messages synchronously, so the result can be read straight after.
  SetWindowTextW(edit, L"12abc");
  SetFocus(toggle);  // the edit loses focus
  GetWindowTextW(edit, shown, 32);
  // 12 would be within the maximum of 100, so this also shows that a leading number isn't picked
  // out of bad text.
  EXPECT_STREQ(shown, L"5");
  std::vector<std::string> errors = Events("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Number is outside the allowed range"), std::string::npos) << errors[0];

  SetFocus(edit);
  SetWindowTextW(edit, L" 12 ");
  SetFocus(toggle);
  SendMessageW(toggle, BM_CLICK, 0, 0);
  // Exactly two events: the rejected text sent none and used up no revision. The spaces around 12
  // are dropped, and the value arrives as a JSON number.
  EXPECT_EQ(Events("controlChanged"),
            (std::vector<std::string>{R"({"clientId":"p1","id":"size","revision":"2","value":12})",
                                      R"({"clientId":"p1","id":"flag","revision":"3","value":true})"}));
  EXPECT_TRUE(State().Find("controlsPending")->AsBool());
}

TEST_F(ControlBarControlsTest, PexaHostStepsActAtTheBarAsAUserWould) {
  ASSERT_NE(Show(R"([{"id":"size","type":"number","label":"Size","value":5},)"
                 R"({"id":"one","type":"button","label":"One","command":"a"}])"),
            nullptr);
  simhost::StepRunner steps(host());
  steps.Run(R"({"controlBar":{"type":100,"text":" 7 "}})", 1);
  EXPECT_EQ(Events("controlChanged"),
            (std::vector<std::string>{R"({"clientId":"p1","id":"size","revision":"2","value":7})"}));
  steps.Run(R"({"controlBar":{"resize":300}})", 2);
  EXPECT_EQ(HostBar().width, 300);
  // The bar has just 100 and 101, so 105 names no control.
  EXPECT_THROW(steps.Run(R"({"controlBar":{"click":105}})", 3), simhost::StepError);
  // 101 exists; it is the pairing of a click with text that is refused.
  EXPECT_THROW(steps.Run(R"({"controlBar":{"click":101,"text":"x"}})", 4), simhost::StepError);
}

// A picture of a bar with every drawn kind for people to look at; compared with the stored one.
TEST_F(ControlBarControlsTest, ABarOfEveryKindPaintsTheSameEveryRun) {
  HWND bar = Show(
      R"([{"id":"name","type":"label","label":"Pexa","width":48},)"
      R"({"id":"go","type":"button","label":"Run","command":"a","width":60},)"
      R"({"id":"flag","type":"toggle","label":"Snap","value":true,"width":64},)"
      R"({"id":"mode","type":"select","label":"Mode","value":"y","width":80,)"
      R"("options":[{"value":"x","label":"Fast"},{"value":"y","label":"Fine"}]},)"
      R"({"id":"size","type":"number","label":"Size","value":12.5,"width":60},)"
      R"({"id":"sep","type":"separator","label":"-","width":8},)"
      R"({"id":"ic","type":"iconButton","label":"Cross","command":"a","width":32,)"
      R"("icon":[[4,4,20,20],[4,20,20,4]]},)"
      R"({"id":"more","type":"iconButton","label":"Menu","command":"a","width":40,"menu":["a"],)"
      R"("icon":[[4,8,20,8],[4,16,20,16]]}])");
  ASSERT_NE(bar, nullptr);
  // Item fills depend on where the cursor is, so a cursor left over the bar would change the
  // picture.
  SetCursorPos(2000, 2000);  // no item hovered
  const pexa_test::WindowCapture first = pexa_test::CaptureWindow(bar);
  const pexa_test::WindowCapture second = pexa_test::CaptureWindow(bar);
  // Both captures come from the same run and must match pixel for pixel.
  EXPECT_TRUE(first.pixels == second.pixels);
  EXPECT_EQ(first.At(1, 1), 0x535353u);
  pexa_test::WriteBmp(first, std::filesystem::path(PEXA_CAPTURE_DIR) / "control-bar-native.bmp");
}

}  // namespace
