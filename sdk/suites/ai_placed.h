// "AI Placed Suite": placed (linked) images.
// Versions 10 and 11 keep the version-9 layout at every position the plug-in uses.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIPlacedSuite "AI Placed Suite"
enum {
  kAIPlacedSuiteVersion9 = 9,
  kAIPlacedSuiteVersion10 = 10,
  kAIPlacedSuiteVersion11 = 11,
  kAIPlacedSuiteCount9 = 22,  // positions of versions 9, 10, 11
};

// The version-9 layout.
typedef struct AIPlacedSuite {
  SPSuiteFn reserved0_7[8];
  SPSuiteFn EmbedPlaced;  // 8: embed a placed image
  SPSuiteFn reserved9_19[11];
  SPSuiteFn GetPlacedInfo;  // 20: placed image information
  SPSuiteFn reserved21;
} AIPlacedSuite;

#ifdef __cplusplus
}
static_assert(sizeof(AIPlacedSuite) == kAIPlacedSuiteCount9 * sizeof(SPSuiteFn));
#endif
