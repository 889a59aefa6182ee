// "AI Rasterize Suite": rasterising art.
// Version 12 keeps the version-11 layout at every position the plug-in uses.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIRasterizeSuite "AI Rasterize Suite"
enum {
  kAIRasterizeSuiteVersion11 = 11,
  kAIRasterizeSuiteVersion12 = 12,
  kAIRasterizeSuiteCount11 = 8,  // positions of versions 11, 12
};

// The version-11 layout.
typedef struct AIRasterizeSuite {
  SPSuiteFn GetRasterizeBounds;  // 0: rasterisation bounds
  SPSuiteFn Rasterize;  // 1: rasterise
  SPSuiteFn reserved2_7[6];
} AIRasterizeSuite;

#ifdef __cplusplus
}
static_assert(sizeof(AIRasterizeSuite) == kAIRasterizeSuiteCount11 * sizeof(SPSuiteFn));
#endif
