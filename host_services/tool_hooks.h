// The tools as the native services reach them: through the hooks plugin/ set (services.h), each
// answering "not there" while its hook is unset.
#pragma once
#include <string>

#include "core/json/json_value.h"
#include "sdk/sp_basic.h"

namespace pexa::tool_hooks {

void RegisterLiveSceneGroup();
void RegisterDirectMarquee();
void ResetDirectMarquee();
void ClearSelectionBatchSnapshots();

bool DirectMarqueeReady();
const std::string& DirectMarqueeFailureText();
bool LiveObjectsAvailable();
const std::string& LiveObjectFailureText();
bool InteractiveScenesAvailable();
const std::string& InteractiveSceneFailureText();

bool IsInteractionCollecting();
std::string ActiveInteractionId();
bool IsKnownInteraction(const std::string& sessionId);
void EndInteraction(SPBasicSuite* basic, const char* state, const char* reason, bool restoreTool);
// These three throw "Not available" while unset.
JsonValue HandleInteractiveScene(SPBasicSuite* basic, const JsonValue& request);
std::string SceneCommitMode(const JsonValue& definition);
JsonValue HandleLiveObject(const JsonValue& request);

}  // namespace pexa::tool_hooks
