#include "core/dispatch/script_selector.h"
#include "tools/services.h"
#include "tools/tools_run.h"

namespace pexa {

// The direct marquee is not registered yet: no annotator, no timer, nothing to draw.
AIAnnotatorHandle DirectMarqueeAnnotator() { return nullptr; }

bool OnDirectMarqueeTimer(AITimerMessage*) { return false; }
void OnDirectMarqueeNotifier(AINotifierMessage*) {}

ASErr DrawDirectMarqueeAnnotation(AIAnnotatorMessage*) { return kNoErr; }
ASErr InvalidateDirectMarqueeAnnotation(AIAnnotatorMessage*) { return kNoErr; }

void RegisterDirectMarquee() { ToolsRun().directMarqueeFailure = kNotAvailableText; }
bool DirectMarqueeReady() { return false; }
const std::string& DirectMarqueeFailureText() { return ToolsRun().directMarqueeFailure; }
void ResetDirectMarquee() {}

}  // namespace pexa
