// "AI Control Bar Suite": the host control bar.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIControlBarSuite "AI Control Bar Suite"
enum {
  kAIControlBarSuiteVersion = 2,
};

#ifdef __cplusplus
}
#endif
