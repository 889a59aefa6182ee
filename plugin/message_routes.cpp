#include "plugin/message_routes.h"

#include "host_services/services.h"
#include "plugin/lifecycle_steps.h"
#include "plugin/selector_table.h"
#include "prepress/services.h"
#include "tools/services.h"

namespace pexa {
namespace {
constexpr HostMessageRoutes kPluginRoutes{
    .startup = RunPluginStartup,
    .shutdown = RunPluginShutdown,
    .selectionTool = HandleSelectionToolMessage,
    .interactiveTool = HandleInteractiveToolEvent,
    .directMarqueeTimer = OnDirectMarqueeTimer,
    .nativeHostTimer = OnNativeHostDispatchTimer,
    .interactionTimer = OnInteractionTimer,
    .directMarqueeNotifier = OnDirectMarqueeNotifier,
    .isDocumentClosingNotifier = IsDocumentClosingNotifier,
    .clearPrepressSessions = ClearPrepressSessions,
    .nativeHostNotifier = OnNativeHostNotifier,
    .interactionNotifier = OnInteractionNotifier,
    .nativeMenu = HandleNativeMenu,
    .liveSceneGroup = HandleLiveSceneGroupMessage,
    .directMarqueeAnnotator = DirectMarqueeAnnotator,
    .interactiveAnnotator = InteractiveAnnotator,
    .drawDirectMarquee = DrawDirectMarqueeAnnotation,
    .invalidateDirectMarquee = InvalidateDirectMarqueeAnnotation,
    .drawInteraction = DrawInteractionAnnotation,
    .isInteractionCollecting = IsInteractionCollecting,
    .invalidateDocumentView = InvalidateDocumentView,
    .drawOverlay = DrawOverlayAnnotation,
    .invalidateOverlay = InvalidateOverlayAnnotation,
    .scriptMessage = RouteScriptMessage,
};
}  // namespace

const HostMessageRoutes& PluginMessageRoutes() { return kPluginRoutes; }

}  // namespace pexa
