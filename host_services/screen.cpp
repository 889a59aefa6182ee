#include "host_services/screen.h"

#include "core/errors.h"

namespace pexa {

HMODULE GetPluginModule() {
  HMODULE module = nullptr;
  // The address of this very function lies inside the plug-in; no reference is taken.
  const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
  const auto address = reinterpret_cast<LPCWSTR>(&GetPluginModule);  // the flag takes an address as the name
  BOOL found = GetModuleHandleExW(flags, address, &module);
  RequireOrThrow(found && module != nullptr, "Cannot locate native plugin module");
  return module;
}

int ScaleForDpi(int n) {
  const HWND controlBarWindow = ControlBarWindowHandle();
  HDC dc = GetDC(controlBarWindow);
  int resolution = 96;
  if (dc != nullptr) {
    resolution = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(controlBarWindow, dc);
  }
  return MulDiv(n, resolution, 96);
}

}  // namespace pexa
