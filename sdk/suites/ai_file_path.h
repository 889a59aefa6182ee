// "AI File Path Suite": host file paths.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIFilePathSuite "AI File Path Suite"
enum {
  kAIFilePathSuiteVersion = 5,
};

#ifdef __cplusplus
}
#endif
