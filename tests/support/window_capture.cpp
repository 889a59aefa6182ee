#include "tests/support/window_capture.h"

#ifdef _WIN32
#include <fstream>
#include <stdexcept>
#include <string>

#include "simhost/ui/user_input.h"

namespace pexa_test {
namespace {

[[noreturn]] void Fail(const char* step) {
  throw std::runtime_error(std::string(step) + " failed (Windows error " + std::to_string(GetLastError()) + ")");
}

template <typename T>
void Put(std::ofstream& out, T value) {
  out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

WindowCapture CaptureWindow(HWND window) {
  simhost::PumpMessages();
  if (!RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN))
    Fail("RedrawWindow");
  simhost::PumpMessages();
  RECT client{};
  if (!GetClientRect(window, &client)) Fail("GetClientRect");
  WindowCapture capture;
  capture.width = client.right;
  capture.height = client.bottom;
  if (capture.width <= 0 || capture.height <= 0) throw std::runtime_error("the window has an empty client area");

  HDC source = GetDC(window);
  if (source == nullptr) Fail("GetDC");
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = capture.width;
  info.bmiHeader.biHeight = -capture.height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = CreateCompatibleDC(source);
  bool copied = false;
  if (dib != nullptr && memory != nullptr) {
    HGDIOBJ previous = SelectObject(memory, dib);
    copied = BitBlt(memory, 0, 0, capture.width, capture.height, source, 0, 0, SRCCOPY) != 0;
    GdiFlush();
    if (copied) {
      const auto* p = static_cast<const uint32_t*>(bits);
      capture.pixels.reserve(static_cast<size_t>(capture.width) * capture.height);
      for (size_t i = 0; i < static_cast<size_t>(capture.width) * capture.height; ++i)
        capture.pixels.push_back(p[i] & 0x00FFFFFFu);
    }
    SelectObject(memory, previous);
  }
  DWORD error = GetLastError();
  if (memory != nullptr) DeleteDC(memory);
  if (dib != nullptr) DeleteObject(dib);
  ReleaseDC(window, source);
  SetLastError(error);
  if (!copied) Fail("BitBlt into a DIB");
  return capture;
}

void WriteBmp(const WindowCapture& capture, const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  const uint32_t pixelBytes = static_cast<uint32_t>(capture.pixels.size() * 4);
  out.write("BM", 2);
  Put<uint32_t>(out, 14 + 40 + pixelBytes);
  Put<uint32_t>(out, 0);
  Put<uint32_t>(out, 14 + 40);
  Put<uint32_t>(out, 40);
  Put<int32_t>(out, capture.width);
  Put<int32_t>(out, -capture.height);
  Put<uint16_t>(out, 1);
  Put<uint16_t>(out, 32);
  for (int i = 0; i < 6; ++i) Put<uint32_t>(out, 0);
  for (uint32_t pixel : capture.pixels) Put<uint32_t>(out, pixel);
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace pexa_test
#endif
