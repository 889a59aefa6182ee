// The settings dialog's flat look: the palette from the host's theme, the six subclassed
// controls and the owner-drawn buttons and list items.
#include "tools/settings/settings_dialog.h"

#ifdef _WIN32
#include <algorithm>
#include <stdexcept>

#include "core/suites/host_call.h"
#include "core/suites/suite_acquire.h"
#include "host_services/services.h"
#include "sdk/suites/ai_ui_theme.h"

namespace pexa {
namespace {

// Gives the settings dialog a flat look that follows the host's light or dark theme.
// ApplySettingsDialogTheme runs first and fills the shared state with colours and two brushes;
// StyleSettingsControls then routes the messages of six controls through StyledControlProc, which
// keeps their native behaviour but paints over or replaces their drawing. Push buttons and list
// items take another path: the dialog procedure passes their WM_DRAWITEM records to
// DrawSettingsButton and DrawSettingsComboItem. The painting code reads the state without changing
// it, and sizes go mostly through DialogScaledPixels so that they follow the dialog font.
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Holds the colours that depend on whether the background is light or dark. The background itself
// is absent because it comes from the host or the system.
struct Palette {
  COLORREF text, fieldBackground, hintText, disabledText, border, accent, focusBorder, buttonFace, messageText;
};
constexpr Palette kLight{RGB(0x26, 0x26, 0x26), RGB(0xFF, 0xFF, 0xFF), RGB(0x5A, 0x5A, 0x5A),
                         RGB(0x78, 0x78, 0x78), RGB(0x9B, 0x9B, 0x9B), RGB(0x1B, 0x6B, 0xAC),
                         RGB(0x1B, 0x6B, 0xAC), RGB(0xE1, 0xE1, 0xE1), RGB(0xAE, 0x28, 0x1E)};
constexpr Palette kDark{RGB(0xEB, 0xEB, 0xEB), RGB(0x41, 0x41, 0x41), RGB(0xC3, 0xC2, 0xC2),
                        RGB(0xA0, 0xA0, 0xA0), RGB(0x7D, 0x7D, 0x7D), RGB(0x24, 0x77, 0xB3),
                        RGB(0x63, 0xB7, 0xF3), RGB(0x5E, 0x5E, 0x5E), RGB(0xFF, 0xAA, 0x9B)};

// Entry i here fills styledControls[i], so the count must match both that array's size and the
// loop in StyleSettingsControls.
constexpr int kStyledIds[6] = {kModeListId, kUnitListId, kSizeEditId, kCompoundPathBoxId, kClippingGroupBoxId,
                               kReferenceBoxId};

bool IsCheckBox(int id) { return id == kCompoundPathBoxId || id == kClippingGroupBoxId || id == kReferenceBoxId; }

void FillWith(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  if (brush == nullptr) return;
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// Joins the points into one open line. The list must hold at least one point, since the first is
// dereferenced unchecked.
void DrawLine(HDC dc, COLORREF colour, int width, std::initializer_list<POINT> points) {
  HPEN pen = CreatePen(PS_SOLID, width, colour);
  if (pen == nullptr) return;
  HGDIOBJ old = SelectObject(dc, pen);
  auto at = points.begin();
  MoveToEx(dc, at->x, at->y, nullptr);
  for (++at; at != points.end(); ++at) LineTo(dc, at->x, at->y);
  // The pen has to leave the DC before it is deleted; GDI objects must not be deleted while
  // selected.
  SelectObject(dc, old);
  DeleteObject(pen);
}

// Returns at most maxCount characters. The buffer has one more for the terminator, and the resize
// trims it to the count actually copied: 95 asks for a 96-character buffer, and a 5-character
// caption comes back with size 5.
std::wstring WindowText(HWND window, int maxCount) {
  std::wstring text(static_cast<size_t>(maxCount) + 1, L'\0');
  text.resize(static_cast<size_t>(std::max(0, GetWindowTextW(window, text.data(), maxCount + 1))));
  return text;
}

// An enabled edit keeps what its own procedure drew. A disabled one is covered and its text drawn
// again, in the disabled colour that PaintStyledControl has already selected.
void PaintEdit(HWND control, HDC dc, const RECT& client, const ToolSettingsDialogState& state, int pad) {
  if (IsWindowEnabled(control)) return;
  FillRect(dc, &client, state.backgroundBrush);
  std::wstring text = WindowText(control, 95);
  RECT area = client;
  area.left += pad;
  area.right -= pad;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
            DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void PaintCheckBox(HWND control, HDC dc, const RECT& client, const ToolSettingsDialogState& state, int pad) {
  HWND dialog = GetParent(control);
  FillRect(dc, &client, state.backgroundBrush);
  const int height = client.bottom - client.top;
  const int d = DialogScaledPixels(dialog, 14);
  // height - d and height + d are both odd or both even, so rounding cannot change the box's size:
  // with height 21 and d 14 the offsets are 3 and 17, still 14 apart.
  const RECT box{client.left, client.top + (height - d) / 2, client.left + d, client.top + (d + height) / 2};
  const bool checked = SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
  const bool focused = GetFocus() == control;
  FillWith(dc, box, checked ? state.accent : state.fieldBackground);
  DrawOutlineRect(dc, box, focused ? state.focusBorder : checked ? state.accent : state.border,
                  DialogScaledPixels(dialog, 1));
  if (checked) {
    // The tick's corners are tenths of the box side. For d = 14 they lie at (2,7), (5,9) and
    // (11,4) from the box's top left corner.
    DrawLine(dc, kWhite, DialogScaledPixels(dialog, 2),
             {POINT{box.left + 2 * d / 10, box.top + 5 * d / 10}, POINT{box.left + 4 * d / 10, box.top + 7 * d / 10},
              POINT{box.left + 8 * d / 10, box.top + 3 * d / 10}});
  }
  std::wstring text = WindowText(control, 95);
  RECT area = client;
  area.left += pad + d;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  const LRESULT uiState = SendMessageW(control, WM_QUERYUISTATE, 0, 0);
  // The dotted rectangle appears only while keyboard cues are on; the box's border shows focus in
  // either case.
  if (focused && !(uiState & UISF_HIDEFOCUS)) {
    SIZE measured{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &measured);
    const int top = client.top + (height - measured.cy) / 2;
    const RECT focus{area.left, top, area.left + measured.cx, top + measured.cy};
    DrawFocusRect(dc, &focus);
  }
}

// Covers the native drawing completely, then adds the selected text and an arrow. An empty
// selection leaves just the arrow.
void PaintComboBox(HWND control, HDC dc, const RECT& client, const ToolSettingsDialogState& state, int pad) {
  HWND dialog = GetParent(control);
  const bool enabled = IsWindowEnabled(control);
  HBRUSH brush = enabled ? state.fieldBrush : state.backgroundBrush;
  FillRect(dc, &client, brush);
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  // If the combo box cannot report its parts, the whole client area stands in for both and the
  // arrow is centred in it.
  RECT field = client, button = client;
  if (GetComboBoxInfo(control, &info)) {
    field = info.rcItem;
    button = info.rcButton;
  }
  FillRect(dc, &field, brush);
  FillRect(dc, &button, brush);
  const LRESULT selected = SendMessageW(control, CB_GETCURSEL, 0, 0);
  if (selected != CB_ERR) {
    const LRESULT length = SendMessageW(control, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0);
    // CB_GETLBTEXT takes no buffer size, so the length is checked first. 63 characters plus the
    // terminator just fit; a longer text is not drawn, and CB_ERR fails the test as a negative
    // number.
    if (length >= 0 && length < 64) {
      wchar_t text[64] = {};
      SendMessageW(control, CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(text));  // the buffer as the message parameter
      RECT area = field;
      area.left += pad;
      DrawTextW(dc, text, static_cast<int>(length), &area, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    }
  }
  const int g = DialogScaledPixels(dialog, 3);
  const int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2;
  // A shallow downward chevron: with g = 3 it runs from (cx-3, cy-1) to (cx, cy+1) and up to
  // (cx+3, cy-1).
  DrawLine(dc, enabled ? state.text : state.disabledText, DialogScaledPixels(dialog, 1),
           {POINT{cx - g, cy - g / 2}, POINT{cx, cy + g / 2}, POINT{cx + g, cy - g / 2}});
}

}  // namespace

// Scales a length meant for a dialog font 16 pixels high. Eight vertical dialog units equal the
// font's base height, so with a height of 20 the value 6 becomes 120 / 16 = 7.5, rounded to 8. The
// minimum of 1 keeps borders and pens visible.
int DialogScaledPixels(HWND dialog, int n) {
  RECT units{0, 0, 0, 8};
  MapDialogRect(dialog, &units);
  return std::max(1, MulDiv(n, units.bottom, 16));
}

// Keeps the sum in a byte's range: -8 applied to 5 gives 0 instead of wrapping round.
int ClampColorChannel(int delta, int channel) { return std::clamp(channel + delta, 0, 255); }

int ThemeChannelToByte(double channel) {
  // Written as a negated comparison because NaN compares false with everything and would slip past
  // channel <= 0.
  if (!(channel > 0)) return 0;  // NaN too
  // The fraction is dropped, not rounded: 0.5 gives 127.
  return static_cast<int>(std::min(channel, 1.0) * 255);
}

// Needs a background already in the state, because a missing suite or failed call leaves it
// unchanged and the palette is then chosen from it. Throws when a brush cannot be created; the
// state's destructor frees the other one.
void ApplySettingsDialogTheme(ToolSettingsDialogState& state) {
  SPBasicSuite* basic = NativeHostBasicSuite();
  const AIUIThemeSuite* theme = nullptr;
  if (AcquireSuite(basic, kAIUIThemeSuite, kAIUIThemeSuiteVersion, &theme) == kNoErr && theme != nullptr) {
    AIUIThemeColor colour{1, 0, 0, 0};
    if (HostCall(theme, &AIUIThemeSuite::GetUIThemeColor, kAIUIComponentControlBar, kAIUIThemeColorBackground,
                 &colour) == kNoErr)
      state.background =
          RGB(ThemeChannelToByte(colour.red), ThemeChannelToByte(colour.green), ThemeChannelToByte(colour.blue));
    ReleaseSuite(basic, kAIUIThemeSuite, kAIUIThemeSuiteVersion, &theme);
  }
  // The weights add up to 1000, so the limit of 128000 corresponds to a grey level of 128. A grey
  // of 240 gives 240000 and the light palette; 83 gives 83000 and the dark one.
  const long brightness = GetRValue(state.background) * 299L + GetGValue(state.background) * 587L +
                          GetBValue(state.background) * 114L;
  const Palette& p = brightness >= 128000 ? kLight : kDark;
  state.text = p.text;
  state.fieldBackground = p.fieldBackground;
  state.hintText = p.hintText;
  state.disabledText = p.disabledText;
  state.border = p.border;
  state.accent = p.accent;
  state.focusBorder = p.focusBorder;
  state.buttonFace = p.buttonFace;
  state.messageText = p.messageText;
  // Frees the brushes of an earlier call, so applying the theme again does not leak them.
  if (state.backgroundBrush != nullptr) DeleteObject(state.backgroundBrush);
  if (state.fieldBrush != nullptr) DeleteObject(state.fieldBrush);
  state.backgroundBrush = CreateSolidBrush(state.background);
  state.fieldBrush = CreateSolidBrush(state.fieldBackground);
  if (state.backgroundBrush == nullptr || state.fieldBrush == nullptr)
    throw std::runtime_error("Cannot create marquee dialog background");
}

// Expects the dialog's user data to be set and the brushes made, since the controls may paint
// through StyledControlProc from here on. A missing control yields no previous procedure and so
// throws.
void StyleSettingsControls(HWND dialog, ToolSettingsDialogState& state) {
  for (size_t i = 0; i < 6; ++i) {
    HWND control = GetDlgItem(dialog, kStyledIds[i]);
    state.styledControls[i].window = control;
    const LONG_PTR previous =
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&StyledControlProc));  // subclassing
    state.styledControls[i].previous = reinterpret_cast<WNDPROC>(previous);  // the slot holds a procedure
    if (state.styledControls[i].previous == nullptr)
      throw std::runtime_error("Cannot style selection settings control");
  }
  RECT units{0, 0, 0, 18};
  MapDialogRect(dialog, &units);
  const int h18 = units.bottom;
  for (int id : {kModeListId, kUnitListId}) {
    // Index -1 sets the height of the closed selection field, index 0 that of the list items. With
    // a base height of 16, 18 units are 36 pixels, giving 30 for the field and 34 for an item.
    SendDlgItemMessageW(dialog, id, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), h18 - DialogScaledPixels(dialog, 6));
    SendDlgItemMessageW(dialog, id, CB_SETITEMHEIGHT, 0, h18 - DialogScaledPixels(dialog, 2));
  }
  HWND edit = GetDlgItem(dialog, kSizeEditId);
  RECT rect{};
  GetClientRect(edit, &rect);
  int textHeight = 0;
  if (HDC dc = GetDC(edit)) {
    // A fresh DC holds the system font, so the edit's own font must be selected for the measured
    // height to be right.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)));  // WM_GETFONT answers the font handle
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(dc, &metrics)) textHeight = metrics.tmHeight;
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
  }
  const int pad = DialogScaledPixels(dialog, 6);
  rect.left += pad;
  rect.right -= pad;
  // Centres one text line: a client height of 24 and a text height of 16 put the top at 4.
  // EM_SETRECTNP takes effect only on multiline edit controls.
  rect.top = (rect.bottom - textHeight) / 2;
  SendMessageW(edit, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&rect));  // the rectangle as the message parameter
}

// Looks the control up by its handle to find the procedure it had before. Check boxes are painted
// here alone; the edit and the combo boxes draw natively first and are then painted over.
LRESULT WINAPI StyledControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  ToolSettingsDialogState* state = SettingsDialogStateOf(GetParent(control));
  const StyledControl* entry = nullptr;
  if (state != nullptr)
    for (const StyledControl& c : state->styledControls)
      if (c.window == control) entry = &c;
  if (entry == nullptr || entry->previous == nullptr) return DefWindowProcW(control, message, wParam, lParam);
  // A print request brings its own DC in wParam and must draw there, not on the screen.
  const bool print = message == WM_PRINTCLIENT || (message == WM_PRINT && (lParam & PRF_CLIENT));
  if (message == WM_PAINT || print) {
    if (IsCheckBox(GetDlgCtrlID(control))) {
      if (print) {
        PaintStyledControl(control, reinterpret_cast<HDC>(wParam), *state);  // the paint message carries the DC
        return 0;
      }
      PAINTSTRUCT paint{};
      // BeginPaint marks the area as painted. Without this pair the native procedure, skipped
      // here, would leave it invalid and WM_PAINT would keep coming.
      HDC dc = BeginPaint(control, &paint);
      if (dc != nullptr) PaintStyledControl(control, dc, *state);
      EndPaint(control, &paint);
      return 0;
    }
    const LRESULT result = CallWindowProcW(entry->previous, control, message, wParam, lParam);
    if (print) {
      PaintStyledControl(control, reinterpret_cast<HDC>(wParam), *state);  // the paint message carries the DC
      return 0;
    }
    // The native procedure has already used up the update region, so a plain client DC is taken to
    // paint over the whole control.
    if (HDC dc = GetDC(control)) {
      PaintStyledControl(control, dc, *state);
      ReleaseDC(control, dc);
    }
    return result;
  }
  // The native procedure runs before the switch so that the repaint sees the new focus, check or
  // enabled state. The listed messages change the look and can make a control draw itself outside
  // WM_PAINT.
  const LRESULT result = CallWindowProcW(entry->previous, control, message, wParam, lParam);
  switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case BM_SETCHECK:
    case BM_SETSTATE:
    case WM_UPDATEUISTATE:
      InvalidateRect(control, nullptr, FALSE);
      break;
    default:
      break;
  }
  return result;
}

void PaintStyledControl(HWND control, HDC dc, const ToolSettingsDialogState& state) {
  HWND dialog = GetParent(control);
  // Saving the DC lets one RestoreDC undo the font, text colour and background mode, which matters
  // for DCs lent by a print request.
  const int saved = SaveDC(dc);
  SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));  // WM_GETFONT answers the font handle
  SetBkMode(dc, TRANSPARENT);
  const bool enabled = IsWindowEnabled(control);
  SetTextColor(dc, enabled ? state.text : state.disabledText);
  const int pad = DialogScaledPixels(dialog, 6);
  RECT client{};
  GetClientRect(control, &client);
  const int id = GetDlgCtrlID(control);
  if (id == kSizeEditId) {
    PaintEdit(control, dc, client, state, pad);
  } else if (IsCheckBox(id)) {
    PaintCheckBox(control, dc, client, state, pad);
  } else {
    PaintComboBox(control, dc, client, state, pad);
  }
  if (!IsCheckBox(id)) {
    // Focus may sit in a child window of the control, so that counts too. The outline comes last
    // because the fills above would cover it; check boxes outline only their small box.
    const bool focused = enabled && (GetFocus() == control || IsChild(control, GetFocus()));
    DrawOutlineRect(dc, client, focused ? state.focusBorder : state.border, DialogScaledPixels(dialog, 1));
  }
  RestoreDC(dc, saved);
}

void DrawSettingsButton(const DRAWITEMSTRUCT& item, const ToolSettingsDialogState& state) {
  const bool ok = item.CtlID == IDOK;
  COLORREF base = ok ? state.accent : state.buttonFace;
  // A pressed button is darkened by 8 per channel: the light accent 1B 6B AC becomes 13 63 A4.
  if (item.itemState & ODS_SELECTED)
    base = RGB(ClampColorChannel(-8, GetRValue(base)), ClampColorChannel(-8, GetGValue(base)),
               ClampColorChannel(-8, GetBValue(base)));
  HDC dc = item.hDC;
  HBRUSH brush = CreateSolidBrush(base);
  // The outline uses the undarkened colour, so a pressed OK button shows a slightly lighter edge.
  HPEN pen = CreatePen(PS_SOLID, 1, ok ? state.accent : state.border);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  const RECT& r = item.rcItem;
  RoundRect(dc, r.left, r.top, r.right, r.bottom, 4, 4);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  if (pen != nullptr) DeleteObject(pen);
  if (brush != nullptr) DeleteObject(brush);
  const std::wstring text = WindowText(item.hwndItem, 31);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ok ? kWhite : state.text);
  RECT area = r;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (item.itemState & ODS_FOCUS) {
    RECT focus = r;
    InflateRect(&focus, -3, -3);
    DrawFocusRect(dc, &focus);
  }
}

void DrawSettingsComboItem(const DRAWITEMSTRUCT& item, const ToolSettingsDialogState& state) {
  // An item id of -1 means the list is empty or nothing is selected, so there is no text to fetch.
  if (item.itemID == static_cast<UINT>(-1)) return;
  HWND dialog = GetParent(item.hwndItem);
  const bool enabled = IsWindowEnabled(item.hwndItem);
  // ODS_COMBOBOXEDIT marks the closed selection field; leaving it out limits the accent colour to
  // rows of the open list.
  const bool highlighted = enabled && (item.itemState & ODS_SELECTED) && !(item.itemState & ODS_COMBOBOXEDIT);
  HDC dc = item.hDC;
  if (highlighted) {
    FillWith(dc, item.rcItem, state.accent);
  } else {
    FillRect(dc, &item.rcItem, enabled ? state.fieldBrush : state.backgroundBrush);
  }
  const LRESULT length = SendMessageW(item.hwndItem, CB_GETLBTEXTLEN, item.itemID, 0);
  // The same 64-character limit as in PaintComboBox, again because the fetch is unbounded. The
  // background is filled by now, so a row with overlong text stays blank.
  if (length < 0 || length >= 64) return;
  wchar_t text[64] = {};
  SendMessageW(item.hwndItem, CB_GETLBTEXT, item.itemID, reinterpret_cast<LPARAM>(text));  // the buffer as the message parameter
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, !enabled ? state.disabledText : highlighted ? kWhite : state.text);
  RECT area = item.rcItem;
  area.left += DialogScaledPixels(dialog, 6);
  area.right -= DialogScaledPixels(dialog, 4);
  DrawTextW(dc, text, static_cast<int>(length), &area, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

void DrawOutlineRect(HDC dc, const RECT& rect, COLORREF colour, int width) {
  HPEN pen = CreatePen(PS_SOLID, width, colour);
  if (pen == nullptr) return;
  HGDIOBJ oldPen = SelectObject(dc, pen);
  // The hollow brush keeps Rectangle from filling the inside, which is already painted. It is a
  // stock object and needs no deletion.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  // Rectangle leaves out the right and bottom coordinates, so a one-pixel outline of the full
  // client area remains visible on all four sides.
  Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

}  // namespace pexa
#endif
