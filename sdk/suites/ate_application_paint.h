// "ATE ApplicationPaint Suite": text paint.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kATEApplicationPaintSuite "ATE ApplicationPaint Suite"
enum {
  kATEApplicationPaintSuiteVersion = 1,
};

#ifdef __cplusplus
}
#endif
