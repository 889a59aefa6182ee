// "AI Art Set Suite": sets of art handles (a set holds each art once, in the order added).
#pragma once
#include <stddef.h>

#include "sdk/ai_messages.h"
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIArtSetSuite "AI Art Set Suite"
enum {
  kAIArtSetSuiteVersion = 9,
  kAIArtSetSuiteCount = 16,
};

typedef struct AIArtSetOpaque* AIArtSet;

typedef struct AIArtSetSuite {
  ASErr (*NewArtSet)(AIArtSet* set);                                 // 0
  ASErr (*DisposeArtSet)(AIArtSet* set);                             // 1: and clears the handle
  ASErr (*CountArtSet)(AIArtSet set, size_t* count);                 // 2
  ASErr (*IndexArtSet)(AIArtSet set, size_t index, AIArtHandle* art);  // 3
  SPSuiteFn reserved4;
  SPSuiteFn reserved5;
  ASErr (*RemoveArtFromArtSet)(AIArtSet set, AIArtHandle art);       // 6
  ASErr (*ClearArtSet)(AIArtSet set);                                // 7
  SPSuiteFn reserved8_11[4];
  ASErr (*AddArtToArtSet)(AIArtSet set, AIArtHandle art);            // 12: a second add changes nothing
  SPSuiteFn reserved13_15[3];
} AIArtSetSuite;

#ifdef __cplusplus
}
static_assert(sizeof(AIArtSetSuite) == kAIArtSetSuiteCount * sizeof(SPSuiteFn));
#endif
