// "AI User Interface Theme Suite" 2 over the host's theme colours (simhost/ui/control_bars.h).
#include "simhost/host.h"
#include "simhost/ui/control_bars.h"

namespace simhost {
namespace {

ASErr GetUIThemeColor(int32_t component, int32_t kind, AIUIThemeColor* color) {
  if (color == nullptr || component != kAIUIComponentControlBar) return kBadParameterCode;
  const UiTheme& theme = Host::Current().Service<UiTheme>();
  if (kind == kAIUIThemeColorBackground) {
    if (theme.backgroundFault != 0) return theme.backgroundFault;
    *color = theme.background;
  } else if (kind == kAIUIThemeColorText) {
    if (theme.textFault != 0) return theme.textFault;
    *color = theme.text;
  } else {
    return kBadParameterCode;
  }
  return kNoErr;
}

}  // namespace

void InstallUiThemeSuite(Host& host) {
  const AIUIThemeSuite suite{GetUIThemeColor};
  host.Suites().OfferStruct(kAIUIThemeSuite, kAIUIThemeSuiteVersion, suite);
}

}  // namespace simhost
