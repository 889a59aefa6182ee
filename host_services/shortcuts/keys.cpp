// Which keys may be bound, whether the host is in a state where a shortcut may act, and the
// check of a binding against the host's menu shortcuts.
#include <string>

#include "core/errors.h"
#include "core/suites/scoped_suite.h"
#include "host_services/native_host_state.h"
#include "host_services/shortcuts/script_shortcuts.h"
#include "host_services/tool_hooks.h"
#include "sdk/suites/ai_menu.h"

namespace pexa {
namespace {
constexpr int kF1 = 112, kF4 = 115, kF12 = 123;
constexpr int kAlt = 2, kCtrl = 4;

bool IsDown(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

std::wstring ClassName(HWND window) {
  // Room for 128 characters and the terminator; a longer name is cut, and a failed call gives an
  // empty string.
  WCHAR name[129] = {};
  const int length = GetClassNameW(window, name, 129);
  return std::wstring(name, length > 0 ? static_cast<size_t>(length) : 0);
}
}  // namespace

// F1 to F12 may stand alone, but Alt+F4 is left to Windows for closing the window. Letters and
// digits need at least one modifier, so that plain typing is not caught: key 65 with modifiers 0
// is refused, with 1 (Shift+A) accepted.
bool IsValidShortcutKey(int key, int modifiers) {
  if (modifiers < 0 || modifiers > 7) return false;
  if (key >= kF1 && key <= kF12) return !(key == kF4 && (modifiers & kAlt) != 0);
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return modifiers != 0;
  return false;
}

int CurrentShortcutModifiers() {
  // Ctrl+Shift gives 1 | 4 = 5, the form in which bindings are stored and compared.
  return (IsDown(VK_SHIFT) ? 1 : 0) | (IsDown(VK_MENU) ? kAlt : 0) | (IsDown(VK_CONTROL) ? kCtrl : 0);
}

bool IsShortcutContextEligible() {
  if (tool_hooks::IsInteractionCollecting()) return false;
  if (IsDown(VK_LBUTTON) || IsDown(VK_RBUTTON)) return false;
  HWND foreground = GetForegroundWindow();
  if (foreground == nullptr) return false;
  DWORD process = 0;
  GetWindowThreadProcessId(foreground, &process);
  if (process != GetCurrentProcessId() || !IsWindowEnabled(foreground)) return false;
  HWND owner = GetWindow(foreground, GW_OWNER);
  // A modal dialog disables its owner, so a disabled owner means one is open even if its class is
  // not the standard #32770.
  if (owner != nullptr && !IsWindowEnabled(owner)) return false;
  if (ClassName(foreground) == L"#32770") return false;
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  // Without readable focus information there is no text field to protect, and the shortcut is
  // allowed.
  if (!GetGUIThreadInfo(0, &info) || info.hwndFocus == nullptr) return true;
  // The focus is not null at this point, so a cleared recordingFocus cannot match by accident.
  if (info.hwndFocus == ScriptShortcuts().recordingFocus) return false;
  if ((info.flags & (GUI_INMENUMODE | GUI_SYSTEMMENUMODE | GUI_POPUPMENUMODE)) != 0) return false;
  const std::wstring focusClass = ClassName(info.hwndFocus);
  // Matched as a case-sensitive part of the name, which is why both spellings are listed:
  // RichEdit20W contains Edit, RICHEDIT50W contains EDIT.
  for (const wchar_t* part : {L"Edit", L"EDIT", L"ComboBox"})
    if (focusClass.find(part) != std::wstring::npos) return false;
  return true;
}

void CheckMenuShortcutConflict(const ShortcutBinding& binding) {
  ScopedSuite menus(NativeHost().basic, kAIMenuSuite, kAIMenuSuiteVersion);
  const auto* suite = menus.As<AIMenuSuite>();
  const bool functionKey = binding.key >= kF1 && binding.key <= kF12;
  int32_t count = 0;
  ThrowIfSdkError(suite->CountMenuItems(&count), "Read Illustrator shortcuts");
  for (int32_t index = 0; index < count; ++index) {
    AIMenuItemHandle item = nullptr;
    ThrowIfSdkError(suite->GetNthMenuItem(index, &item), "Read Illustrator menu");
    int16_t value = 0, flags = 0;
    int key = 0;
    if (functionKey) {
      ThrowIfSdkError(suite->GetItemFunctionKey(item, &value, &flags), "Read Illustrator function key");
      // Function keys are numbered from 1 in the menu suite: 3 becomes 3 + 112 - 1 = 114, the
      // virtual key of F3. Zero means no key and stays 0, which no valid binding has.
      key = value != 0 ? value + kF1 - 1 : 0;
    } else {
      ThrowIfSdkError(suite->GetItemCmd(item, &value, &flags), "Read Illustrator command shortcut");
      key = value >= 'a' && value <= 'z' ? value - 'a' + 'A' : value;
    }
    // A menu command shortcut implies Ctrl.
    const bool conflict =
        key == binding.key && (flags == binding.modifiers || (binding.key < kF1 && (flags | kCtrl) == binding.modifiers));
    RequireOrThrow(!conflict, "此快捷键已被 Illustrator 菜单占用，请换一个组合键");
  }
}

}  // namespace pexa
