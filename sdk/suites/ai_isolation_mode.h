// "AI Isolation Mode": isolation mode (the name has no trailing " Suite").
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIIsolationModeSuite "AI Isolation Mode"
enum {
  kAIIsolationModeSuiteVersion5 = 5,
  kAIIsolationModeSuiteVersion6 = 6,
};

#ifdef __cplusplus
}
#endif
