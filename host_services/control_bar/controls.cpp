/*
 * Turns the current configuration into child windows of the bar and keeps them fitted to its
 * width. A build removes the old tooltips and children, reloads theme and font, creates the
 * windows in configuration order, then sizes the host bar and after it the bar window. A control's
 * index ties everything together: its slot, its entry in controlWindows, its tooltip text and its
 * id, kControlIdBase plus the index. The shared state is ControlBar(), which must already hold the
 * host bar and the bar window. For an action-only bar a last pass hides what does not fit, and
 * that pass can run again without a build.
 */
#include "host_services/control_bar/controls.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/errors.h"
#include "host_services/screen.h"
#include "core/suites/scoped_suite.h"
#include "core/ui_language.h"
#include "host_services/control_bar/drawing.h"
#include "host_services/control_bar/input_group.h"
#include "host_services/control_bar/input_parts.h"
#include "host_services/control_bar/layout.h"
#include "host_services/control_bar/state.h"
#include "host_services/control_bar/theme.h"
#include "host_services/control_bar/value_display.h"
#include "host_services/host_ui/config.h"
#include "host_services/host_ui/state.h"
#include "host_services/services.h"
#include "host_services/suite_slot_call.h"
#include "host_services/window_text.h"
#include "sdk/suites/ai_control_bar.h"

#ifdef _WIN32
#include <commctrl.h>
#endif

namespace pexa {
namespace {

#ifdef _WIN32
std::string TypeOf(const JsonValue& control) { return AsJsonString(RequireMember(control, "type")); }

// Hands the layout functions the scaling as what 96 units come to, so that their results agree
// with the ScaleForDpi calls here.
BarScale CurrentScale() { return BarScale{ScaleForDpi(96)}; }

// The cast holds because wchar_t has 16 bits on Windows. The pointer is good only while the string
// lives unchanged.
const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

// Takes position and size in unscaled units and scales them itself, so callers must not pass
// pixels. For a child window the menu argument carries the control id. bar.font must be set before
// the first call.
HWND CreateBarControl(const wchar_t* className, const std::u16string& text, DWORD style, int x, int y, int width,
                      int height, int id) {
  const ControlBarState& bar = ControlBar();
  HWND window = CreateWindowExW(0, className, Wide(text), style | WS_CHILD | WS_VISIBLE, ScaleForDpi(x), ScaleForDpi(y),
                                ScaleForDpi(width), ScaleForDpi(height), bar.window,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), GetPluginModule(), nullptr);
  RequireOrThrow(window != nullptr, "Could not create native control");
  // The control keeps this font handle without copying it, so the font may be deleted only after
  // the controls using it are gone.
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(bar.font), TRUE);
  return window;
}

// Registers the window itself as the tool, with its handle as the id. TTF_SUBCLASS lets the
// tooltip watch the window's mouse messages, so nothing has to be relayed by hand.
void AddTool(HWND window, const std::u16string& text, const char* failure) {
  const ControlBarState& bar = ControlBar();
  TOOLINFOW tool{};
  // The shorter structure size is also accepted by the older common controls library, which
  // refuses the full one.
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = bar.window;
  tool.uId = reinterpret_cast<UINT_PTR>(window);
  tool.lpszText = const_cast<wchar_t*>(Wide(text));
  RequireOrThrow(SendMessageW(bar.tooltipWindow, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) != 0, failure);
}

// The window of control i by the control table.
HWND CreateControlWindow(const JsonValue& control, const BarSlot& slot, size_t index, bool actionOnly) {
  const std::string type = TypeOf(control);
  // Action inputs consist of several windows, so they leave before the single-window kinds; the
  // returned group stands for the whole input.
  if (IsActionControl(control)) return CreateInputGroup(index, slot.x, slot.width);
  const int id = kControlIdBase + static_cast<int>(index);
  const std::u16string label = Utf8ToUiText(AsJsonString(RequireMember(control, "label")));
  // The caption is a separate child that is not returned, so it never enters controlWindows;
  // DestroyChildren removes it at the next build.
  if (slot.hasCaption) CreateBarControl(L"STATIC", label, SS_CENTERIMAGE, slot.captionX, 8, 50, 24, 0);
  // This test has to come before the plain "button" below: in an action-only bar a button is
  // painted by DrawControlBarItem and needs the hover subclass, elsewhere it is a system push
  // button.
  if (type == "iconButton" || (type == "button" && actionOnly)) {
    HWND button = CreateBarControl(L"BUTTON", label, WS_TABSTOP | BS_OWNERDRAW, slot.x, slot.y, slot.width,
                                   slot.height, id);
    RequireOrThrow(SetWindowSubclass(button, HoverButtonSubclassProc, 1, 0) != FALSE, "Cannot attach toolbar button");
    return button;
  }
  if (type == "separator") return CreateBarControl(L"STATIC", u"", SS_OWNERDRAW, slot.x, slot.y, slot.width, slot.height, id);
  if (type == "button")
    return CreateBarControl(L"BUTTON", label, WS_TABSTOP | BS_PUSHBUTTON, slot.x, slot.y, slot.width, slot.height, id);
  if (type == "toggle")
    return CreateBarControl(L"BUTTON", label, WS_TABSTOP | BS_AUTOCHECKBOX, slot.x, slot.y, slot.width, slot.height, id);
  if (type == "label") return CreateBarControl(L"STATIC", label, SS_CENTERIMAGE, slot.x, slot.y, slot.width, slot.height, id);
  if (type == "select") {
    HWND list = CreateBarControl(L"COMBOBOX", u"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, slot.x, slot.y,
                                 slot.width, slot.height, id);
    // The list has no sort style, so an entry's position equals its option's index in the
    // configuration.
    for (const JsonValue& option : RequireMember(control, "options").items) {
      const std::u16string text = Utf8ToUiText(AsJsonString(RequireMember(option, "label")));
      SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(text)));
    }
    return list;
  }
  if (type == "number") {
    HWND edit = CreateBarControl(L"EDIT", u"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, slot.x, slot.y, slot.width,
                                 slot.height, id);
    SendMessageW(edit, EM_LIMITTEXT, 64, 0);
    return edit;
  }
  // An unknown type still gets an empty window. Without it controlWindows would be shorter than
  // the configuration, and the indices after it would shift.
  return CreateBarControl(L"STATIC", u"", 0, slot.x, slot.y, slot.width, slot.height, id);
}

void DestroyChildren(HWND window) {
  HWND child = GetWindow(window, GW_CHILD);
  while (child != nullptr) {
    // The sibling has to be read first, since a destroyed window can no longer be asked for it.
    HWND next = GetWindow(child, GW_HWNDNEXT);
    DestroyWindow(child);
    child = next;
  }
}

void SetHostBarWidth(int cursor) {
  const ControlBarState& bar = ControlBar();
  ScopedSuite scope(NativeHostBasicSuite(), kAIControlBarSuite, kAIControlBarSuiteVersion);
  const AIControlBarSuite* suite = scope.As<AIControlBarSuite>();
  const BarScale S = CurrentScale();
  ThrowIfSdkError(CallSuiteSlot(suite->SetMinimumWidth, bar.hostBar, S(160)), "Set control bar minimum width");
  // The parent is measured before the new width is requested, so ControlBarWidthRequest works with
  // the width the bar has now.
  RECT parent{};
  GetClientRect(GetParent(bar.window), &parent);
  const int width = ControlBarWidthRequest(cursor, parent.right, S);
  ThrowIfSdkError(CallSuiteSlot(suite->SetWidth, bar.hostBar, width), "Set control bar width");
}

void BuildControls() {
  ControlBarState& bar = ControlBar();
  const std::vector<JsonValue>& controls = CurrentHostUiConfig().controls;
  // The tooltip window is a popup owned by the bar, not a child, so DestroyChildren would miss it.
  DestroyControlBarTooltips();
  DestroyChildren(bar.window);
  bar.controlWindows.clear();
  bar.overflowButton = nullptr;
  bar.actionOnly = IsActionOnlyBar(controls);
  LoadControlBarTheme();
  // By now the children that used the old font are destroyed, so it can be deleted.
  if (bar.font != nullptr) DeleteObject(static_cast<HFONT>(bar.font));
  // A negative height asks for the character height without internal leading: 12 pixels at 96 DPI,
  // which is 9 points.
  bar.font = CreateFontW(-ScaleForDpi(12), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Segoe UI");
  // AddTool hands out pointers into these strings. Reserving room for all controls and the
  // overflow button keeps push_back from moving them, which would change the address of short
  // texts stored inside the string object.
  bar.tooltipTexts.reserve(controls.size() + 1);
  if (!controls.empty()) {
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    RequireOrThrow(InitCommonControlsEx(&init) != FALSE, "Cannot initialize toolbar controls");
    bar.tooltipWindow = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, bar.window, nullptr,
                                        GetPluginModule(), nullptr);
    RequireOrThrow(bar.tooltipWindow != nullptr, "Cannot create toolbar tooltips");
    SendMessageW(bar.tooltipWindow, TTM_SETMAXTIPWIDTH, 0, ScaleForDpi(360));
  }
  const BarPlacement placement = PlaceBarControls(controls, bar.actionOnly);
  for (size_t i = 0; i < controls.size(); ++i) {
    const JsonValue& control = controls[i];
    const std::u16string label = Utf8ToUiText(AsJsonString(RequireMember(control, "label")));
    HWND window = CreateControlWindow(control, placement.slots[i], i, bar.actionOnly);
    // The window is recorded before RefreshControlValue, which is given nothing but the index.
    bar.controlWindows.push_back(window);
    RefreshControlValue(i);
    // A control without "enabled" counts as enabled, but once the owner's lease has ended the
    // controls are built disabled whatever the configuration says.
    EnableWindow(window, OptionalBool(control, "enabled", true) && IsClientLeaseAlive(NativeUi().owner));
    bar.tooltipTexts.push_back(HasMember(control, "tip") ? Utf8ToUiText(AsJsonString(RequireMember(control, "tip")))
                                                        : label);
    if (TypeOf(control) != "separator") AddTool(window, bar.tooltipTexts.back(), "Cannot attach toolbar tooltip");
    // The mouse over an input hits its parts rather than the group, so they need the tip too. The
    // part ids are consecutive, and GetDlgItem gives null for those a kind lacks, such as the
    // number field of a choice.
    if (IsActionControl(control))
      for (int part = kInputCaptionPart; part <= kInputApplyPart; ++part)
        if (HWND partWindow = GetDlgItem(window, part); partWindow != nullptr)
          AddTool(partWindow, bar.tooltipTexts.back(), "Cannot attach input tooltip");
  }
  if (bar.actionOnly) {
    // The position is provisional: LayoutControlBarControls moves the button and decides whether
    // it shows.
    bar.overflowButton = CreateBarControl(L"BUTTON", u"\u00BB", WS_TABSTOP, 0, 6, 28, 28, kOverflowButtonId);
    bar.tooltipTexts.push_back(Utf8ToUiText(PickUiText("更多功能", "More actions")));
    AddTool(bar.overflowButton, bar.tooltipTexts.back(), "Cannot attach overflow tooltip");
  }
  // The host's width comes first because the bar window then copies its parent's client width.
  SetHostBarWidth(placement.cursor);
  LayoutControlBarWindow();
  InvalidateRect(bar.window, nullptr, TRUE);
}
#endif

}  // namespace

void BuildControlBarControls() {
  ControlBarState& bar = ControlBar();
  if (bar.hostBar == nullptr || bar.window == nullptr) return;
  // While this is set, the input groups ignore button clicks, so creating and destroying windows
  // cannot start an action on a half-built bar.
  bar.rebuilding = true;
  try {
#ifdef _WIN32
    BuildControls();
#endif
  } catch (...) {
    // The flag is cleared on failure as well, or the inputs would stay deaf until a later build
    // succeeded.
    bar.rebuilding = false;
    throw;
  }
  bar.rebuilding = false;
  LayoutControlBarControls();
}

void LayoutControlBarControls() {
#ifdef _WIN32
  ControlBarState& bar = ControlBar();
  const std::vector<JsonValue>& controls = CurrentHostUiConfig().controls;
  // The counts differ when the configuration has changed but the bar has not been rebuilt; indices
  // would then pair windows with the wrong controls, so nothing is moved.
  if (!bar.actionOnly || bar.window == nullptr || bar.overflowButton == nullptr ||
      bar.controlWindows.size() != controls.size())
    return;
  RECT client{};
  GetClientRect(bar.window, &client);
  const BarScale S = CurrentScale();
  // Controls from this index on are hidden: with five controls and a result of 3, windows 0 to 2
  // show and 3 and 4 hide.
  bar.firstHiddenIndex = FirstHiddenControl(controls, client.right, S);
  HWND focus = GetFocus();
  for (size_t i = 0; i < bar.controlWindows.size(); ++i) {
    HWND window = bar.controlWindows[i];
    const bool shown = i < bar.firstHiddenIndex;
    // Focus moves away before the window is hidden, since a hidden window would otherwise keep the
    // keyboard. IsChild covers focus inside an input group's parts.
    if (!shown && focus != nullptr && (focus == window || IsChild(window, focus))) SetFocus(bar.overflowButton);
    ShowWindow(window, shown ? SW_SHOWNA : SW_HIDE);
  }
  MoveWindow(bar.overflowButton, OverflowButtonX(client.right, S), S(6), S(28), S(28), TRUE);
  ShowWindow(bar.overflowButton, OverflowButtonShown(controls, bar.firstHiddenIndex) ? SW_SHOWNA : SW_HIDE);
#endif
}

#ifdef _WIN32
void LayoutControlBarWindow() {
  const ControlBarState& bar = ControlBar();
  if (bar.window == nullptr) return;
  RECT client{};
  HWND parent = GetParent(bar.window);
  // A parent without width, or one that cannot be measured, leaves the window at its last size.
  if (parent == nullptr || !GetClientRect(parent, &client) || client.right <= 0) return;
  MoveWindow(bar.window, 0, 0, client.right, ScaleForDpi(kControlBarHeight), TRUE);
}

#else
void LayoutControlBarWindow() {}
#endif

void DestroyControlBarTooltips() {
  ControlBarState& bar = ControlBar();
  // The window goes before the texts its tools were given. Clearing the handle makes a second call
  // harmless.
  if (bar.tooltipWindow != nullptr) DestroyWindow(bar.tooltipWindow);
  bar.tooltipWindow = nullptr;
  bar.tooltipTexts.clear();
}

}  // namespace pexa
