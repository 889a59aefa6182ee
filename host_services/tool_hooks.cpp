#include "host_services/tool_hooks.h"

#include <stdexcept>
#include <type_traits>
#include <utility>

#include "core/dispatch/script_selector.h"
#include "host_services/services.h"

namespace pexa {
namespace {

const std::string kNoReason;

[[noreturn]] void ThrowNotAvailable() { throw std::runtime_error(kNotAvailableText); }

// The hook's answer, or `absent` while plugin/ has not set it.
template <class Hook, class Absent, class... A>
decltype(auto) Ask(Hook ToolHooks::*member, Absent&& absent, A&&... args) {
  const Hook hook = CurrentToolHooks().*member;
  if constexpr (std::is_void_v<std::invoke_result_t<Hook, A...>>) {
    if (hook != nullptr) hook(std::forward<A>(args)...);
  } else {
    using Answer = std::invoke_result_t<Hook, A...>;
    return hook != nullptr ? hook(std::forward<A>(args)...) : static_cast<Answer>(absent);
  }
}

// The hook's answer; "Not available" while it is unset.
template <class Hook, class... A>
auto Require(Hook ToolHooks::*member, A&&... args) {
  const Hook hook = CurrentToolHooks().*member;
  if (hook == nullptr) ThrowNotAvailable();
  return hook(std::forward<A>(args)...);
}

}  // namespace

void SetToolHooks(const ToolHooks& set) { CurrentToolHooks() = set; }
void ClearToolHooks() { CurrentToolHooks() = ToolHooks{}; }

namespace tool_hooks {

void RegisterLiveSceneGroup() { Ask(&ToolHooks::registerLiveSceneGroup, nullptr); }
void RegisterDirectMarquee() { Ask(&ToolHooks::registerDirectMarquee, nullptr); }
void ResetDirectMarquee() { Ask(&ToolHooks::resetDirectMarquee, nullptr); }
void ClearSelectionBatchSnapshots() { Ask(&ToolHooks::clearSelectionBatchSnapshots, nullptr); }

bool DirectMarqueeReady() { return Ask(&ToolHooks::directMarqueeReady, false); }
const std::string& DirectMarqueeFailureText() { return Ask(&ToolHooks::directMarqueeFailureText, kNoReason); }
bool LiveObjectsAvailable() { return Ask(&ToolHooks::liveObjectsAvailable, false); }
const std::string& LiveObjectFailureText() { return Ask(&ToolHooks::liveObjectFailureText, kNoReason); }
bool InteractiveScenesAvailable() { return Ask(&ToolHooks::interactiveScenesAvailable, false); }
const std::string& InteractiveSceneFailureText() { return Ask(&ToolHooks::interactiveSceneFailureText, kNoReason); }

bool IsInteractionCollecting() { return Ask(&ToolHooks::isInteractionCollecting, false); }
std::string ActiveInteractionId() { return Ask(&ToolHooks::activeInteractionId, std::string()); }
bool IsKnownInteraction(const std::string& sessionId) { return Ask(&ToolHooks::isKnownInteraction, false, sessionId); }
void EndInteraction(SPBasicSuite* basic, const char* state, const char* reason, bool restoreTool) {
  Ask(&ToolHooks::endInteraction, nullptr, basic, state, reason, restoreTool);
}
JsonValue HandleInteractiveScene(SPBasicSuite* basic, const JsonValue& request) {
  return Require(&ToolHooks::handleInteractiveScene, basic, request);
}
std::string SceneCommitMode(const JsonValue& definition) { return Require(&ToolHooks::sceneCommitMode, definition); }
JsonValue HandleLiveObject(const JsonValue& request) { return Require(&ToolHooks::handleLiveObject, request); }

}  // namespace tool_hooks
}  // namespace pexa
