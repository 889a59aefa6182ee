// "AI Menu Suite": menu items.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIMenuSuite "AI Menu Suite"
enum {
  kAIMenuSuiteVersion = 11,
};

#ifdef __cplusplus
}
#endif
