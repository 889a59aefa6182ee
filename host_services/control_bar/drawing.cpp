/*
 * Paints the bar's owner-drawn items and supplies the colours for the rest. An item's control id
 * leads back to its configuration entry, whose type selects a line, a text or an icon; the item
 * state, the window's enabled state and the cursor position select the shades. System buttons
 * report no hover, so the subclass procedure forces a repaint when the mouse moves or leaves, and
 * the drawing code then looks at the cursor itself. Colours, font and background brush come from
 * the shared bar state and must be loaded before painting.
 */
#include "host_services/control_bar/drawing.h"

#ifdef _WIN32
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <commctrl.h>

#include "host_services/screen.h"
#include "host_services/control_bar/layout.h"
#include "host_services/control_bar/state.h"
#include "host_services/control_bar/text.h"
#include "host_services/host_ui/state.h"
#include "host_services/window_text.h"

namespace pexa {
namespace {

void FillWith(HDC dc, const RECT& rect, BarColor colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// Each polyline is a flat list of x, y pairs on a 24 by 24 grid whose middle, 12, lands on cx, cy.
// At 96 DPI the scale is 20/24, so x = 0 falls on cx - 10 and x = 18 on cx + 5. A leftover single
// number is ignored. The pen selected by the caller draws the lines.
void DrawIcon(HDC dc, const JsonValue& icon, int cx, int cy) {
  const double scale = ScaleForDpi(20) / 24.0;
  for (const JsonValue& polyline : icon.items) {
    std::vector<POINT> points;
    for (size_t k = 0; k + 1 < polyline.items.size(); k += 2)
      points.push_back(POINT{static_cast<LONG>(std::lround((AsJsonNumber(polyline.items[k]) - 12) * scale)) + cx,
                             static_cast<LONG>(std::lround((AsJsonNumber(polyline.items[k + 1]) - 12) * scale)) + cy});
    Polyline(dc, points.data(), static_cast<int>(points.size()));
  }
}

}  // namespace

bool DrawControlBarItem(const DRAWITEMSTRUCT& item) {
  const ControlBarState& bar = ControlBar();
  const std::vector<JsonValue>& controls = CurrentHostUiConfig().controls;
  const int id = static_cast<int>(item.CtlID);
  if (id < kControlIdBase || id >= kControlIdBase + static_cast<int>(controls.size())) return false;
  const JsonValue& control = controls[static_cast<size_t>(id - kControlIdBase)];
  const std::string type = AsJsonString(RequireMember(control, "type"));
  const bool separator = type == "separator";
  // Returning false here, before anything is painted, leaves the item to the caller.
  if (!IsDrawnControl(control, bar.actionOnly)) return false;

  HDC dc = item.hDC;
  const RECT& rect = item.rcItem;
  const bool disabled = (item.itemState & ODS_DISABLED) != 0 || !IsWindowEnabled(item.hwndItem);
  POINT cursor{};
  GetCursorPos(&cursor);
  // The item's rectangle is in the button's client coordinates, so the cursor has to be converted
  // before the two are compared.
  ScreenToClient(item.hwndItem, &cursor);
  const bool hover = !disabled && PtInRect(&rect, cursor);
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const BarColor background = bar.backgroundColour, text = bar.textColour;
  // Pressed takes precedence over hover, 20 against 10, and separators stay flat. The whole
  // rectangle is filled, which is why repaints need no erasing.
  FillWith(dc, rect, !separator && (hover || pressed) ? BlendColor(background, text, pressed ? 20 : 10) : background);
  const BarColor fg = BlendColor(background, text, disabled ? 35 : separator ? 25 : 100);
  // The width is kept at 1 or more in case scaling rounds it down to 0.
  HPEN pen = CreatePen(PS_SOLID, std::max(1, ScaleForDpi(1)), fg);
  HGDIOBJ previousPen = SelectObject(dc, pen);
  int cx = (rect.left + rect.right) / 2;
  const int cy = (rect.top + rect.bottom) / 2;
  if (separator) {
    MoveToEx(dc, cx, cy - ScaleForDpi(8), nullptr);
    LineTo(dc, cx, cy + ScaleForDpi(8));
  } else if (type == "button" || type == "choiceAction") {
    HGDIOBJ previousFont = SelectObject(dc, static_cast<HFONT>(bar.font));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, fg);
    const std::u16string label = type == "choiceAction" ? ChoiceDisplayText(control)
                                                        : Utf8ToUiText(AsJsonString(RequireMember(control, "label")));
    RECT box = rect;
    // DT_NOPREFIX shows an ampersand in a label as it is instead of underlining the next letter.
    DrawTextW(dc, reinterpret_cast<const wchar_t*>(label.c_str()), -1, &box,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, previousFont);
  } else {
    // A control with a menu gets a small arrow at the right, and its icon moves left to make room.
    // For a button 28 wide at 96 DPI the icon's centre goes from 14 to 10 and the arrow spans 19
    // to 23.
    if (HasMember(control, "menu")) {
      cx -= ScaleForDpi(4);
      const int mx = rect.right - ScaleForDpi(7);
      MoveToEx(dc, mx - ScaleForDpi(2), cy - ScaleForDpi(1), nullptr);
      LineTo(dc, mx, cy + ScaleForDpi(1));
      LineTo(dc, mx + ScaleForDpi(2), cy - ScaleForDpi(1));
    }
    DrawIcon(dc, RequireMember(control, "icon"), cx, cy);
  }
  // The old pen goes back first, because GDI does not delete an object that is still selected.
  SelectObject(dc, previousPen);
  DeleteObject(pen);
  // ODS_NOFOCUSRECT is set while Windows hides keyboard cues. The focus rectangle is drawn by XOR,
  // so it comes last, over the finished item.
  if (!separator && (item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0) {
    RECT focus = rect;
    InflateRect(&focus, -2, -2);
    DrawFocusRect(dc, &focus);
  }
  return true;
}

bool AnswerBarColours(HWND window, UINT message, WPARAM wParam, bool edits, LRESULT& result) {
  const ControlBarState& bar = ControlBar();
  if (message == WM_ERASEBKGND) {
    if (bar.backgroundBrush == nullptr) return false;
    RECT client;
    GetClientRect(window, &client);
    FillRect(reinterpret_cast<HDC>(wParam), &client, bar.backgroundBrush);
    result = 1;
    return true;
  }
  // Disabled and read-only edits ask through WM_CTLCOLORSTATIC, so they get the bar's colours even
  // when edits is false.
  if (message != WM_CTLCOLORBTN && message != WM_CTLCOLORSTATIC && !(edits && message == WM_CTLCOLOREDIT)) return false;
  HDC dc = reinterpret_cast<HDC>(wParam);
  SetTextColor(dc, bar.textColour);
  SetBkColor(dc, bar.backgroundColour);
  // The system uses this brush without taking ownership; it remains the bar's.
  result = reinterpret_cast<LRESULT>(bar.backgroundBrush);
  return true;
}

LRESULT CALLBACK HoverButtonSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                         DWORD_PTR) {
  switch (message) {
    case WM_MOUSEMOVE: {
      // A leave request is used up by one WM_MOUSELEAVE, so it is renewed at each move; otherwise
      // the hover shade would stick after the second visit.
      TRACKMOUSEEVENT track{};
      track.cbSize = sizeof track;
      track.dwFlags = TME_LEAVE;
      track.hwndTrack = window;
      TrackMouseEvent(&track);
      InvalidateRect(window, nullptr, FALSE);
      break;
    }
    case WM_MOUSELEAVE:
    case WM_ENABLE:
      InvalidateRect(window, nullptr, FALSE);
      break;
    case WM_NCDESTROY:
      // The subclass is removed with the window's last message, using the same procedure and id it
      // was attached with.
      RemoveWindowSubclass(window, HoverButtonSubclassProc, 1);
      break;
    default:
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace pexa
#endif
