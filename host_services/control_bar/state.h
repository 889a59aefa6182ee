// What exists of the native control bar: the host bar, its child window and the controls' windows
// (one per configured control, in order), the theme colours, and the flag that keeps window
// procedures away from controls while they are made or destroyed. One per run of the plug-in
// (host_services/host_services_run.cpp); the control bar files own it.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "host_services/control_bar/palette.h"
#include "platform/win32.h"
#include "sdk/suites/ai_control_bar.h"

namespace pexa {

inline constexpr int kControlBarHeight = 40;
inline constexpr int kOverflowButtonId = 90;
inline constexpr int kControlIdBase = 100;

struct ControlBarState {
  AIControlBarRef hostBar = nullptr;  // kept across failed attempts and hides
  HWND window = nullptr;
  HWND overflowButton = nullptr;
  std::vector<HWND> controlWindows;
  HWND tooltipWindow = nullptr;
  // One per control, then the "More" text; reserved before the first is added, since each
  // registered tool keeps a pointer into its text.
  std::vector<std::u16string> tooltipTexts;
  void* font = nullptr;  // the controls' HFONT
  BarColor backgroundColour = kDefaultBarBackground;
  BarColor textColour = kDefaultBarText;
  HBRUSH backgroundBrush = nullptr;  // of backgroundColour; null until the theme was read
  bool rebuilding = false;
  bool actionOnly = false;
  size_t firstHiddenIndex = 0;
};

ControlBarState& ControlBar();

}  // namespace pexa
