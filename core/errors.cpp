#include "core/errors.h"

#include <stdexcept>

#include "platform/win32.h"

namespace pexa {

void RequireOrThrow(bool condition, const std::string& message) {
  if (!condition) throw std::runtime_error(message);
}

void ThrowIfSdkError(ASErr code, const std::string& stage) {
  if (code == 0) return;
  throw std::runtime_error(stage + " (SDK " + std::to_string(code) + ")");
}

void ThrowIfWin32Failed(bool ok, const std::string& stage) {
  if (ok) return;
  DWORD error = GetLastError();
  throw std::runtime_error(stage + " (Windows " + std::to_string(error) + ")");
}

}  // namespace pexa
