// The routing of every host message to the operation that owns it.
#pragma once
#include "sdk/ai_messages.h"

namespace pexa {

// The operations a host message can reach, one pointer each, so that the order of the routing
// can be checked with recording stand-ins. Filled with designated initialisers: a route is
// found by its name.
struct HostMessageRoutes {
  ASErr (*startup)(SPBasicSuite* basic, SPPluginRef plugin);
  void (*shutdown)(SPBasicSuite* basic);
  bool (*selectionTool)(const char* selector, AIToolMessage* message);
  ASErr (*interactiveTool)(SPBasicSuite* basic, const char* selector, AIToolMessage* message);
  bool (*directMarqueeTimer)(AITimerMessage* message);
  bool (*nativeHostTimer)(AITimerMessage* message);
  ASErr (*interactionTimer)(SPBasicSuite* basic, AITimerMessage* message);
  void (*directMarqueeNotifier)(AINotifierMessage* message);
  bool (*isDocumentClosingNotifier)(AINotifierMessage* message);
  void (*clearPrepressSessions)();
  void (*nativeHostNotifier)(AINotifierMessage* message);
  ASErr (*interactionNotifier)(SPBasicSuite* basic, AINotifierMessage* message);
  bool (*nativeMenu)(const char* selector, AIMenuMessage* message);
  ASErr (*liveSceneGroup)(const char* selector, AIPluginGroupMessage* message);
  AIAnnotatorHandle (*directMarqueeAnnotator)();
  AIAnnotatorHandle (*interactiveAnnotator)();
  ASErr (*drawDirectMarquee)(AIAnnotatorMessage* message);
  ASErr (*invalidateDirectMarquee)(AIAnnotatorMessage* message);
  ASErr (*drawInteraction)(SPBasicSuite* basic, AIAnnotatorMessage* message);
  bool (*isInteractionCollecting)();
  ASErr (*invalidateDocumentView)(SPBasicSuite* basic);
  ASErr (*drawOverlay)(SPBasicSuite* basic, AIAnnotatorMessage* message);
  ASErr (*invalidateOverlay)(SPBasicSuite* basic, AIAnnotatorMessage* message);
  ASErr (*scriptMessage)(SPBasicSuite* basic, SPPluginRef plugin, const char* selector, AIScriptMessage* message);
};

// Routes one message as PluginMain receives it. No exception leaves it: one that escapes a
// route is logged and the host receives 0.
ASErr RouteHostMessage(const HostMessageRoutes& routes, const char* caller, const char* selector,
                       void* message) noexcept;

}  // namespace pexa
