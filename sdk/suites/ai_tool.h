// "AI Tool Suite": the host's tools and the selected tool.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIToolSuite "AI Tool Suite"
enum {
  kAIToolSuiteVersion16 = 16,
  kAIToolSuiteVersion17 = 17,
  kAIToolSuiteVersion18 = 18,
  kAIToolSuiteVersion19 = 19,
};

// Positions of the functions the plug-in calls (0-based).
enum {
  kAIToolAddPosition = 0,  // add a tool; the record's form depends on the version
  kAIToolGetSelectedPosition = 6,
  kAIToolSetSelectedPosition = 7,
  kAIToolGetNumberPosition = 12,
  kAIToolSetTitlePosition = 15,
  kAIToolSetTooltipPosition = 17,
  kAIToolGetSelectedNamePosition = 27,  // versions 17 to 19
  kAIToolGetSelectedNamePositionV16 = 29,
  kAIToolSetSelectedByNamePosition = 33,  // versions 17 to 19
  kAIToolSetSelectedByNamePositionV16 = 32,
};

#ifdef __cplusplus
}
#endif
