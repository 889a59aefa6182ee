// Start and stop of the native host services, and their timer and notifier messages.
#pragma once
#include "sdk/ai_messages.h"

namespace pexa {

// Never throws; failures stay inside the services.
void StartNativeHostServices(SPBasicSuite* basic, SPPluginRef plugin);
// Needs no host suite from the caller; never throws.
void StopNativeHostServices();

// True when the message's timer is the dispatch timer (the message was handled).
bool OnNativeHostDispatchTimer(AITimerMessage* message);
// Handles only the notifiers the native services registered.
void OnNativeHostNotifier(AINotifierMessage* message);

// What StartNativeHostServices stored; null before it ran and after the services stopped.
SPBasicSuite* NativeHostBasicSuite();
SPPluginRef NativeHostPluginRef();

}  // namespace pexa
