// "AI Artboard Suite": the document's art boards, read through the art-board list wrapper.
// Every later version keeps the version-3 layout at all 25 positions.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIArtboardSuite "AI Artboard Suite"
enum {
  kAIArtboardSuiteVersion3 = 3,
  kAIArtboardSuiteVersion4 = 4,
  kAIArtboardSuiteVersion5 = 5,
  kAIArtboardSuiteVersion6 = 6,
  kAIArtboardSuiteVersion8 = 8,
  kAIArtboardSuiteVersion9 = 9,
  kAIArtboardSuiteVersion = 3,
  kAIArtboardSuiteCount3 = 25,  // positions of versions 3, 4, 5, 6, 8, 9
};

// The version-3 layout.
typedef struct AIArtboardSuite {
  SPSuiteFn reserved0_24[25];
} AIArtboardSuite;

#ifdef __cplusplus
}
static_assert(sizeof(AIArtboardSuite) == kAIArtboardSuiteCount3 * sizeof(SPSuiteFn));
#endif
