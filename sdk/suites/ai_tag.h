// "AI Tag Suite": tags on art.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAITagSuite "AI Tag Suite"
enum {
  kAITagSuiteVersion = 4,
};

#ifdef __cplusplus
}
#endif
