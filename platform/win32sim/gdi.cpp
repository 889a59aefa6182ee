// Device contexts and the screen's resolution.
#include <cmath>
#include <cstdint>

#include "platform/win32sim/state.h"
#include "platform/win32sim/win32sim.h"

struct HDC__ {
  HWND window;
  int dpi;
};

namespace win32sim {
void SetScreenDpi(int dpi) { detail::Get().screenDpi = dpi; }
int OpenDeviceContexts() { return detail::Get().openDeviceContexts; }
}  // namespace win32sim

extern "C" {

HDC WINAPI GetDC(HWND window) {
  ++win32sim::detail::Get().openDeviceContexts;
  return new HDC__{window, win32sim::detail::Get().screenDpi};
}

int WINAPI ReleaseDC(HWND, HDC dc) {
  if (dc == nullptr) return 0;
  delete dc;
  --win32sim::detail::Get().openDeviceContexts;
  return 1;
}

int WINAPI GetDeviceCaps(HDC dc, int index) {
  if (dc == nullptr) return 0;
  return index == LOGPIXELSX || index == LOGPIXELSY ? dc->dpi : 0;
}

// number * numerator / denominator, rounded half away from zero; -1 on overflow or a zero divisor.
int WINAPI MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  int64_t product = static_cast<int64_t>(number) * numerator;
  int64_t half = (denominator > 0 ? denominator : -static_cast<int64_t>(denominator)) / 2;
  bool negative = (product < 0) != (denominator < 0);
  int64_t magnitude = (product < 0 ? -product : product) + half;
  int64_t q = magnitude / (denominator < 0 ? -static_cast<int64_t>(denominator) : denominator);
  q = negative ? -q : q;
  if (q > INT32_MAX || q < INT32_MIN) return -1;
  return static_cast<int>(q);
}

}  // extern "C"
