// Popup menus as Windows keeps them, on the stand-in and under Wine alike: items with their ids,
// texts and states, submenus that go with their menu, and invalid handles; on the stand-in also
// the switch that makes a creation or an append fail.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"
#include "tests/support/running_on_wine.h"
#ifndef _WIN32
#include "platform/win32sim/win32sim.h"
#endif

namespace {

std::wstring TextAt(HMENU menu, UINT position) {
  wchar_t text[64] = {};
  GetMenuStringW(menu, position, text, 64, MF_BYPOSITION);
  return text;
}

TEST(PopupMenus, ItemsKeepTheirIdsTextsAndStatesAndSubmenusGoWithTheirMenu) {
  HMENU menu = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  ASSERT_TRUE(menu != nullptr && sub != nullptr);
  ASSERT_TRUE(AppendMenuW(sub, MF_CHECKED, 1000, L"Inner"));
  ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 100, L"A&&B"));
  ASSERT_TRUE(AppendMenuW(menu, MF_SEPARATOR, 0, nullptr));
  ASSERT_TRUE(AppendMenuW(menu, MF_GRAYED | MF_POPUP, reinterpret_cast<uintptr_t>(sub), L"Sub"));
  EXPECT_EQ(GetMenuItemCount(menu), 3);
  EXPECT_EQ(GetMenuItemID(menu, 0), 100u);
  EXPECT_EQ(GetMenuItemID(menu, 2), static_cast<UINT>(-1));  // a submenu has no id
  EXPECT_EQ(GetSubMenu(menu, 2), sub);
  EXPECT_EQ(GetSubMenu(menu, 0), nullptr);
  EXPECT_EQ(TextAt(menu, 0), L"A&&B");
  EXPECT_EQ(TextAt(menu, 2), L"Sub");
  EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION), 0u);
  EXPECT_NE(GetMenuState(menu, 1, MF_BYPOSITION) & MF_SEPARATOR, 0u);
  EXPECT_EQ(GetMenuState(menu, 2, MF_BYPOSITION), (1u << 8) | MF_POPUP | MF_GRAYED);
  EXPECT_EQ(GetMenuState(sub, 0, MF_BYPOSITION), static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(GetMenuState(menu, 3, MF_BYPOSITION), static_cast<UINT>(-1));
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_FALSE(IsMenu(menu));
  EXPECT_FALSE(IsMenu(sub));
  // Wine fails these without setting the last error; Windows sets ERROR_INVALID_MENU_HANDLE.
  const DWORD invalid = pexa_test::RunningOnWine() ? 0 : static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE);
  SetLastError(0);
  EXPECT_FALSE(DestroyMenu(menu));
  EXPECT_EQ(GetLastError(), invalid);
  SetLastError(0);
  EXPECT_FALSE(AppendMenuW(menu, MF_STRING, 1, L"x"));
  EXPECT_EQ(GetLastError(), invalid);
}

#ifndef _WIN32
TEST(PopupMenus, TheStandInFailsTheChosenCallOnceAndCountsWhatLives) {
  const int before = win32sim::LiveMenus();
  win32sim::FailMenuCall(win32sim::MenuCall::kCreate, 1);
  HMENU first = CreatePopupMenu();
  EXPECT_NE(first, nullptr);
  SetLastError(0);
  EXPECT_EQ(CreatePopupMenu(), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  HMENU third = CreatePopupMenu();
  EXPECT_NE(third, nullptr);
  win32sim::FailMenuCall(win32sim::MenuCall::kAppend, 0);
  EXPECT_FALSE(AppendMenuW(first, MF_STRING, 1, L"x"));
  EXPECT_TRUE(AppendMenuW(first, MF_POPUP, reinterpret_cast<uintptr_t>(third), L"y"));
  EXPECT_EQ(GetMenuItemCount(first), 1);
  EXPECT_EQ(win32sim::LiveMenus(), before + 2);
  DestroyMenu(first);
  EXPECT_EQ(win32sim::LiveMenus(), before);
}
#endif

}  // namespace
