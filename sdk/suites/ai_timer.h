// "AI Timer Suite": host timers.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAITimerSuite "AI Timer Suite"
enum {
  kAITimerSuiteVersion = 5,
};

#ifdef __cplusplus
}
#endif
