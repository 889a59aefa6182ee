// The direct marquee of the selection tools: its timer, notifiers and annotation.
#pragma once
#include "sdk/ai_messages.h"

namespace pexa {

// The direct marquee's annotator; null until registered.
AIAnnotatorHandle DirectMarqueeAnnotator();

// False when the message's timer is not the direct-marquee timer.
bool OnDirectMarqueeTimer(AITimerMessage* message);
void OnDirectMarqueeNotifier(AINotifierMessage* message);

ASErr DrawDirectMarqueeAnnotation(AIAnnotatorMessage* message);
ASErr InvalidateDirectMarqueeAnnotation(AIAnnotatorMessage* message);

}  // namespace pexa
