/*
 * Builds a toolbar input as one group window with several child parts, and turns clicks and keys
 * on the parts into actions on the control. The group stores its control's index, and the edit's
 * subclass carries the same index, so each event can name its control without a search. The arrow
 * part and the keys F4 and Alt+Down open the presets, while the apply part and Enter apply the
 * control. Painting of the apply part is passed on to DrawControlBarItem; the arrow is drawn here.
 * CreateInputGroup needs the bar window and its font, and the class can be unregistered once the
 * groups are gone.
 */
#include "host_services/control_bar/input_group.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/log.h"
#include "host_services/screen.h"
#include "core/ui_language.h"
#include "host_services/control_bar/commands.h"
#include "host_services/control_bar/drawing.h"
#include "host_services/control_bar/input_parts.h"
#include "host_services/control_bar/menus.h"
#include "host_services/control_bar/palette.h"
#include "host_services/control_bar/state.h"
#include "host_services/control_bar/value_display.h"
#include "host_services/host_ui/config.h"
#include "host_services/host_ui/state.h"
#include "host_services/services.h"
#include "host_services/window_text.h"

#ifdef _WIN32
#include <commctrl.h>
#endif

namespace pexa {

#ifdef _WIN32
namespace {

const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

// Runs a click's or a key's action outside the native UI context; a failure becomes an event.
template <class Action>
void RunInputAction(Action action) {
  // Both handlers are needed because window procedures are called by the system, and an exception
  // must not travel through its frames. An exception with an empty message is reported with the
  // general text.
  try {
    action();
  } catch (const std::exception& e) {
    ReportNativeHostError("controlBar", *e.what() != '\0' ? e.what() : "Native control failed");
  } catch (...) {
    ReportNativeHostError("controlBar", "Native control failed");
  }
}

// The value is stored right after the group's creation and before its parts exist, so messages
// from the parts always find it.
size_t GroupIndex(HWND group) { return static_cast<size_t>(GetWindowLongPtrW(group, GWLP_USERDATA)); }

// Follows the scheme of DrawControlBarItem without needing the configuration: fill, frame, arrow,
// focus rectangle. Hover is again worked out from the cursor, and the repaints come from
// HoverButtonSubclassProc.
void DrawInputArrow(const DRAWITEMSTRUCT& item) {
  const ControlBarState& bar = ControlBar();
  HDC dc = item.hDC;
  const RECT& rect = item.rcItem;
  const bool enabled = IsWindowEnabled(item.hwndItem) != FALSE;
  POINT cursor{};
  GetCursorPos(&cursor);
  ScreenToClient(item.hwndItem, &cursor);
  const bool hover = enabled && PtInRect(&rect, cursor);
  HBRUSH fill = CreateSolidBrush(BlendColor(bar.backgroundColour, bar.textColour, hover ? 12 : 0));
  FillRect(dc, &rect, fill);
  DeleteObject(fill);
  HBRUSH frame = CreateSolidBrush(BlendColor(bar.backgroundColour, bar.textColour, 18));
  FrameRect(dc, &rect, frame);
  DeleteObject(frame);
  HPEN pen = CreatePen(PS_SOLID, std::max(1, ScaleForDpi(1)),
                       BlendColor(bar.backgroundColour, bar.textColour, enabled ? 85 : 35));
  HGDIOBJ previous = SelectObject(dc, pen);
  // Halving right and bottom gives the centre because a button's rectangle starts at 0, 0. At 96
  // DPI the part is 20 by 24, so the arrow runs from 7, 10 down to 10, 13 and up to 13, 10.
  const int cx = rect.right / 2, cy = rect.bottom / 2;
  MoveToEx(dc, cx - ScaleForDpi(3), cy - ScaleForDpi(2), nullptr);
  LineTo(dc, cx, cy + ScaleForDpi(1));
  LineTo(dc, cx + ScaleForDpi(3), cy - ScaleForDpi(2));
  SelectObject(dc, previous);
  DeleteObject(pen);
  if ((item.itemState & ODS_FOCUS) != 0) {
    RECT focus = rect;
    InflateRect(&focus, -2, -2);
    DrawFocusRect(dc, &focus);
  }
}

LRESULT CALLBACK InputEditSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                       DWORD_PTR data) {
  // The index was fixed when the subclass was attached, so the field does not have to ask its
  // parent.
  const size_t index = static_cast<size_t>(data);
  // These keys are consumed here and never reach the edit. Enter applies, Esc calls
  // RefreshControlValue for the control, and F4 opens the presets as it would in a combo box.
  if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_F4)) {
    RunInputAction([&] {
      if (wParam == VK_RETURN) ApplyActionControl(index);
      if (wParam == VK_ESCAPE) RefreshControlValue(index);
      if (wParam == VK_F4) ShowInputPresets(index);
    });
    return 0;
  }
  // With Alt held, keys arrive as WM_SYSKEYDOWN, hence the separate test for Alt+Down. Alt+F4
  // comes the same way and passes through to the system.
  if (message == WM_SYSKEYDOWN && wParam == VK_DOWN) {
    RunInputAction([&] { ShowInputPresets(index); });
    return 0;
  }
  // The characters of Enter and Esc would only make the edit beep.
  if (message == WM_CHAR && (wParam == 13 || wParam == 27)) return 0;
  if (message == WM_NCDESTROY) RemoveWindowSubclass(window, InputEditSubclassProc, 1);
  return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK InputGroupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const ControlBarState& bar = ControlBar();
  switch (message) {
    case WM_COMMAND: {
      const int part = LOWORD(wParam);
      // BN_CLICKED is 0, a code other control kinds can use too, so the part id is checked as
      // well. Other notifications, such as text changes in the field, go to the default procedure.
      if (bar.rebuilding || HIWORD(wParam) != BN_CLICKED || (part != kInputArrowPart && part != kInputApplyPart)) break;
      const size_t index = GroupIndex(window);
      if (part == kInputArrowPart) RunInputAction([&] { ShowInputPresets(index); });
      if (part == kInputApplyPart) RunInputAction([&] { ApplyActionControl(index); });
      return 0;
    }
    case WM_DRAWITEM: {
      if (lParam == 0) break;
      const DRAWITEMSTRUCT& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item.CtlID == kInputApplyPart) {
        // DrawControlBarItem finds a control by its id, so the copy swaps the part id for the
        // group's: the apply part of control 2 is drawn as kControlIdBase + 2. hwndItem still
        // names the button, so hover and enabled state are the button's own.
        DRAWITEMSTRUCT asControl = item;
        asControl.CtlID = static_cast<UINT>(kControlIdBase + GroupIndex(window));
        try {
          return DrawControlBarItem(asControl) ? TRUE : FALSE;
        } catch (const std::exception& e) {
          // A configuration entry that cannot be read costs this one painting and a log line; the
          // exception stays inside the window procedure.
          WriteLogLine(e.what());
          return FALSE;
        }
      }
      if (item.CtlID == kInputArrowPart) {
        DrawInputArrow(item);
        return TRUE;
      }
      break;
    }
    default:
      // The number field too is drawn in the bar's colours.
      if (LRESULT painted = 0; AnswerBarColours(window, message, wParam, true, painted)) return painted;
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Runs for each group, so finding the class already registered counts as success. No background
// brush is set, since AnswerBarColours erases in the bar's colour.
void RegisterInputGroupClass() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = InputGroupWindowProc;
  windowClass.hInstance = GetPluginModule();
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
  windowClass.lpszClassName = kInputGroupClassName;
  RequireOrThrow(RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS,
                 "Cannot register toolbar input");
}

// Creates the parts of one group with a common font, height and enabled state. The state is worked
// out once, so the parts of an input cannot disagree.
class InputGroupBuilder {
 public:
  InputGroupBuilder(HWND group, const JsonValue& control, size_t index)
      : group_(group), index_(index), enabled_(OptionalBool(control, "enabled", true) && IsClientLeaseAlive(NativeUi().owner)) {}

  // Unlike CreateBarControl, this takes x and width in pixels, already scaled. The top of 2 and
  // the height of 24 centre a part in the group's 28.
  void Part(const wchar_t* className, const std::u16string& text, DWORD style, int x, int width, int id) const {
    HWND part = CreateWindowExW(0, className, Wide(text), style | WS_CHILD | WS_VISIBLE, x, ScaleForDpi(2), width,
                                ScaleForDpi(24), group_, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)),
                                GetPluginModule(), nullptr);
    RequireOrThrow(part != nullptr, "Cannot create input part");
    SendMessageW(part, WM_SETFONT, reinterpret_cast<WPARAM>(ControlBar().font), TRUE);
    // Disabling the group would block input but leave the parts reporting themselves as enabled,
    // and they would be painted that way, so each is set itself.
    EnableWindow(part, enabled_);
    if (id == kInputFieldPart) {
      SendMessageW(part, EM_LIMITTEXT, 64, 0);
      RequireOrThrow(SetWindowSubclass(part, InputEditSubclassProc, 1, index_) != FALSE, "Cannot attach input keyboard");
    } else if (id == kInputArrowPart || id == kInputApplyPart) {
      RequireOrThrow(SetWindowSubclass(part, HoverButtonSubclassProc, 1, 0) != FALSE, "Cannot attach input button");
    }
  }

 private:
  HWND group_;
  size_t index_;
  bool enabled_;
};

// The caption's width: its text in the bar's font plus 8, never pushing the field below 56.
int CaptionWidth(HWND group, const std::u16string& label, int width) {
  HDC dc = GetDC(group);
  // A fresh device context holds the system font, so the bar's font must be selected or the
  // measurement would be wrong.
  HGDIOBJ previous = SelectObject(dc, static_cast<HFONT>(ControlBar().font));
  SIZE size{};
  GetTextExtentPoint32W(dc, Wide(label), static_cast<int>(label.size()), &size);
  SelectObject(dc, previous);
  ReleaseDC(group, dc);
  // The width argument is unscaled and the result is in pixels. At 96 DPI and width 200 the limit
  // is 92, which leaves 148 - 92 = 56 for the field; a text of 60 gives 68 and a field of 80.
  return std::min(ScaleForDpi(8) + static_cast<int>(size.cx), ScaleForDpi(width - 108));
}

}  // namespace

HWND CreateInputGroup(size_t index, int x, int width) {
  // An index outside the configuration throws here, before a window is created.
  const JsonValue& control = CurrentHostUiConfig().controls.at(index);
  RegisterInputGroupClass();
  // WS_EX_CONTROLPARENT lets Tab navigation enter the group and reach its parts.
  HWND group = CreateWindowExW(WS_EX_CONTROLPARENT, kInputGroupClassName, L"", WS_CHILD | WS_VISIBLE, ScaleForDpi(x),
                               ScaleForDpi(6), ScaleForDpi(width), ScaleForDpi(28), ControlBar().window,
                               reinterpret_cast<HMENU>(static_cast<intptr_t>(kControlIdBase + index)), GetPluginModule(),
                               nullptr);
  RequireOrThrow(group != nullptr, "Cannot create toolbar input");
  // Must come before the parts are created, because their paint and click messages look the index
  // up.
  SetWindowLongPtrW(group, GWLP_USERDATA, static_cast<LONG_PTR>(index));
  const std::string label = AsJsonString(RequireMember(control, "label"));
  const InputGroupBuilder parts(group, control, index);
  const int arrowX = ScaleForDpi(width - 52);
  // At 96 DPI and width 200 the field ends at 148, the arrow takes 148 to 168, and the apply
  // button 172 to 200 after a gap of 4. The order of creation is also the Tab order: field, arrow,
  // apply.
  if (AsJsonString(RequireMember(control, "type")) == "numberAction") {
    const std::u16string caption = Utf8ToUiText(label);
    const int captionWidth = CaptionWidth(group, caption, width);
    const std::string tip = HasMember(control, "tip") ? AsJsonString(RequireMember(control, "tip")) : label;
    parts.Part(L"STATIC", caption, SS_CENTERIMAGE, 0, captionWidth, kInputCaptionPart);
    parts.Part(L"EDIT", u"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, captionWidth, arrowX - captionWidth,
               kInputFieldPart);
    // This text is not painted, since the button is owner-drawn, but assistive tools can read it
    // as the button's name. The same goes for the tip on the apply button.
    parts.Part(L"BUTTON", Utf8ToUiText(PickUiText("预设：", "Presets: ") + label), WS_TABSTOP | BS_OWNERDRAW, arrowX,
               ScaleForDpi(20), kInputArrowPart);
    parts.Part(L"BUTTON", Utf8ToUiText(tip), WS_TABSTOP | BS_OWNERDRAW, ScaleForDpi(width - 28), ScaleForDpi(28),
               kInputApplyPart);
  } else {
    // The main button fills all but the last 20 units, with the arrow directly beside it: 0 to 180
    // and 180 to 200 for a width of 200. Its face shows ChoiceDisplayText, not the window text.
    parts.Part(L"BUTTON", u"", WS_TABSTOP | BS_OWNERDRAW, 0, ScaleForDpi(width - 20), kInputApplyPart);
    parts.Part(L"BUTTON", Utf8ToUiText(PickUiText("选项：", "Options: ") + label), WS_TABSTOP | BS_OWNERDRAW,
               ScaleForDpi(width - 20), ScaleForDpi(20), kInputArrowPart);
  }
  return group;
}

// Windows refuses this while a window of the class exists, so the groups must be destroyed first.
// A later CreateInputGroup registers the class again.
void UnregisterInputGroupClass() { UnregisterClassW(kInputGroupClassName, GetPluginModule()); }

#else

void UnregisterInputGroupClass() {}

#endif

}  // namespace pexa
