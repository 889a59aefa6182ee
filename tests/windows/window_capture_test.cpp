// A child window of the host control-bar window, with the kinds of controls a control bar holds,
// captured through BitBlt: the pixels are the same from run to run, and the capture is written
// for the Linux side to compare with the stored PNG (tests/fixtures/captures).
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/win32.h"
#include "simhost/ui/host_windows.h"
#include "tests/support/test_env.h"
#include "tests/support/window_capture.h"

namespace {

constexpr COLORREF kBackground = RGB(83, 83, 83);
constexpr COLORREF kText = RGB(235, 235, 235);

LRESULT WINAPI BarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    HBRUSH brush = CreateSolidBrush(kBackground);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));  // the answer is the font
    HGDIOBJ previous = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    SetTextColor(dc, kText);
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 8, 12, L"Pexa 12pt", 9);
    SelectObject(dc, previous);
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// The test's bar: a label painted by the window, a push button, an edit and a combo box.
class CaptureBar {
 public:
  explicit CaptureBar(HWND parent) {
    HINSTANCE module = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = BarProcedure;
    windowClass.hInstance = module;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
    windowClass.lpszClassName = L"Pexa.Test.CaptureBar";
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
      throw std::runtime_error("RegisterClassExW failed");
    font_ = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Segoe UI");
    window_ = CreateWindowExW(0, L"Pexa.Test.CaptureBar", L"Pexa", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                              simhost::HostWindows::kControlBarWidth, simhost::HostWindows::kControlBarHeight, parent,
                              nullptr, module, nullptr);
    if (window_ == nullptr) throw std::runtime_error("CreateWindowExW failed");
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);  // the font as the wParam
    Child(L"BUTTON", L"More", BS_PUSHBUTTON, 90, 8, 60, 24);
    Child(L"EDIT", L"25.4", ES_LEFT | WS_BORDER, 160, 8, 70, 24);
    HWND combo = Child(L"COMBOBOX", L"", CBS_DROPDOWNLIST, 240, 8, 110, 200);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Millimetres"));  // the text as the lParam
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
  }
  ~CaptureBar() {
    DestroyWindow(window_);
    DeleteObject(font_);
  }
  HWND window() const { return window_; }

 private:
  HWND Child(const WCHAR* className, const WCHAR* text, DWORD style, int x, int y, int width, int height) {
    HWND child = CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, window_,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    if (child == nullptr) throw std::runtime_error("CreateWindowExW of a control failed");
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);  // the font as the wParam
    return child;
  }

  HFONT font_ = nullptr;
  HWND window_ = nullptr;
};

pexa_test::WindowCapture CaptureNewBar(HWND controlBar) {
  CaptureBar bar(controlBar);
  return pexa_test::CaptureWindow(bar.window());
}

TEST(WindowCapture, AChildOfTheHostControlBarCapturesTheSameEveryRun) {
  pexa_test::TestFolder folder;
  simhost::Host host;
  HWND controlBar = host.Windows().controlBar();
  ASSERT_NE(controlBar, nullptr) << "host windows: error " << host.Windows().creationError();
  EXPECT_EQ(GetParent(controlBar), host.Windows().application());

  const pexa_test::WindowCapture first = CaptureNewBar(controlBar);
  const pexa_test::WindowCapture second = CaptureNewBar(controlBar);
  ASSERT_EQ(first.width, simhost::HostWindows::kControlBarWidth);
  ASSERT_EQ(first.height, simhost::HostWindows::kControlBarHeight);
  EXPECT_TRUE(first.pixels == second.pixels);

  // The bar's own paint and the child controls are both in the picture.
  EXPECT_EQ(first.At(2, 2), 0x535353u);
  int controlPixels = 0, textPixels = 0;
  for (int y = 8; y < 32; ++y) {
    for (int x = 0; x < 80; ++x) textPixels += first.At(x, y) == 0xEBEBEBu;
    for (int x = 90; x < 350; ++x) controlPixels += first.At(x, y) != 0x535353u;
  }
  EXPECT_GT(textPixels, 10);
  EXPECT_GT(controlPixels, 24 * 200);
  pexa_test::WriteBmp(first, std::filesystem::path(PEXA_CAPTURE_DIR) / "control-bar-child.bmp");
}

}  // namespace
