// The selection tools' settings dialog on the real DLL: "AI Edit Options" through PluginMain opens
// resource 19300 of PexaRur.dll modally; what a user does inside it (keys, clicks, the close box)
// runs in its message loop, and the settings file, the host's events and the captured pixels are
// read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32.h"
#include "sdk/suites/ai_preference.h"
#include "sdk/suites/ai_ui_theme.h"
#include "simhost/json.h"
#include "simhost/suites/tools.h"
#include "simhost/ui/control_bars.h"
#include "simhost/ui/tool_events.h"
#include "simhost/ui/user_input.h"
#include "tests/artwork/art_host_test.h"
#include "tests/support/test_env.h"
#include "tests/support/window_capture.h"

namespace {

namespace fs = std::filesystem;

constexpr char kMarquee[] = "Pexa Selection Marquee";
constexpr char kLasso[] = "Pexa Selection Lasso";
// Control ids in the dialog resource. The tests write OK and Cancel as 1 and 2, the standard IDOK
// and IDCANCEL.
constexpr int kModeList = 19301, kSizeEdit = 19302, kUnitList = 19303, kReset = 19304, kMessageLine = 19305;
constexpr int kClippingBox = 19307, kReferenceBox = 19318;

// The Documents folder of the current user. The fixture deletes PexaData below it before and after
// each test, so settings kept there do not survive a run.
fs::path Documents() {
  wchar_t path[MAX_PATH] = {};
  SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path);
  return fs::path(path);
}

// Holds up to 255 characters and cuts off the rest; the texts compared here are shorter.
std::wstring TextOf(HWND window) {
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// A window's rectangle in its parent's client coordinates.
RECT PlaceIn(HWND window, HWND parent) {
  RECT r{};
  GetWindowRect(window, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);  // a RECT is two POINTs, as Windows maps it
  return r;
}

// Message boxes have the class #32770 too, so a visible one would be counted with the settings
// dialog. TRUE keeps the enumeration going to the last window.
BOOL CALLBACK CountDialog(HWND window, LPARAM count) {
  if (ClassOf(window) == L"#32770" && IsWindowVisible(window)) ++*reinterpret_cast<int*>(count);  // the count
  return TRUE;
}
// Looks at the current thread's windows only, which is enough because the dialog runs its message
// loop on the thread that opened it.
int OpenDialogs() {
  int count = 0;
  EnumThreadWindows(GetCurrentThreadId(), CountDialog, reinterpret_cast<LPARAM>(&count));  // the count
  return count;
}

// Packs as 0xRRGGBB, the order the captures are compared in: Rgb(0x24, 0x77, 0xB3) is 0x2477B3. A
// Windows COLORREF has red in the low byte instead.
uint32_t Rgb(int r, int g, int b) { return static_cast<uint32_t>((r << 16) | (g << 8) | b); }

// Loads the real DLL in SetUp but leaves starting it to the test, so a locale or settings file can
// be written first. Edit then drives the modal dialog, and Saved and Errors read back the results.
class SettingsDialogTest : public pexa_test::HostTest {
 protected:
  void SetUp() override {
    data_ = Documents() / "PexaData";
    fs::remove_all(data_);
    std::string error;
    ASSERT_TRUE(host().LoadPlugin(PEXA_PLUGIN_PATH, &error)) << error;
  }
  // Starts the plug-in, which reads the settings file, and subscribes a panel.
  void Start() {
    ASSERT_EQ(host().Startup(), 0);
    // Reached only when Startup succeeded, since the ASSERT returns first. TearDown shuts down
    // just what was started.
    started_ = true;
    // Errors needs this session id to poll the events of the subscribed client p1.
    session_ = Data("Host Events", R"({"action":"subscribe","clientId":"p1"})").Find("hostSession")->AsString();
  }
  void TearDown() override {
    simhost::Disarm();
    // Shutdown comes before the folder is deleted, so a file written while shutting down would go
    // with it.
    if (started_) host().Shutdown();
    std::error_code ec;
    // The error_code overload reports a failure without throwing out of TearDown.
    fs::remove_all(data_, ec);
  }
  void English() {
    fs::create_directories(data_);
    std::ofstream(data_ / "locale.json", std::ios::binary) << R"({"version":1,"locale":"en","updatedAt":1,"source":"panel"})";
  }
  // Call it before Start, which is when the settings are read. SetUp removed the folder, so it is
  // created here first.
  void WriteSettings(const std::string& text) {
    fs::create_directories(data_);
    std::ofstream(File(), std::ios::binary) << text;
  }
  fs::path File() const { return data_ / "super-selection-settings.txt"; }
  std::string Saved() const { return pexa_test::ReadText(File()); }

  // A reply without data yields an empty Json, so the caller gets a value in either case.
  simhost::Json Data(const std::string& selector, const std::string& request) {
    const std::string text = host().Script(selector, request).reply;
    simhost::Json reply = simhost::Json::Parse(text);
    const simhost::Json* data = reply.Find("data");
    return data ? *data : simhost::Json();
  }
  // The "operation: message" of every error event so far.
  std::vector<std::string> Errors() {
    std::vector<std::string> found;
    // Polls from 0 on each call, so the list is the full history and not just what is new. A test
    // that provokes two errors one after the other finds both at its second call.
    const simhost::Json events =
        Data("Host Events", R"({"action":"poll","clientId":"p1","after":"0","hostSession":")" + session_ + "\"}");
    // Keeps errors whose operation starts with "directMarquee"; rfind with position 0 can match at
    // the very start only.
    for (const simhost::Json& event : events.Find("events")->AsArray())
      if (event.Find("type")->AsString() == "error" &&
          event.Find("data")->Find("operation")->AsString().rfind("directMarquee", 0) == 0)
        found.push_back(event.Find("data")->Find("operation")->AsString() + ": " +
                        event.Find("data")->Find("message")->AsString());
    return found;
  }

  // Double-clicks the tool; `whileOpen` runs inside the dialog, then `keys` reach it. False when
  // no dialog showed.
  bool Edit(const char* tool, std::function<void(HWND)> whileOpen, std::initializer_list<int> keys = {VK_ESCAPE}) {
    bool shown = false;
    // Armed before the double click because the dialog is modal: EditToolOptions returns only once
    // it has closed. The lambda may therefore use this function's locals by reference.
    simhost::WhenDialogShows(
        [&](HWND dialog) {
          shown = true;
          if (whileOpen) whileOpen(dialog);
        },
        keys);
    // The double click must return 0 however the dialog ends, cancelled or confirmed. A test whose
    // callback closes the dialog itself passes an empty key list.
    EXPECT_EQ(simhost::EditToolOptions(host(), host().Service<simhost::Tools>().Find(tool)), 0);
    return shown;
  }
  static HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
  // BM_CLICK is sent, not posted, so the dialog has handled the click by the time this returns and
  // its effect can be checked at once.
  static void Click(HWND dialog, int id) { SendMessageW(Item(dialog, id), BM_CLICK, 0, 0); }
  static void SetSize(HWND dialog, const wchar_t* text) { SetWindowTextW(Item(dialog, kSizeEdit), text); }
  // Picks a mode item with the keyboard: Home, then Down `index` times, in the focused list.
  static void PickMode(HWND dialog, int index) {
    HWND list = Item(dialog, kModeList);
    SetFocus(list);
    // Home gives a known start, whatever the current item is. Keys also make the list notify the
    // dialog of the change, which CB_SETCURSEL does not, and the dialog enables the size field on
    // that change.
    simhost::PressKey(list, VK_HOME);
    for (int i = 0; i < index; ++i) simhost::PressKey(list, VK_DOWN);
  }
  // The pixel at the centre of a control, from a capture of the dialog.
  static uint32_t CentreOf(HWND dialog, int id, const pexa_test::WindowCapture& capture) {
    const RECT r = PlaceIn(Item(dialog, id), dialog);
    return capture.At((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }

  fs::path data_;
  std::string session_;
  bool started_ = false;
};

TEST_F(SettingsDialogTest, TheEnglishDialogHasTheTemplatesControlsTextsAndOwner) {
  English();
  Start();
  // Position and size are in dialog units. A null text marks the drop-down lists, for which
  // neither the height nor the text is compared.
  struct Control {
    int id;
    const wchar_t* className;
    RECT units;  // left, top, width, height
    const wchar_t* text;
  } controls[] = {
      {19315, L"Static", {14, 16, 49, 12}, L"Select"},
      {19301, L"ComboBox", {70, 12, 176, 80}, nullptr},
      {19316, L"Static", {14, 42, 51, 12}, L"Threshold"},
      {19302, L"Edit", {70, 38, 110, 18}, L"1"},
      {19303, L"ComboBox", {186, 38, 60, 70}, nullptr},
      {19308, L"Static", {14, 63, 232, 12}, L"Small objects have width AND height ≤ the threshold."},
      {19309, L"Static", {14, 77, 232, 12}, L"Uses original outlines. 1 px = 1 pt at any zoom."},
      {19306, L"Button", {14, 93, 232, 14}, L"Select inside compound paths"},
      {19310, L"Static", {26, 109, 220, 10}, L"Select whole subpaths without splitting the compound."},
      {19307, L"Button", {14, 123, 232, 14}, L"Select inside clipping masks"},
      {19311, L"Static", {26, 139, 220, 10}, L"On: select contents. Off: select the whole clipping group."},
      {19318, L"Button", {14, 153, 232, 14}, L"Select only above the preselected object"},
      {19312, L"Static", {26, 169, 220, 18},
       L"When enabled, preselect an object before using the tool.\nSelects only objects above it in the Layers panel."},
      {19317, L"Static", {14, 195, 232, 10}, L"How to use"},
      {19313, L"Static", {14, 210, 232, 18},
       L"Drag to enclose objects. Press E while dragging to\nselect touched outlines; press E again to switch back."},
      {19314, L"Static", {14, 231, 232, 10}, L"Shift-drag adds to selection. Esc cancels the drag."},
      {19305, L"Static", {14, 244, 232, 10}, L""},
      {19304, L"Button", {14, 258, 60, 18}, L"Reset"},
      {2, L"Button", {134, 258, 52, 18}, L"Cancel"},
      {1, L"Button", {194, 258, 52, 18}, L"OK"},
  };
  HWND owner = nullptr;
  bool ownerDisabled = false;
  HBRUSH brushes[2] = {};
  // ASSERT inside the lambda leaves the lambda alone. What must be checked after closing, the
  // owner and the brushes, is stored in locals outside it.
  ASSERT_TRUE(Edit(kLasso, [&](HWND dialog) {
    EXPECT_EQ(TextOf(dialog), L"Pexa Dezez Oriro · Settings");
    owner = GetWindow(dialog, GW_OWNER);
    // A modal dialog disables its owner while open; the state is noted now and compared once the
    // dialog has gone.
    if (owner != nullptr) ownerDisabled = !IsWindowEnabled(owner);
    HWND previous = nullptr;
    for (const Control& c : controls) {
      SCOPED_TRACE(c.id);
      HWND control = Item(dialog, c.id);
      ASSERT_NE(control, nullptr);
      // Window class names are not case-sensitive in Windows, so neither is the comparison.
      EXPECT_EQ(_wcsicmp(ClassOf(control).c_str(), c.className), 0) << ClassOf(control).c_str();
      // Template order is the windows' order.
      if (previous != nullptr) {
        EXPECT_EQ(GetWindow(previous, GW_HWNDNEXT), control);
      }
      previous = control;
      // The dialog manager maps the position and the size each on its own.
      RECT expected = c.units;
      MapDialogRect(dialog, &expected);
      // The size is added after the mapping because each value is rounded by itself. With a
      // horizontal base unit of 7, left 14 becomes 24.5, so 25, and width 49 becomes 85.75, so 86:
      // the right edge is 111, while mapping 63 in one step would give 110.
      expected.right += expected.left;
      expected.bottom += expected.top;
      const RECT actual = PlaceIn(control, dialog);
      EXPECT_EQ(actual.left, expected.left);
      EXPECT_EQ(actual.top, expected.top);
      EXPECT_EQ(actual.right, expected.right);
      // A drop-down list's window is its selection field; the template's height is the list's.
      if (c.text != nullptr) {
        EXPECT_EQ(actual.bottom, expected.bottom);
        EXPECT_EQ(TextOf(control), c.text);
      }
    }
    std::vector<std::wstring> modes;
    for (int i = 0; i < SendMessageW(Item(dialog, kModeList), CB_GETCOUNT, 0, 0); ++i) {
      wchar_t text[64] = {};
      SendMessageW(Item(dialog, kModeList), CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));  // the item's text
      modes.push_back(text);
    }
    EXPECT_EQ(modes, (std::vector<std::wstring>{L"All objects", L"Ignore small objects", L"Only small objects"}));
    EXPECT_EQ(SendMessageW(Item(dialog, kUnitList), CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageW(Item(dialog, kSizeEdit), EM_GETLIMITTEXT, 0, 0), 64);
    // The low word is the id of the default button, so Enter means OK; the tests that pass
    // VK_RETURN rely on it.
    EXPECT_EQ(LOWORD(SendMessageW(dialog, DM_GETDEFID, 0, 0)), 1);
    // Mode "All objects": the size field and unit list are off.
    EXPECT_FALSE(IsWindowEnabled(Item(dialog, kSizeEdit)));
    EXPECT_FALSE(IsWindowEnabled(Item(dialog, kUnitList)));
    HDC dc = GetDC(dialog);
    // Asks the dialog for its background brush the way Windows does before painting. The handles
    // are kept to check after closing that they were deleted.
    brushes[0] = reinterpret_cast<HBRUSH>(SendMessageW(dialog, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(dialog)));  // the answer is a brush
    brushes[1] = reinterpret_cast<HBRUSH>(SendMessageW(dialog, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(Item(dialog, kSizeEdit))));
    ReleaseDC(dialog, dc);
    EXPECT_NE(GetObjectType(brushes[0]), 0u);
    EXPECT_NE(GetObjectType(brushes[1]), 0u);
    EXPECT_EQ(OpenDialogs(), 1);
  }));
  // Esc left everything as it was, and nothing is left behind.
  EXPECT_FALSE(fs::exists(File()));
  EXPECT_EQ(OpenDialogs(), 0);
  if (owner != nullptr) {
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
  }
  // GetObjectType returns 0 for a handle that is no longer a GDI object, so both brushes were
  // freed with the dialog.
  EXPECT_EQ(GetObjectType(brushes[0]), 0u);
  EXPECT_EQ(GetObjectType(brushes[1]), 0u);
  EXPECT_TRUE(Errors().empty());

  // The other tool opens the dialog with its own name in the title.
  ASSERT_TRUE(Edit(kMarquee, [&](HWND dialog) { EXPECT_EQ(TextOf(dialog), L"Pexa Vedaz Ezodeva · Settings"); }));
}

TEST_F(SettingsDialogTest, WithoutTheEnglishRecordTheTextsAreChinese) {
  // No locale.json exists, as SetUp cleared the folder and English() is not called.
  Start();
  ASSERT_TRUE(Edit(kLasso, [&](HWND dialog) {
    EXPECT_EQ(TextOf(dialog), L"佩克超级套索 · 设置");
    EXPECT_EQ(TextOf(Item(dialog, 19308)), L"宽、高均 ≤ 阈值时，视为细碎对象。");
    EXPECT_EQ(TextOf(Item(dialog, 1)), L"确定");
  }));
}

TEST_F(SettingsDialogTest, OkSavesWhatIsValidAndKeepsTheDialogOpenOnAnInvalidSize) {
  Start();
  // Mode "All objects": the field is not read, the working copy's size and unit are saved.
  ASSERT_TRUE(Edit(kMarquee, [&](HWND dialog) { SetSize(dialog, L"abc"); }, {VK_RETURN}));
  // In this line the second number is the mode, the fourth the size and the last the reference
  // box, as the other tests show. The "abc" left no trace: size 1 was saved.
  EXPECT_EQ(Saved(), "4 0 0 1 0 1 0");

  // 352778 is below the limit as a plain number. It is refused because the third unit is selected
  // for it, in which it comes to more than 1,000,000 pt.
  for (const wchar_t* text : {L"0", L"-1", L"abc", L"2.5mm", L"", L"352778"}) {
    // Narrows character by character, which is enough for these ASCII texts.
    SCOPED_TRACE(std::string(text, text + wcslen(text)));
    ASSERT_TRUE(Edit(kMarquee, [&](HWND dialog) {
      // A mode other than "All objects" is needed, or OK would ignore the field as it did above.
      PickMode(dialog, 1);
      EXPECT_TRUE(IsWindowEnabled(Item(dialog, kSizeEdit)));
      if (wcscmp(text, L"352778") == 0) SendMessageW(Item(dialog, kUnitList), CB_SETCURSEL, 2, 0);
      SetSize(dialog, text);
      Click(dialog, 1);
      EXPECT_EQ(OpenDialogs(), 1);
      EXPECT_EQ(TextOf(Item(dialog, kMessageLine)), L"请输入有效尺寸：大于 0，且不超过 1000000 pt。");
      EXPECT_EQ(GetFocus(), Item(dialog, kSizeEdit));
      // Starts with values that no correct answer leaves in place, so an unanswered EM_GETSEL
      // cannot pass.
      DWORD from = 1, to = 0;
      SendMessageW(Item(dialog, kSizeEdit), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
      EXPECT_EQ(from, 0u);
      // The whole text is selected, so typing replaces it at once. For the empty text both ends
      // are 0.
      EXPECT_EQ(to, wcslen(text));
      // A change of mode empties the message line.
      PickMode(dialog, 2);
      EXPECT_EQ(TextOf(Item(dialog, kMessageLine)), L"");
    }));
    // Each round ends with Edit's default Esc, so the file still holds the first save.
    EXPECT_EQ(Saved(), "4 0 0 1 0 1 0");
  }

  ASSERT_TRUE(Edit(kMarquee, [&](HWND dialog) {
    PickMode(dialog, 1);
    // The limit itself is allowed: 1000000 is saved, and OK closes the dialog without a further
    // key.
    SetSize(dialog, L"1000000");
    Click(dialog, 1);
  }, {}));
  EXPECT_EQ(Saved(), "4 1 0 1000000 0 1 0");

}

TEST_F(SettingsDialogTest, TheSizeFieldShowsFifteenDigits) {
  // 0.1 has no exact binary form. Seventeen digits would show 0.10000000000000001, while fifteen
  // give back the 0.1 that was written.
  WriteSettings("4 2 0 0.1 0 1 0");
  Start();
  ASSERT_TRUE(Edit(kMarquee, [&](HWND dialog) { EXPECT_EQ(TextOf(Item(dialog, kSizeEdit)), L"0.1"); }));
}

TEST_F(SettingsDialogTest, ResetCancelCloseBoxAndASecondDoubleClick) {
  WriteSettings("4 2 1 7 1 0 1");
  Start();
  ASSERT_TRUE(Edit(kMarquee, [&](HWND dialog) {
    // Reset changes the controls only. Cancel right after it must leave the file with its old
    // values.
    Click(dialog, kReset);
    EXPECT_EQ(SendMessageW(Item(dialog, kModeList), CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(TextOf(Item(dialog, kSizeEdit)), L"1");
    Click(dialog, 2);
  }, {}));
  EXPECT_EQ(Saved(), "4 2 1 7 1 0 1");

  // The close box, as it sends it.
  ASSERT_TRUE(Edit(kMarquee, [&](HWND dialog) {
    Click(dialog, kReset);
    // Windows turns SC_CLOSE into WM_CLOSE, and the outcome must be that of Cancel: the reset is
    // discarded.
    SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  }, {}));
  EXPECT_EQ(Saved(), "4 2 1 7 1 0 1");

  // A second double click while open only brings it forward.
  int during = 0;
  ASSERT_TRUE(Edit(kLasso, [&](HWND dialog) {
    // Runs from inside the open dialog's loop and for the other tool. It must return 0 without
    // opening a second dialog.
    EXPECT_EQ(simhost::EditToolOptions(host(), host().Service<simhost::Tools>().Find(kMarquee)), 0);
    during = OpenDialogs();
    Click(dialog, kReset);
  }, {VK_RETURN}));
  EXPECT_EQ(during, 1);
  // Reset followed by Enter does write the defaults. The lasso's dialog saves to the same file
  // that the marquee's dialog was showing.
  EXPECT_EQ(Saved(), "4 0 0 1 0 1 0");
  EXPECT_TRUE(Errors().empty());
}

TEST_F(SettingsDialogTest, ThePaletteFollowsTheHostTheme) {
  English();
  Start();
  fs::create_directories(fs::path(PEXA_CAPTURE_DIR));
  struct Case {
    const char* name;
    AIUIThemeColor background;
    uint32_t dialog, field, accent;
  } cases[] = {
      {"dark", {1, 83 / 255.0, 83 / 255.0, 83 / 255.0}, Rgb(83, 83, 83), Rgb(0x41, 0x41, 0x41), Rgb(0x24, 0x77, 0xB3)},
      {"light", {1, 1, 1, 1}, Rgb(255, 255, 255), Rgb(255, 255, 255), Rgb(0x1B, 0x6B, 0xAC)},
      {"above one", {1, 1.01, 1.01, 1.01}, Rgb(255, 255, 255), Rgb(255, 255, 255), Rgb(0x1B, 0x6B, 0xAC)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the dialog opens, so each round's dialog is built with its own theme.
    host().Service<simhost::UiTheme>().background = c.background;
    ASSERT_TRUE(Edit(kMarquee, [&](HWND dialog) {
      pexa_test::WindowCapture off = pexa_test::CaptureWindow(dialog);
      // Two pixels in from the corner no control is near; the leftmost ones start at 14 dialog
      // units.
      EXPECT_EQ(off.At(2, 2), c.dialog);
      // Disabled, the size field is painted on the dialog's background.
      EXPECT_EQ(CentreOf(dialog, kSizeEdit, off), c.dialog);
      // The checked clipping box is filled with the accent and carries the white tick.
      RECT units{0, 0, 0, 8};
      MapDialogRect(dialog, &units);
      // Eight vertical dialog units are the font's base height, and the box side is 14/16 of it.
      // With a height of 16, d is 14; the control is then 28 pixels high and the box starts 7
      // below its top. The accent is read 2 right and 11 down in the box, the tick at 5 and 9.
      const int d = std::max(1, MulDiv(14, units.bottom, 16));
      const RECT control = PlaceIn(Item(dialog, kClippingBox), dialog);
      const int boxTop = control.top + (control.bottom - control.top - d) / 2;
      EXPECT_EQ(off.At(control.left + 2, boxTop + 9 * d / 10 - 1), c.accent);
      EXPECT_EQ(off.At(control.left + 4 * d / 10, boxTop + 7 * d / 10), Rgb(255, 255, 255));
      PickMode(dialog, 1);
      // Emptied so that the centre pixel shows the field's colour and not a digit.
      SetSize(dialog, L"");
      pexa_test::WindowCapture on = pexa_test::CaptureWindow(dialog);
      EXPECT_EQ(CentreOf(dialog, kSizeEdit, on), c.field);
      // OK is the accent, 8 darker per channel while pressed.
      const RECT ok = PlaceIn(Item(dialog, 1), dialog);
      // Four pixels in is past the button's edge and short of its centred text.
      EXPECT_EQ(on.At(ok.left + 4, ok.top + 4), c.accent);
      // Gives the button its pressed look without a click, so the dialog stays open for the
      // capture.
      SendMessageW(Item(dialog, 1), BM_SETSTATE, TRUE, 0);
      pexa_test::WindowCapture pressed = pexa_test::CaptureWindow(dialog);
      const uint32_t a = c.accent;
      EXPECT_EQ(pressed.At(ok.left + 4, ok.top + 4),
                Rgb(((a >> 16) & 0xFF) - 8, ((a >> 8) & 0xFF) - 8, (a & 0xFF) - 8));
      SendMessageW(Item(dialog, 1), BM_SETSTATE, FALSE, 0);
      // Writes pictures for "dark" and "light"; "above one" starts with an a and is left out, as
      // it expects the same colours as "light".
      if (c.name[0] != 'a')
        pexa_test::WriteBmp(on, fs::path(PEXA_CAPTURE_DIR) / (std::string("settings-dialog-") + c.name + ".bmp"));
    }));
  }
}

TEST_F(SettingsDialogTest, SaveFailuresAreReported) {
  Start();
  // PexaData is a file: the save fails, the dialog stays open with the failed-save line.
  fs::remove_all(data_);
  // A plain file now bears the folder's name, so the settings folder cannot be created. This is
  // done after Start, so the start itself is not affected.
  std::ofstream(data_, std::ios::binary) << "x";
  std::wstring line;
  int open = 0;
  // After the failed OK the dialog is still open, and Edit's default Esc closes it.
  ASSERT_TRUE(Edit(kMarquee, [&](HWND dialog) {
    Click(dialog, 1);
    open = OpenDialogs();
    line = TextOf(Item(dialog, kMessageLine));
  }));
  EXPECT_EQ(open, 1);
  EXPECT_EQ(line, L"设置未能保存，请重试。详情见 PexaRur.log。");
  EXPECT_EQ(Errors(), std::vector<std::string>{"directMarquee.settings: Selection settings directory is not a folder"});
  // With the file out of the way, the next save can create the folder.
  fs::remove(data_);

  // A failing preference put: reported, the file written, the dialog closed.
  host().Suites().SetFunctionFailure(kAIPreferenceSuite, 7, 7, 1234);
  ASSERT_TRUE(Edit(kMarquee, [&](HWND dialog) { Click(dialog, kReferenceBox); }, {VK_RETURN}));
  // The file is written although the preference put fails, so that failure does not cost the user
  // the setting.
  EXPECT_EQ(Saved(), "4 0 0 1 0 1 1");
  EXPECT_EQ(OpenDialogs(), 0);
  const std::vector<std::string> errors = Errors();
  // Errors polls from the beginning, so the failed save from above is still the first entry and
  // the new error the second.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1].rfind("directMarquee.settings.mirror: ", 0), 0u) << errors[1];
}

TEST_F(SettingsDialogTest, WithoutTheThemeSuiteTheSystemButtonFaceDecides) {
  // Taken away before Start, so the plug-in meets a host without the theme suite from the
  // beginning.
  host().Suites().SetMissing(kAIUIThemeSuite, kAIUIThemeSuiteVersion);
  Start();
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // GetSysColor returns a COLORREF, with red in the low byte, so the channels are repacked in the
  // captures' order.
  const uint32_t expected = Rgb(GetRValue(face), GetGValue(face), GetBValue(face));
  ASSERT_TRUE(Edit(kMarquee, [&](HWND dialog) { EXPECT_EQ(pexa_test::CaptureWindow(dialog).At(2, 2), expected); }));
}

TEST_F(SettingsDialogTest, TheReferenceSettingTakesEffectAtTheNextPress) {
  Start();
  simhost::Document& doc = host().CurrentDocument();
  const simhost::ArtId high = pexa_test::AddRect(doc, 0, 10, 10, 0);  // stacked above the next one
  const simhost::ArtId low = pexa_test::AddRect(doc, 20, 10, 30, 0);
  // Selected before the setting is turned on, so this rectangle is the one that becomes the
  // reference.
  doc.SetSelected(low, true);
  ASSERT_EQ(simhost::PickTool(host(), host().Service<simhost::Tools>().Find(kMarquee)), 0);
  // Drags from (-5, -5) to (35, 15), a frame around both rectangles, which span 0 to 30 across and
  // 0 to 10 up. The pair tells whether the high and the low one are selected afterwards.
  auto drag = [&] {
    simhost::SendMouse(host(), simhost::MouseAction::kDown, AIRealPoint{-5, -5}, false);
    simhost::SendMouse(host(), simhost::MouseAction::kDrag, AIRealPoint{35, 15}, false);
    simhost::SendMouse(host(), simhost::MouseAction::kUp, AIRealPoint{35, 15}, false);
    return std::make_pair(doc.art(high)->selected, doc.art(low)->selected);
  };
  // Turned on: the selected object becomes the reference, and only what is above it is taken.
  ASSERT_TRUE(Edit(kMarquee, [&](HWND dialog) { Click(dialog, kReferenceBox); }, {VK_RETURN}));
  EXPECT_EQ(Saved(), "4 0 0 1 0 1 1");
  // Both lie in the frame, but the lower one is the reference itself and not above it, so it ends
  // up unselected.
  EXPECT_EQ(drag(), std::make_pair(true, false));
  // Turned off: the reference is forgotten.
  ASSERT_TRUE(Edit(kMarquee, [&](HWND dialog) { Click(dialog, kReferenceBox); }, {VK_RETURN}));
  EXPECT_EQ(Saved(), "4 0 0 1 0 1 0");
  // The same drag now takes both, with no tool change or restart in between.
  EXPECT_EQ(drag(), std::make_pair(true, true));
}

}  // namespace
