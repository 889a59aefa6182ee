// "AI Expand Suite": expanding art.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIExpandSuite "AI Expand Suite"
enum {
  kAIExpandSuiteVersion = 4,
};

#ifdef __cplusplus
}
#endif
