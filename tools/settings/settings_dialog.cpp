// Opening the settings dialog, its dialog procedure and the controls' texts and values.
#include "tools/settings/settings_dialog.h"

#include <exception>
#include <memory>
#include <stdexcept>

#include "core/locale/locale_record.h"
#include "core/ui_language.h"
#include "core/wide_text.h"
#include "host_services/services.h"
#include "tools/services.h"

namespace pexa {

// Shows the tools' settings in a modal dialog and saves them when the user confirms.
// OpenToolSettingsDialog owns a state object for the length of one showing and passes its address
// through DialogBoxParamW; ToolSettingsDialogProc stores it in the window's user data at
// WM_INITDIALOG and fetches it again for later messages. Values go from the working copy into the
// controls and, on OK, back into a second copy that is validated and saved. The static handle here
// is set while a dialog is up, which keeps a second one from opening.
HWND& SettingsDialogWindow() {
  static HWND window = nullptr;
  return window;
}

HMODULE SettingsDialogModule() {
  HMODULE module = nullptr;
  // An address inside the plug-in names its module; no reference is taken.
  const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
  const auto address = reinterpret_cast<LPCWSTR>(&SettingsDialogModule);  // the flag takes an address as the name
  if (!GetModuleHandleExW(flags, address, &module) || module == nullptr)
    throw std::runtime_error("Cannot locate marquee dialog module");
  return module;
}

// Blocks until the dialog closes, so the state can live in this frame and still outlast each
// message that uses it. isLasso changes the title alone; both tools edit the same settings.
void OpenToolSettingsDialog(bool isLasso) {
  if (SettingsDialogWindow() != nullptr) {
    SetForegroundWindow(SettingsDialogWindow());
    return;
  }
  LoadUiLocale();
  auto state = std::make_unique<ToolSettingsDialogState>();
  state->settings = CurrentToolSettings();
#ifdef _WIN32
  // The system background stays in use if the host's theme cannot be read. The text colour is only
  // a start value: ApplySettingsDialogTheme replaces it from a palette.
  state->background = GetSysColor(COLOR_BTNFACE);
  state->text = GetSysColor(COLOR_WINDOWTEXT);
#endif
  state->title = isLasso ? PickUiText(L"佩克超级套索 · 设置", L"Pexa Dezez Oriro · Settings")
                         : PickUiText(L"佩克超级框选 · 设置", L"Pexa Vedaz Ezodeva · Settings");
  HWND active = GetActiveWindow();
  // GA_ROOTOWNER climbs the parent and owner chain, so the outermost window is disabled while the
  // dialog runs, not just a floating panel.
  HWND owner = active != nullptr ? GetAncestor(active, GA_ROOTOWNER) : nullptr;
  const INT_PTR result =
      DialogBoxParamW(SettingsDialogModule(), MAKEINTRESOURCEW(kSettingsDialogId), owner, ToolSettingsDialogProc,
                      reinterpret_cast<LPARAM>(state.get()));  // the state rides as the creation parameter
  // WM_NCDESTROY clears the handle too; clearing it here keeps it null whichever way the call
  // returned.
  SettingsDialogWindow() = nullptr;
  // -1 means the dialog could not be created. A failure during WM_INITDIALOG ends with IDCANCEL
  // instead, so it is reported by the procedure and does not throw here.
  if (result == -1) throw std::runtime_error("Could not open marquee settings dialog");
}

#ifndef _WIN32

// No dialog is ever made without a desktop, so this procedure never receives a message.
INT_PTR WINAPI ToolSettingsDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

#else

namespace {

const wchar_t* InvalidSizeText() {
  return PickUiText(L"请输入有效尺寸：大于 0，且不超过 1000000 pt。", L"Enter a size > 0 and ≤ 1,000,000 pt.");
}
const wchar_t* FailedSaveText() {
  return PickUiText(L"设置未能保存，请重试。详情见 PexaRur.log。", L"Could not save. Retry; see PexaRur.log.");
}

// The order matters: brushes and colours must exist before the controls are styled, and both lists
// need their items before FillToolSettingsControls selects one by index. An exception from any
// step reaches the procedure's handler, which closes the dialog.
void InitialiseDialog(HWND dialog, ToolSettingsDialogState& state) {
  // Must come before StyleSettingsControls, because the subclassed controls find the state through
  // their parent's user data.
  SetWindowLongPtrW(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));  // user data holds the state
  SettingsDialogWindow() = dialog;
  ApplySettingsDialogTheme(state);
  SetWindowTextW(dialog, state.title.c_str());
  SetToolSettingsTexts(dialog);
  // The list index is the stored mode: 0 all objects, 1 ignore small, 2 only small. Reordering
  // these texts would change the meaning of saved settings.
  for (const wchar_t* mode : {PickUiText(L"全部对象", L"All objects"), PickUiText(L"忽略细碎对象", L"Ignore small objects"),
                              PickUiText(L"仅选择细碎对象", L"Only small objects")})
    SendDlgItemMessageW(dialog, kModeListId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(mode));  // the item text as the message parameter
  // The index is the stored unit in the same way: 0 pt, 1 px, 2 mm.
  for (const wchar_t* unit : {L"pt", L"px", L"mm"})
    SendDlgItemMessageW(dialog, kUnitListId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(unit));  // the item text as the message parameter
  // Typing stops at 64 characters, well within the 96-character buffer that
  // ReadToolSettingsControls uses.
  SendDlgItemMessageW(dialog, kSizeEditId, EM_LIMITTEXT, 64, 0);
  StyleSettingsControls(dialog, state);
  // Makes Enter act as a click on OK.
  SendMessageW(dialog, DM_SETDEFID, IDOK, 0);
  FillToolSettingsControls(dialog, state.settings);
}

// Reads into a copy, so rejected input leaves the working settings as they were. If saving throws,
// EndDialog is not reached: the dialog stays open and the procedure's handler shows the failure
// text.
void Confirm(HWND dialog, ToolSettingsDialogState& state) {
  ToolSettings copy = state.settings;
  if (!ReadToolSettingsControls(dialog, copy)) return;
  SaveToolSettings(copy);
  EndDialog(dialog, IDOK);
}

// The id tests come before the enabled test, so the message line and the hints keep their own
// colours even when disabled. A disabled edit control sends WM_CTLCOLORSTATIC, not
// WM_CTLCOLOREDIT, and so gets the dialog's background instead of the field's.
INT_PTR ControlColour(HWND control, HDC dc, UINT message, const ToolSettingsDialogState& state) {
  const int id = GetDlgCtrlID(control);
  COLORREF colour = state.text;
  if (id == kMessageLineId) {
    colour = state.messageText;
  } else if (id >= kFirstHintId && id <= kLastHintId) {
    colour = state.hintText;
  } else if (!IsWindowEnabled(control)) {
    colour = state.disabledText;
  }
  SetTextColor(dc, colour);
  const bool field = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
  SetBkColor(dc, field ? state.fieldBackground : state.background);
  // The system does not delete this brush; the state keeps ownership and frees it in its
  // destructor.
  return reinterpret_cast<INT_PTR>(field ? state.fieldBrush : state.backgroundBrush);  // the answer is the brush
}

}  // namespace

// Null before WM_INITDIALOG and after WM_NCDESTROY, so callers must test the result.
ToolSettingsDialogState* SettingsDialogStateOf(HWND dialog) {
  return reinterpret_cast<ToolSettingsDialogState*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));  // set at init
}

void SetToolSettingsTexts(HWND dialog) {
  // Ids 19308 to 19314 are the hint range that ControlColour tests; a hint with an id outside it
  // would be drawn in the ordinary text colour.
  const struct {
    int id;
    const wchar_t* chinese;
    const wchar_t* english;
  } texts[] = {
      {19315, L"选择", L"Select"},
      {19316, L"细碎阈值", L"Threshold"},
      {19317, L"使用说明", L"How to use"},
      {19308, L"宽、高均 ≤ 阈值时，视为细碎对象。", L"Small objects have width AND height ≤ the threshold."},
      {19309, L"按原始轮廓计算；1 px = 1 pt，不随缩放变化。", L"Uses original outlines. 1 px = 1 pt at any zoom."},
      {19306, L"穿透复合路径", L"Select inside compound paths"},
      {19310, L"按完整子路径选择，不拆散复合路径。", L"Select whole subpaths without splitting the compound."},
      {19307, L"穿透剪切蒙版", L"Select inside clipping masks"},
      {19311, L"开启可选内部对象；关闭按蒙版整体选择。", L"On: select contents. Off: select the whole clipping group."},
      {19318, L"仅选择预选对象上方", L"Select only above the preselected object"},
      {19312, L"开启后，先选一个对象再启用工具；\n仅选图层面板叠放顺序在它上方的对象。",
       L"When enabled, preselect an object before using the tool.\nSelects only objects above it in the Layers panel."},
      {19313, L"默认完全包住才选中；拖选时按 E 切换为\n接触轮廓即选，再按一次切回。",
       L"Drag to enclose objects. Press E while dragging to\nselect touched outlines; press E again to switch back."},
      {19314, L"按住 Shift 起拖加选；Esc 取消本次拖选。", L"Shift-drag adds to selection. Esc cancels the drag."},
      {19304, L"恢复默认", L"Reset"},
      {IDCANCEL, L"取消", L"Cancel"},
      {IDOK, L"确定", L"OK"},
  };
  for (const auto& t : texts) SetDlgItemTextW(dialog, t.id, PickUiText(t.chinese, t.english));
}

// Serves both the first showing and Reset, which is why it also empties the message line.
void FillToolSettingsControls(HWND dialog, const ToolSettings& settings) {
  CheckDlgButton(dialog, kReferenceBoxId, settings.preselectedReference ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, kClippingGroupBoxId, settings.clippingGroup ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, kCompoundPathBoxId, settings.compoundPath ? BST_CHECKED : BST_UNCHECKED);
  SendDlgItemMessageW(dialog, kModeListId, CB_SETCURSEL, static_cast<WPARAM>(settings.mode), 0);
  SendDlgItemMessageW(dialog, kUnitListId, CB_SETCURSEL, static_cast<WPARAM>(settings.unit), 0);
  SetDlgItemTextW(dialog, kSizeEditId, ToWide(FormatNumberClassic(settings.size, 15)).c_str());
  SetDlgItemTextW(dialog, kMessageLineId, L"");
  // Has to follow the mode selection, which it reads back. CB_SETCURSEL sends no CBN_SELCHANGE, so
  // nothing else would update the enabled state here.
  UpdateThresholdControls(dialog);
}

// Size and unit matter only when small objects are told apart, so mode 0 greys them out and modes
// 1 and 2 enable them.
void UpdateThresholdControls(HWND dialog) {
  const bool enabled = SendDlgItemMessageW(dialog, kModeListId, CB_GETCURSEL, 0, 0) != 0;
  for (int id : {kSizeEditId, kUnitListId}) {
    HWND control = GetDlgItem(dialog, id);
    EnableWindow(control, enabled);
    InvalidateRect(control, nullptr, TRUE);
  }
}

// In mode 0 the size and unit boxes are not read and the values passed in are kept, so leftover
// text such as "abc" does not block OK. On false, settings may already be partly overwritten; pass
// a copy.
bool ReadToolSettingsControls(HWND dialog, ToolSettings& settings) {
  settings.preselectedReference = IsDlgButtonChecked(dialog, kReferenceBoxId) == BST_CHECKED;
  settings.clippingGroup = IsDlgButtonChecked(dialog, kClippingGroupBoxId) == BST_CHECKED;
  settings.compoundPath = IsDlgButtonChecked(dialog, kCompoundPathBoxId) == BST_CHECKED;
  settings.mode = static_cast<int32_t>(SendDlgItemMessageW(dialog, kModeListId, CB_GETCURSEL, 0, 0));
  if (settings.mode != 0) {
    wchar_t text[96] = {};
    GetDlgItemTextW(dialog, kSizeEditId, text, 96);
    settings.unit = static_cast<int32_t>(SendDlgItemMessageW(dialog, kUnitListId, CB_GETCURSEL, 0, 0));
    double size = 0;
    const bool parsed = ParsePositiveNumber(text, size);
    if (parsed) settings.size = size;
    if (!parsed || !settings.IsValid()) {
      SetDlgItemTextW(dialog, kMessageLineId, InvalidSizeText());
      HWND edit = GetDlgItem(dialog, kSizeEditId);
      SetFocus(edit);
      // Selects the whole text, so the next keystroke replaces the rejected entry.
      SendMessageW(edit, EM_SETSEL, 0, -1);
      return false;
    }
  }
  return settings.IsValid();
}

INT_PTR WINAPI ToolSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Handled ahead of the state lookup because combo boxes ask for their item height while being
  // created, before WM_INITDIALOG has supplied a state. StyleSettingsControls later sets the
  // scaled heights.
  if (message == WM_MEASUREITEM) {
    auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);  // the message's record
    if (item == nullptr || item->CtlType != ODT_COMBOBOX) return FALSE;
    item->itemHeight = 18;
    return TRUE;
  }
  ToolSettingsDialogState* state = message == WM_INITDIALOG
                                       ? reinterpret_cast<ToolSettingsDialogState*>(lParam)  // the creation parameter
                                       : SettingsDialogStateOf(dialog);
  // Leaves messages outside the state's lifetime, such as the WM_SETFONT sent before
  // WM_INITDIALOG, to default handling.
  if (state == nullptr) return FALSE;
  try {
    switch (message) {
      case WM_INITDIALOG:
        InitialiseDialog(dialog, *state);
        return TRUE;
      case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        // Escape arrives here as well, since the dialog manager turns it into an IDCANCEL command
        // with code 0, which equals BN_CLICKED.
        if (id == IDCANCEL && code == BN_CLICKED) {
          EndDialog(dialog, IDCANCEL);
        } else if (id == kResetButtonId && code == BN_CLICKED) {
          // Changes the working copy only; nothing is saved until OK, so Cancel after Reset drops
          // the defaults.
          InitToolSettings(state->settings);
          FillToolSettingsControls(dialog, state->settings);
        } else if (id == kModeListId && code == CBN_SELCHANGE) {
          UpdateThresholdControls(dialog);
          // An earlier size error may no longer apply once the mode has changed.
          SetDlgItemTextW(dialog, kMessageLineId, L"");
        } else if (id == IDOK && code == BN_CLICKED) {
          Confirm(dialog, *state);
        } else {
          return FALSE;
        }
        return TRUE;
      }
      case WM_CLOSE:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);  // the message's record
        if (item == nullptr) return FALSE;
        if (item->CtlType == ODT_COMBOBOX) {
          DrawSettingsComboItem(*item, *state);
        } else {
          DrawSettingsButton(*item, *state);
        }
        return TRUE;
      }
      // Child windows are already destroyed by now, so no styled control still needs the pointer
      // being cleared.
      case WM_NCDESTROY:
        SettingsDialogWindow() = nullptr;
        SetWindowLongPtrW(dialog, GWLP_USERDATA, 0);
        return FALSE;
      case WM_CTLCOLOREDIT:
      case WM_CTLCOLORLISTBOX:
      case WM_CTLCOLORBTN:
      case WM_CTLCOLORDLG:
      case WM_CTLCOLORSTATIC:
        return ControlColour(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam), message, *state);  // WM_CTLCOLOR* carries the control and its DC
      default:
        return FALSE;
    }
  } catch (const std::exception& e) {
    // Exceptions are stopped here because they must not unwind through the system code that called
    // this procedure. A half-initialised dialog is closed; a later failure keeps it open, with the
    // user's entries intact for another try.
    ReportNativeHostError("directMarquee.settings", e.what());
    if (message == WM_INITDIALOG) {
      EndDialog(dialog, IDCANCEL);
    } else {
      SetDlgItemTextW(dialog, kMessageLineId, FailedSaveText());
    }
    return TRUE;
  } catch (...) {
    ReportNativeHostError("directMarquee.settings", "Native settings dialog failed");
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
}

#endif

}  // namespace pexa
