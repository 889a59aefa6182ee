// Interactive scenes: the canvas interaction's tool, timer, notifiers, annotation and selector.
#pragma once
#include <string>

#include "sdk/ai_messages.h"

namespace pexa {

// Start-up step; logs its own failures and never fails towards the caller.
void StartInteractiveScenes(SPBasicSuite* basic, SPPluginRef plugin);
// Shut-down step. With a null basic suite it tears down only what needs no host suite.
void StopInteractiveScenes(SPBasicSuite* basic);

// The interactive annotator; null until registered.
AIAnnotatorHandle InteractiveAnnotator();
// True while the interaction collects input.
bool IsInteractionCollecting();

ASErr HandleInteractiveToolEvent(SPBasicSuite* basic, const char* selector, AIToolMessage* message);
ASErr OnInteractionTimer(SPBasicSuite* basic, AITimerMessage* message);
ASErr OnInteractionNotifier(SPBasicSuite* basic, AINotifierMessage* message);
ASErr DrawInteractionAnnotation(SPBasicSuite* basic, AIAnnotatorMessage* message);

ASErr HandleInteractiveSceneSelector(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);

}  // namespace pexa
