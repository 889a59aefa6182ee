// What a user does at a plug-in's control bar, as real input messages to its real controls.
#include "platform/utf8.h"
#include "simhost/host.h"
#include "simhost/ui/control_bars.h"
#include "simhost/ui/host_windows.h"

namespace simhost {
namespace {
#ifdef _WIN32
HWND Control(Host& host, int id) {
  HWND bar = host.Windows().controlBar();
  HWND child = bar != nullptr ? GetWindow(bar, GW_CHILD) : nullptr;
  return child != nullptr ? GetDlgItem(child, id) : nullptr;
}
#endif
}  // namespace

bool ControlBars::Click(Host& host, int id) const {
#ifdef _WIN32
  HWND control = Control(host, id);
  if (control == nullptr) return false;
  SendMessageW(control, BM_CLICK, 0, 0);
  return true;
#else
  (void)host, (void)id;
  return false;
#endif
}

bool ControlBars::Focus(Host& host, int id) const {
#ifdef _WIN32
  HWND control = Control(host, id);
  if (control == nullptr) return false;
  SetFocus(control);
  return true;
#else
  (void)host, (void)id;
  return false;
#endif
}

bool ControlBars::Type(Host& host, int id, const std::string& text) const {
#ifdef _WIN32
  HWND control = Control(host, id);
  if (control == nullptr) return false;
  std::u16string wide;
  pexa_utf8::TryUtf8ToUtf16(text, wide);
  SetFocus(control);
  SetWindowTextW(control, reinterpret_cast<const wchar_t*>(wide.c_str()));
  SetFocus(host.Windows().controlBar());  // the edit loses the focus
  return true;
#else
  (void)host, (void)id, (void)text;
  return false;
#endif
}

}  // namespace simhost
