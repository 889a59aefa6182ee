// The script shortcut service: one panel (the owner) binds up to 128 key combinations to its
// scripts; a bound key press, or "trigger", starts one shortcut request that the owner takes,
// begins and finishes. Every refusal is thrown with its Chinese text; panel-event failures are
// logged and never thrown. State lives for one run of the plug-in, on the host's UI thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/json/json_value.h"
#include "platform/win32.h"

namespace pexa {

struct ShortcutBinding {
  std::string scriptId;
  int key = 0;
  int modifiers = 0;  // Shift 1, Alt 2, Ctrl 4
  bool alternate = false;
};

inline constexpr uint64_t kShortcutRequestLifetimeMs = 45000;
// A begun request older than this is taken for a script whose panel died.
inline constexpr uint64_t kShortcutRunStaleMs = 600000;
inline constexpr size_t kMaxScriptShortcuts = 128;
inline constexpr size_t kShortcutMessageMaxBytes = 600;

struct ScriptShortcutState {
  std::string owner;
  std::string ownerExtensionId;
  int ownerPriority = -1;
  std::vector<ShortcutBinding> bindings;
  std::string bindingsRevision = "0";
  std::string recordingClient;
  std::string recordingExtensionId;
  HWND recordingFocus = nullptr;
  bool requestPending = false;
  bool requestTaken = false;
  bool requestBegun = false;
  std::string requestId;
  ShortcutBinding requestBinding;
  std::string requestDocumentId;
  uint64_t requestRevision = 0;
  uint64_t requestTick = 0;
  std::string requestOwner;
  bool keyPosted = false;
  // A begun run ended by its owner's release: that panel may still finish it.
  std::string releasedRunId;
  std::string releasedRunOwner;
};

ScriptShortcutState& ScriptShortcuts();

JsonValue HandleScriptShortcuts(const JsonValue& request);
// The binding of a key with exactly these modifiers, or null.
const ShortcutBinding* FindShortcutBinding(int key, int modifiers);
// Throws the service's refusal texts; sends the request event.
void StartShortcutRequest(const ShortcutBinding& binding);
void ClearShortcutRequest();
// Forgets the panel that records a key and the focus it recorded from.
void StopShortcutRecording();
JsonValue BuildShortcutServiceState();
void PublishShortcutRequest();
void PublishShortcutServiceChanged();
// A begun request older than kShortcutRunStaleMs.
bool IsShortcutRunStale();

// The key rules, the context check and the host-menu check of every binding.
bool IsValidShortcutKey(int key, int modifiers);
int CurrentShortcutModifiers();
bool IsShortcutContextEligible();
// Throws the conflict text, or a read's stage text with the host's code.
void CheckMenuShortcutConflict(const ShortcutBinding& binding);

// The hook, the message-only dispatcher window and the press it posted, for the run.
struct ShortcutDispatcherState {
  HWND window = nullptr;
  HHOOK hook = nullptr;
  ShortcutBinding postedBinding;
  std::string postedRevision;
  std::string postedOwner;
};
ShortcutDispatcherState& ShortcutDispatcher();

// The hook and the message-only dispatcher window. Enabling throws "无法注册快捷键执行窗口",
// "无法创建快捷键执行窗口" or "无法监听 Illustrator 快捷键"; disabling "无法释放快捷键监听".
void EnableScriptShortcutHook(bool enable);
bool ScriptShortcutHookInstalled();
// Shut-down: hook and window gone, the service state cleared. Never throws.
void DestroyScriptShortcutDispatcher();

}  // namespace pexa
