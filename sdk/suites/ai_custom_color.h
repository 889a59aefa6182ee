// "AI Custom Color Suite": custom (spot) colours.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAICustomColorSuite "AI Custom Color Suite"
enum {
  kAICustomColorSuiteVersion = 8,
};

#ifdef __cplusplus
}
#endif
