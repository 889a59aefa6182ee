// The simulated host's extension-framework library for Windows, built as a real
// "PlugPlugOwl.dll": the five entries the plug-in looks for, and one more through which the host
// that installed the library receives every dispatched event (it records them as on Linux).
#include <stdint.h>

#include "sdk/panel_events.h"

namespace {
PlugPlugDispatchEventFn sink = nullptr;
}  // namespace

extern "C" {

__declspec(dllexport) intptr_t PlugPlugLoadExtension(void) { return 0; }
__declspec(dllexport) intptr_t PlugPlugUnloadExtension(void) { return 0; }
__declspec(dllexport) intptr_t PlugPlugAddEventListener(void) { return 0; }
__declspec(dllexport) intptr_t PlugPlugRemoveEventListener(void) { return 0; }

// 1 (not delivered) while no host listens.
__declspec(dllexport) int32_t PlugPlugDispatchEvent(const PanelEvent* event) {
  return sink != nullptr ? sink(event) : 1;
}

__declspec(dllexport) void SimHostSetPanelEventSink(PlugPlugDispatchEventFn receiver) { sink = receiver; }

}  // extern "C"
