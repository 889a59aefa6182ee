// "AIATE Paint Suite": paint between art and the text engine.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIATEPaintSuite "AIATE Paint Suite"
enum {
  kAIATEPaintSuiteVersion = 3,
};

#ifdef __cplusplus
}
#endif
