// The shared entry path of the nine native-service selectors.
#pragma once
#include <algorithm>
#include <cstddef>
#include <string>

#include "sdk/ai_messages.h"

namespace pexa {

// Answers one native-service request named by `selector` into `text`.
ASErr RunNativeService(const char* selector, SPBasicSuite* basic, AIScriptMessage* message, std::string& text,
                       bool& success);

// A selector name as a template argument, so that each row gets an entry function of its own.
template <std::size_t N>
struct NativeServiceName {
  constexpr NativeServiceName(const char (&name)[N]) { std::copy_n(name, N, text); }
  char text[N];
};

// A selector row's handler: RunNativeService under the row's own selector.
template <NativeServiceName kSelector>
ASErr NativeServiceEntry(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success) {
  return RunNativeService(kSelector.text, basic, message, text, success);
}

inline constexpr auto HandleHostCapabilitiesSelector = NativeServiceEntry<"Host Capabilities">;
inline constexpr auto HandleHostContextSelector = NativeServiceEntry<"Host Context">;
inline constexpr auto HandleSelectionStateSelector = NativeServiceEntry<"Selection State">;
inline constexpr auto HandleScriptShortcutsSelector = NativeServiceEntry<"Script Shortcuts">;
inline constexpr auto HandleHostEventsSelector = NativeServiceEntry<"Host Events">;
inline constexpr auto HandleHostUiSelector = NativeServiceEntry<"Host UI">;
inline constexpr auto HandleObjectReferenceSelector = NativeServiceEntry<"Object Reference">;
inline constexpr auto HandleObjectDataSelector = NativeServiceEntry<"Object Data">;
inline constexpr auto HandleLiveObjectSelector = NativeServiceEntry<"Live Object">;

}  // namespace pexa
