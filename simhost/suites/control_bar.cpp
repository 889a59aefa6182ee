// "AI Control Bar Suite" 2 over the host's control bars (simhost/ui/control_bars.h).
#include <algorithm>

#include "simhost/host.h"
#include "simhost/ui/control_bars.h"
#include "simhost/ui/host_windows.h"

namespace simhost {

HostControlBar* ControlBars::Find(AIControlBarRef handle) {
  for (const auto& bar : live)
    if (bar->handle() == handle) return bar.get();
  return nullptr;
}

HWND ControlBars::Window(Host& host) const { return withoutWindow ? nullptr : host.Windows().controlBar(); }

void ControlBars::Resize(Host& host, HostControlBar& bar, double width) {
  bar.width = std::clamp(width, bar.minimumWidth, std::max(bar.minimumWidth, bar.maximumWidth));
#ifdef _WIN32
  if (HWND window = Window(host))
    SetWindowPos(window, nullptr, 0, 0, static_cast<int>(bar.width), HostWindows::kControlBarHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
#else
  (void)host;
#endif
  if (bar.sizeChanged != nullptr) bar.sizeChanged(bar.handle());
}

namespace {
ControlBars& All() { return Host::Current().Service<ControlBars>(); }

ASErr Due(ControlBarCall call) {
  auto it = All().faults.find(call);
  return it == All().faults.end() ? kNoErr : it->second;
}

// The bar, or null when the handle is unknown or the call is set to fail (`code` says which).
HostControlBar* Bar(AIControlBarRef handle, ControlBarCall call, ASErr* code) {
  HostControlBar* bar = All().Find(handle);
  *code = bar == nullptr ? kBadParameterCode : Due(call);
  return *code == kNoErr ? bar : nullptr;
}

ASErr Create(SPPluginRef self, double preferredWidth, double preferredHeight, double minimumWidth,
             double maximumWidth, AIControlBarRef* bar) {
  if (bar == nullptr) return kBadParameterCode;
  *bar = nullptr;
  if (!(preferredWidth > 0 && preferredHeight > 0 && minimumWidth >= 0 && maximumWidth >= minimumWidth))
    return kBadParameterCode;
  if (const ASErr fault = Due(ControlBarCall::kCreate)) return fault;
  auto record = std::make_unique<HostControlBar>();
  record->owner = self;
  record->preferredWidth = record->width = preferredWidth;
  record->preferredHeight = preferredHeight;
  record->minimumWidth = minimumWidth;
  record->maximumWidth = maximumWidth;
  *bar = record->handle();
  All().live.push_back(std::move(record));
  ++All().created;
  return kNoErr;
}

ASErr Destroy(AIControlBarRef handle) {
  ASErr code;
  HostControlBar* bar = Bar(handle, ControlBarCall::kDestroy, &code);
  if (bar == nullptr) return code;
  std::erase_if(All().live, [bar](const auto& each) { return each.get() == bar; });
  ++All().destroyed;
  return kNoErr;
}

ASErr GetPlatformWindow(AIControlBarRef handle, AIControlBarPlatformWindow* window) {
  if (window == nullptr) return kBadParameterCode;
  *window = nullptr;
  ASErr code;
  if (Bar(handle, ControlBarCall::kGetWindow, &code) == nullptr) return code;
  *window = All().Window(Host::Current());
  return kNoErr;
}

ASErr SetVisible(AIControlBarRef handle, ASBoolean visible) {
  ASErr code;
  HostControlBar* bar = Bar(handle, ControlBarCall::kSetVisible, &code);
  if (bar == nullptr) return code;
  bar->visible = visible != 0;
#ifdef _WIN32
  if (HWND window = All().Window(Host::Current())) ShowWindow(window, visible ? SW_SHOWNA : SW_HIDE);
#endif
  return kNoErr;
}

ASErr IsVisible(AIControlBarRef handle, ASBoolean* visible) {
  if (visible == nullptr) return kBadParameterCode;
  ASErr code;
  HostControlBar* bar = Bar(handle, ControlBarCall::kIsVisible, &code);
  if (bar == nullptr) return code;
  *visible = bar->visible;
  return kNoErr;
}

ASErr SetSizeChangedCallback(AIControlBarRef handle, AIControlBarSizeChangedProc callback) {
  ASErr code;
  HostControlBar* bar = Bar(handle, ControlBarCall::kSetSizeChanged, &code);
  if (bar == nullptr) return code;
  bar->sizeChanged = callback;
  return kNoErr;
}

ASErr SetMinimumWidth(AIControlBarRef handle, double width) {
  ASErr code;
  HostControlBar* bar = Bar(handle, ControlBarCall::kSetMinimumWidth, &code);
  if (bar == nullptr) return code;
  if (!(width >= 0)) return kBadParameterCode;
  bar->minimumWidth = width;
  return kNoErr;
}

ASErr SetWidth(AIControlBarRef handle, double width) {
  ASErr code;
  HostControlBar* bar = Bar(handle, ControlBarCall::kSetWidth, &code);
  if (bar == nullptr) return code;
  if (!(width > 0)) return kBadParameterCode;
  All().Resize(Host::Current(), *bar, width);
  return kNoErr;
}
}  // namespace

void InstallControlBarSuite(Host& host) {
  const AIControlBarSuite suite{Create,    Destroy,          GetPlatformWindow, SetVisible,
                                IsVisible, SetSizeChangedCallback, SetMinimumWidth,   SetWidth};
  host.Suites().OfferStruct(kAIControlBarSuite, kAIControlBarSuiteVersion, suite);
}

}  // namespace simhost
