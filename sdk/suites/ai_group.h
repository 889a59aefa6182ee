// "AI Group Suite": groups and clip groups.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIGroupSuite "AI Group Suite"
enum {
  kAIGroupSuiteVersion = 5,
};

#ifdef __cplusplus
}
#endif
