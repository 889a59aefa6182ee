// "AI Font Suite": the host's fonts.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIFontSuite "AI Font Suite"
enum {
  kAIFontSuiteVersion = 6,
};

#ifdef __cplusplus
}
#endif
