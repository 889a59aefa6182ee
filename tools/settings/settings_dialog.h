// The selection tools' settings dialog (resource 19300 of the plug-in): its working state, the
// ids of its controls and the steps that fill, read and paint them. The dialog exists only
// where there is a desktop; elsewhere opening it fails as the system's dialog call does.
#pragma once
#include <array>
#include <string>

#include "platform/win32.h"
#include "tools/settings/tool_settings.h"

namespace pexa {

inline constexpr int kSettingsDialogId = 19300;
inline constexpr int kModeListId = 19301;
inline constexpr int kSizeEditId = 19302;
inline constexpr int kUnitListId = 19303;
inline constexpr int kResetButtonId = 19304;
inline constexpr int kMessageLineId = 19305;
inline constexpr int kCompoundPathBoxId = 19306;
inline constexpr int kClippingGroupBoxId = 19307;
inline constexpr int kFirstHintId = 19308;
inline constexpr int kLastHintId = 19314;
inline constexpr int kReferenceBoxId = 19318;

#ifdef _WIN32
struct StyledControl {
  HWND window = nullptr;
  WNDPROC previous = nullptr;
};
#endif

// One showing of the dialog: built by OpenToolSettingsDialog, kept in the dialog's user data.
struct ToolSettingsDialogState {
  ToolSettings settings;  // the working copy; Reset replaces it with the defaults
  std::wstring title;
#ifdef _WIN32
  COLORREF background = 0, text = 0, fieldBackground = 0, hintText = 0, disabledText = 0, border = 0, accent = 0,
           focusBorder = 0, buttonFace = 0, messageText = 0;
  HBRUSH backgroundBrush = nullptr;
  HBRUSH fieldBrush = nullptr;
  std::array<StyledControl, 6> styledControls{};  // 19301, 19303, 19302, 19306, 19307, 19318

  ToolSettingsDialogState() = default;
  ToolSettingsDialogState(const ToolSettingsDialogState&) = delete;
  ToolSettingsDialogState& operator=(const ToolSettingsDialogState&) = delete;
  ~ToolSettingsDialogState() {
    if (backgroundBrush != nullptr) DeleteObject(backgroundBrush);
    if (fieldBrush != nullptr) DeleteObject(fieldBrush);
  }
#endif
};

// The open dialog, null otherwise.
HWND& SettingsDialogWindow();
// The plug-in's own module; throws "Cannot locate marquee dialog module".
HMODULE SettingsDialogModule();
INT_PTR WINAPI ToolSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

#ifdef _WIN32
void SetToolSettingsTexts(HWND dialog);
void FillToolSettingsControls(HWND dialog, const ToolSettings& settings);
void UpdateThresholdControls(HWND dialog);
bool ReadToolSettingsControls(HWND dialog, ToolSettings& settings);

// The look (settings_dialog_look.cpp).
int DialogScaledPixels(HWND dialog, int n);
int ClampColorChannel(int delta, int channel);
// A theme channel 0..1 as 0..255: clamped first, NaN as 0.
int ThemeChannelToByte(double channel);
void ApplySettingsDialogTheme(ToolSettingsDialogState& state);
void StyleSettingsControls(HWND dialog, ToolSettingsDialogState& state);
LRESULT WINAPI StyledControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
void PaintStyledControl(HWND control, HDC dc, const ToolSettingsDialogState& state);
void DrawSettingsButton(const DRAWITEMSTRUCT& item, const ToolSettingsDialogState& state);
void DrawSettingsComboItem(const DRAWITEMSTRUCT& item, const ToolSettingsDialogState& state);
void DrawOutlineRect(HDC dc, const RECT& rect, COLORREF colour, int width);
ToolSettingsDialogState* SettingsDialogStateOf(HWND dialog);
#endif

}  // namespace pexa
