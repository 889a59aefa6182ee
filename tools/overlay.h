// The overlay: its annotator, drawing, and the "Show Overlay" and "Clear Overlay" selectors.
#pragma once
#include <string>

#include "sdk/ai_messages.h"

namespace pexa {

// Adds the overlay annotator once; the first nonzero host code, else 0.
ASErr RegisterOverlayAnnotator(SPBasicSuite* basic, SPPluginRef plugin);

ASErr DrawOverlayAnnotation(SPBasicSuite* basic, AIAnnotatorMessage* message);
ASErr InvalidateOverlayAnnotation(SPBasicSuite* basic, AIAnnotatorMessage* message);

ASErr HandleShowOverlay(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);
ASErr HandleClearOverlay(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);

}  // namespace pexa
