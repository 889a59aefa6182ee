// "AI Mask Suite": opacity masks.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIMaskSuite "AI Mask Suite"
enum {
  kAIMaskSuiteVersion = 5,
};

#ifdef __cplusplus
}
#endif
