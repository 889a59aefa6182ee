/*
 * Refreshes the two bar colours through a theme suite that is acquired and released within the
 * call, then replaces the background brush.
 */
#include "host_services/control_bar/theme.h"

#include "core/suites/suite_acquire.h"
#include "host_services/control_bar/palette.h"
#include "host_services/control_bar/state.h"
#include "host_services/services.h"
#include "host_services/suite_slot_call.h"
#include "sdk/suites/ai_ui_theme.h"

namespace pexa {

void LoadControlBarTheme() {
  ControlBarState& bar = ControlBar();
  const AIUIThemeSuite* theme = nullptr;
  SPBasicSuite* basic = NativeHostBasicSuite();
  if (AcquireSuite(basic, kAIUIThemeSuite, kAIUIThemeSuiteVersion, &theme) == kNoErr && theme != nullptr) {
    AIUIThemeColor colour{1, 0, 0, 0};
    if (CallSuiteSlot(theme->GetUIThemeColor, kAIUIComponentControlBar, kAIUIThemeColorBackground, &colour) == kNoErr)
      bar.backgroundColour = ThemeColorToBarColor(colour);
    // Reset so that nothing the first call wrote is passed into the second.
    colour = AIUIThemeColor{1, 0, 0, 0};
    if (CallSuiteSlot(theme->GetUIThemeColor, kAIUIComponentControlBar, kAIUIThemeColorText, &colour) == kNoErr)
      bar.textColour = ThemeColorToBarColor(colour);
    ReleaseSuite(basic, kAIUIThemeSuite, kAIUIThemeSuiteVersion, &theme);
  }
#ifdef _WIN32
  // Runs whether or not the suite was found, so the brush is also made from a kept colour; the
  // previous one is deleted first, as each load creates another.
  if (bar.backgroundBrush != nullptr) DeleteObject(bar.backgroundBrush);
  bar.backgroundBrush = CreateSolidBrush(bar.backgroundColour);
#endif
}

}  // namespace pexa
