#include "core/log.h"

#include <cstdio>
#include <string>

#include "platform/win32.h"

namespace pexa {
namespace {
// The temporary folder with its final backslash, sized by Windows itself; "" when unknown.
std::wstring TempFolder() {
  DWORD needed = GetTempPathW(0, nullptr);
  if (needed == 0) return {};
  std::wstring path(needed, L'\0');
  DWORD length = GetTempPathW(needed, path.data());
  if (length == 0 || length >= needed) return {};
  path.resize(length);
  return path;
}
}  // namespace

int32_t WriteLogLine(const char* text) {
  std::wstring path = TempFolder();
  if (path.empty()) return 0;
  for (const char* c = kLogFileName; *c; ++c) path.push_back(static_cast<wchar_t>(*c));
  // Opened and closed for every line, so nothing is lost if the host goes down afterwards.
  HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return static_cast<int32_t>(GetLastError());
  std::string line = text ? text : "";
  line += "\r\n";
  DWORD written = 0;
  BOOL ok = WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  DWORD writeError = ok ? 0 : GetLastError();
  BOOL closed = CloseHandle(file);
  if (!ok) return static_cast<int32_t>(writeError);
  return closed ? 0 : static_cast<int32_t>(GetLastError());
}

void LogValue(const char* label, int32_t value) {
  char buffer[128] = {};
  std::snprintf(buffer, sizeof buffer, "%s: %d", label ? label : "", static_cast<int>(value));
  WriteLogLine(buffer);
}

}  // namespace pexa
