// "AI Raster Suite": raster art.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIRasterSuite "AI Raster Suite"
enum {
  kAIRasterSuiteVersion = 10,
};

#ifdef __cplusplus
}
#endif
