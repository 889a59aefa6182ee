// Popup menus as Windows keeps them: items in order with their flags, ids, texts and submenus
// (a submenu belongs to the menu it was appended to and is destroyed with it). Menus need no
// desktop; tracking one does, since it needs an owner window, and there is none here.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32sim/state.h"
#include "platform/win32sim/win32sim.h"

using win32sim::detail::SetError;

struct HMENU__ {
  struct Item {
    UINT flags = 0;
    uintptr_t id = 0;  // the submenu's handle for MF_POPUP
    std::wstring text;
  };
  std::vector<Item> items;
};

namespace {

// The menus made and not yet destroyed, submenus included.
std::map<HMENU, std::unique_ptr<HMENU__>>& LiveTable() {
  static std::map<HMENU, std::unique_ptr<HMENU__>> live;
  return live;
}

// True when this call is the one set to fail.
bool Fails(win32sim::MenuCall call) {
  win32sim::detail::State& s = win32sim::detail::Get();
  if (s.menuCallsBeforeFailure < 0 || s.failingMenuCall != call) return false;
  if (s.menuCallsBeforeFailure-- > 0) return false;
  SetError(ERROR_NOT_ENOUGH_MEMORY);
  return true;
}

HMENU__* Find(HMENU menu) {
  auto it = LiveTable().find(menu);
  if (it != LiveTable().end()) return it->second.get();
  SetError(ERROR_INVALID_MENU_HANDLE);
  return nullptr;
}

const HMENU__::Item* ItemAt(HMENU menu, int position) {
  HMENU__* m = Find(menu);
  if (m == nullptr || position < 0 || static_cast<size_t>(position) >= m->items.size()) return nullptr;
  return &m->items[static_cast<size_t>(position)];
}

void Destroy(HMENU menu) {
  auto it = LiveTable().find(menu);
  if (it == LiveTable().end()) return;
  std::unique_ptr<HMENU__> owned = std::move(it->second);
  LiveTable().erase(it);
  for (const HMENU__::Item& item : owned->items)
    if (item.flags & MF_POPUP) Destroy(reinterpret_cast<HMENU>(item.id));
}

}  // namespace

namespace win32sim {
int LiveMenus() { return static_cast<int>(LiveTable().size()); }
void FailMenuCall(MenuCall call, int callsBefore) {
  detail::Get().failingMenuCall = call;
  detail::Get().menuCallsBeforeFailure = callsBefore;
}
}  // namespace win32sim

extern "C" {

HMENU WINAPI CreatePopupMenu(void) {
  if (Fails(win32sim::MenuCall::kCreate)) return nullptr;
  auto menu = std::make_unique<HMENU__>();
  HMENU handle = menu.get();
  LiveTable().emplace(handle, std::move(menu));
  return handle;
}

BOOL WINAPI AppendMenuW(HMENU menu, UINT flags, uintptr_t id, LPCWSTR text) {
  HMENU__* m = Find(menu);
  if (m == nullptr) return FALSE;
  if ((flags & MF_POPUP) && Find(reinterpret_cast<HMENU>(id)) == nullptr) return FALSE;
  if (Fails(win32sim::MenuCall::kAppend)) return FALSE;
  m->items.push_back({flags, id, (flags & MF_SEPARATOR) || text == nullptr ? std::wstring() : std::wstring(text)});
  return TRUE;
}

BOOL WINAPI DestroyMenu(HMENU menu) {
  if (Find(menu) == nullptr) return FALSE;
  Destroy(menu);
  return TRUE;
}

BOOL WINAPI IsMenu(HMENU menu) { return LiveTable().count(menu) != 0; }

int WINAPI GetMenuItemCount(HMENU menu) {
  HMENU__* m = Find(menu);
  return m != nullptr ? static_cast<int>(m->items.size()) : -1;
}

UINT WINAPI GetMenuItemID(HMENU menu, int position) {
  const HMENU__::Item* item = ItemAt(menu, position);
  return item != nullptr && !(item->flags & MF_POPUP) ? static_cast<UINT>(item->id) : static_cast<UINT>(-1);
}

HMENU WINAPI GetSubMenu(HMENU menu, int position) {
  const HMENU__::Item* item = ItemAt(menu, position);
  return item != nullptr && (item->flags & MF_POPUP) ? reinterpret_cast<HMENU>(item->id) : nullptr;
}

// The flags of an item by position; for a submenu the high byte holds its number of items.
UINT WINAPI GetMenuState(HMENU menu, UINT position, UINT flags) {
  if (!(flags & MF_BYPOSITION)) return static_cast<UINT>(-1);
  const HMENU__::Item* item = ItemAt(menu, static_cast<int>(position));
  if (item == nullptr) return static_cast<UINT>(-1);
  const UINT state = item->flags & (MF_GRAYED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
  if (!(item->flags & MF_POPUP)) return state;
  return state | (static_cast<UINT>(GetMenuItemCount(reinterpret_cast<HMENU>(item->id))) << 8);
}

int WINAPI GetMenuStringW(HMENU menu, UINT position, LPWSTR text, int maxCount, UINT flags) {
  if (!(flags & MF_BYPOSITION)) return 0;
  const HMENU__::Item* item = ItemAt(menu, static_cast<int>(position));
  if (item == nullptr) return 0;
  if (text == nullptr || maxCount <= 0) return static_cast<int>(item->text.size());
  const size_t n = std::min(item->text.size(), static_cast<size_t>(maxCount - 1));
  item->text.copy(text, n);
  text[n] = L'\0';
  return static_cast<int>(n);
}

// There is no window to own the menu.
BOOL WINAPI TrackPopupMenu(HMENU menu, UINT, int, int, int, HWND, const RECT*) {
  if (Find(menu) == nullptr) return FALSE;
  SetError(ERROR_INVALID_WINDOW_HANDLE);
  return FALSE;
}

}  // extern "C"
