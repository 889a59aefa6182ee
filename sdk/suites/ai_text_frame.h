// "AI Text Frame Suite": text frame art (point, area and path text) and its text-engine side.
//
// New frames start a story of their own unless `baseFrame` names an area or path frame: the new
// frame then joins that frame's story, after it (`append` true) or before it. Area and path
// frames take a copy of the path's geometry; the path art is deleted. References to text-engine
// objects handed out here are the caller's to release with their own suites.
#pragma once
#include "sdk/ai_art_types.h"
#include "sdk/ai_messages.h"
#include "sdk/sp_basic.h"
#include "sdk/suites/ate_types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAITextFrameSuite "AI Text Frame Suite"
enum {
  kAITextFrameSuiteVersion = 4,
  kAITextFrameSuiteCount = 28,
};

enum { kHorizontalTextOrientation = 0, kVerticalTextOrientation = 1 };

typedef struct AITextFrameSuite {
  // 0: point text whose first baseline starts at `anchor`.
  ASErr (*NewPointText)(int16_t paintOrder, AIArtHandle prep, int16_t orientation, AIRealPoint anchor,
                        AIArtHandle* newFrame);
  // 1: area text inside a closed path.
  ASErr (*NewInPathText)(int16_t paintOrder, AIArtHandle prep, int16_t orientation, AIArtHandle path,
                         AIArtHandle baseFrame, ASBoolean append, AIArtHandle* newFrame);
  // 2: path text along a path, starting at length fraction `start` (0 to 1).
  ASErr (*NewOnPathText)(int16_t paintOrder, AIArtHandle prep, int16_t orientation, AIArtHandle path,
                         double start, AIArtHandle baseFrame, ASBoolean append, AIArtHandle* newFrame);
  ASErr (*GetType)(AIArtHandle frame, int16_t* type);                    // 3: kATEPointText ...
  ASErr (*GetOrientation)(AIArtHandle frame, int16_t* orientation);      // 4
  ASErr (*SetOrientation)(AIArtHandle frame, int16_t orientation);       // 5
  ASErr (*GetATETextRange)(AIArtHandle frame, ATETextRangeRef* range);   // 6: the whole story
  ASErr (*GetATETextFrame)(AIArtHandle art, ATETextFrameRef* frame);     // 7
  ASErr (*GetAITextFrame)(ATETextFrameRef frame, AIArtHandle* art);      // 8
  // 9: a group of the frame's glyph outlines (one compound path per glyph with the character's
  // paint) placed just above the frame; the frame stays. An empty frame gives 'PARM'.
  ASErr (*CreateOutline)(AIArtHandle frame, AIArtHandle* outline);
  ASErr (*GetNextFrame)(AIArtHandle frame, AIArtHandle* next);           // 10: in the thread, or null
  ASErr (*GetPreviousFrame)(AIArtHandle frame, AIArtHandle* previous);   // 11: in the thread, or null
  ASErr (*GetMatrix)(AIArtHandle frame, AIRealMatrix* matrix);           // 12: as the ATE frame's
  ASErr (*SetMatrix)(AIArtHandle frame, const AIRealMatrix* matrix);     // 13: point text only
  SPSuiteFn reserved14_24[11];
  // 25: whether the frame's story overflows its frames (text that fits in none of them).
  ASErr (*Function25)(AIArtHandle frame, ASBoolean* overflows);
  // 26: whether the frame's text is all laid out (nothing overflows its story's last frame).
  ASErr (*IsFitting)(AIArtHandle frame, ASBoolean* fits);
  SPSuiteFn reserved27;
} AITextFrameSuite;

#ifdef __cplusplus
}
static_assert(sizeof(AITextFrameSuite) == kAITextFrameSuiteCount * sizeof(SPSuiteFn));
#endif
