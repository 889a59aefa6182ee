// Owner-drawn items of the control bar painted into a bitmap through the bar's own WM_DRAWITEM,
// read back pixel by pixel at the default palette: fills and line colours per state, the icon's
// centre and scale, and the focus rectangle.
#include <gtest/gtest.h>

#include <string>

#include "tests/windows/control_bar_fixture.h"

namespace {

constexpr int kWidth = 32, kHeight = 28;

// A 32-bit top-down bitmap the size of an icon button, selected into a memory device context.
class ItemBitmap {
 public:
  ItemBitmap() {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    dc_ = CreateCompatibleDC(nullptr);
    auto* bits = reinterpret_cast<void**>(&bits_);  // the bitmap's pixel bytes come back through it
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, bits, nullptr, 0);
    previous_ = SelectObject(dc_, bitmap_);
  }
  ~ItemBitmap() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  uint32_t At(int x, int y) const {
    GdiFlush();
    return bits_[y * kWidth + x] & 0xFFFFFF;
  }

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  uint32_t* bits_ = nullptr;
};

class ControlBarDrawingTest : public pexa_test::ControlBarFixture {
 protected:
  // Sends the bar the WM_DRAWITEM of control `id` with `state`, painting into `bitmap`.
  LRESULT Draw(HWND bar, int id, UINT state, const ItemBitmap& bitmap) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(id);
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = state;
    item.hwndItem = GetDlgItem(bar, id);
    item.hDC = bitmap.dc();
    item.rcItem = RECT{0, 0, kWidth, kHeight};
    return SendMessageW(bar, WM_DRAWITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&item));  // the record
  }
  // Puts the cursor over the item's window, or far from it.
  void Hover(HWND bar, int id, bool over) {
    RECT r{};
    GetWindowRect(GetDlgItem(bar, id), &r);
    SetCursorPos(over ? r.left + 3 : r.right + 200, over ? r.top + 3 : r.bottom + 200);
  }
};

TEST_F(ControlBarDrawingTest, AnIconButtonInEachStateAtTheDefaultPalette) {
  HWND bar = Show(R"([{"id":"ic","type":"iconButton","label":"Ic","command":"a","width":32,"icon":[[0,12,24,12]]},)"
                  R"({"id":"go","type":"button","label":"Go","command":"a"}])");
  ASSERT_NE(bar, nullptr);
  const struct {
    const char* what;
    UINT state;
    bool over;
    uint32_t fill, line;
  } cases[] = {
      {"rest", 0, false, 0x535353, 0xEBEBEB},
      {"hover", 0, true, 0x626262, 0xEBEBEB},
      {"pressed and hovered", ODS_SELECTED, true, 0x717171, 0xEBEBEB},
      {"pressed", ODS_SELECTED, false, 0x717171, 0xEBEBEB},
      {"disabled under the cursor", ODS_DISABLED, true, 0x535353, 0x888888},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Hover(bar, 100, c.over);
    ItemBitmap bitmap;
    ASSERT_EQ(Draw(bar, 100, c.state, bitmap), TRUE);
    EXPECT_EQ(bitmap.At(1, 1), c.fill);
    // The line from (0, 12) to (24, 12) of the 24-unit viewport: 20 pixels through the centre.
    EXPECT_EQ(bitmap.At(5, 14), c.fill);
    EXPECT_EQ(bitmap.At(6, 14), c.line);
    EXPECT_EQ(bitmap.At(16, 14), c.line);
    EXPECT_EQ(bitmap.At(25, 14), c.line);
    EXPECT_EQ(bitmap.At(26, 14), c.fill);
    EXPECT_EQ(bitmap.At(16, 13), c.fill);
  }
}

TEST_F(ControlBarDrawingTest, FocusRectanglesAndItemsLeftToTheSystem) {
  HWND bar = Show(R"([{"id":"ic","type":"iconButton","label":"Ic","command":"a","width":32,"icon":[[0,12,24,12]]},)"
                  R"({"id":"sep","type":"separator","label":"-","width":8},)"
                  R"({"id":"go","type":"button","label":"Go","command":"a"}])");
  ASSERT_NE(bar, nullptr);
  Hover(bar, 100, false);
  ItemBitmap focused, hidden, separator;
  Draw(bar, 100, ODS_FOCUS, focused);
  Draw(bar, 100, ODS_FOCUS | ODS_NOFOCUSRECT, hidden);
  Draw(bar, 101, ODS_FOCUS, separator);
  // The dotted rectangle 2 pixels inside the item: its top edge changes some pixels of row 2.
  const auto dotted = [](const ItemBitmap& bitmap) {
    int changed = 0;
    for (int x = 2; x < kWidth - 2; ++x) changed += bitmap.At(x, 2) != 0x535353u;
    return changed;
  };
  EXPECT_GT(dotted(focused), 0);
  EXPECT_EQ(dotted(hidden), 0);
  EXPECT_EQ(dotted(separator), 0);
  // The separator's line: 25 % of the way to the text colour, 16 pixels through the centre.
  EXPECT_EQ(separator.At(16, 6), 0x797979u);
  EXPECT_EQ(separator.At(16, 21), 0x797979u);
  EXPECT_EQ(separator.At(16, 22), 0x535353u);

  ItemBitmap none;
  EXPECT_EQ(Draw(bar, 90, 0, none), FALSE);   // "»" is the system's
  EXPECT_EQ(Draw(bar, 103, 0, none), FALSE);  // past the controls
}

// The presets arrow of an input group, painted by the group's window procedure, and its icon
// button, painted as the bar's icon buttons are.
TEST_F(ControlBarDrawingTest, AnInputGroupsArrowAndIconButton) {
  HWND bar = Show(R"([{"id":"n","type":"numberAction","label":"N","value":1,"width":132,"command":"a",)"
                  R"("icon":[[0,12,24,12]],"options":[]}])");
  ASSERT_NE(bar, nullptr);
  HWND group = GetDlgItem(bar, 100);
  HWND arrow = GetDlgItem(group, 3);
  const auto draw = [&](int part, UINT state, const ItemBitmap& bitmap) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(part);
    item.itemState = state;
    item.hwndItem = GetDlgItem(group, part);
    item.hDC = bitmap.dc();
    item.rcItem = RECT{0, 0, part == 3 ? 20 : kWidth, part == 3 ? 24 : kHeight};
    return SendMessageW(group, WM_DRAWITEM, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(&item));  // the record
  };
  const struct {
    const char* what;
    bool enabled, over;
    uint32_t fill, chevron;
  } cases[] = {
      {"rest", true, false, 0x535353, 0xD4D4D4},
      {"hover", true, true, 0x656565, 0xD4D4D4},
      {"disabled under the cursor", false, true, 0x535353, 0x888888},
  };
  RECT r{};
  GetWindowRect(arrow, &r);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EnableWindow(arrow, c.enabled);
    SetCursorPos(c.over ? r.left + 3 : r.right + 200, c.over ? r.top + 3 : r.bottom + 200);
    ItemBitmap bitmap;
    ASSERT_EQ(draw(3, 0, bitmap), TRUE);
    EXPECT_EQ(bitmap.At(0, 0), 0x6E6E6Eu);  // the frame
    EXPECT_EQ(bitmap.At(19, 23), 0x6E6E6Eu);
    EXPECT_EQ(bitmap.At(2, 2), c.fill);
    // The chevron from (7, 10) down to (10, 13) and up to (13, 10).
    EXPECT_EQ(bitmap.At(8, 11), c.chevron);
    EXPECT_EQ(bitmap.At(10, 13), c.chevron);
    EXPECT_EQ(bitmap.At(12, 11), c.chevron);
    EXPECT_EQ(bitmap.At(10, 11), c.fill);
  }
  EnableWindow(arrow, TRUE);
  SetCursorPos(r.right + 200, r.bottom + 200);
  ItemBitmap focused;
  draw(3, ODS_FOCUS | ODS_NOFOCUSRECT, focused);  // the arrow always shows its focus
  int dotted = 0;
  for (int x = 2; x < 18; ++x) dotted += focused.At(x, 2) != 0x535353u;
  EXPECT_GT(dotted, 0);

  ItemBitmap icon;
  ASSERT_EQ(draw(4, 0, icon), TRUE);
  EXPECT_EQ(icon.At(1, 1), 0x535353u);
  EXPECT_EQ(icon.At(16, 14), 0xEBEBEBu);
  ItemBitmap other;
  EXPECT_EQ(draw(2, 0, other), FALSE);
}

}  // namespace
