// "ATE Font Suite": text-engine fonts.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kATEFontSuite "ATE Font Suite"
enum {
  kATEFontSuiteVersion = 1,
};

#ifdef __cplusplus
}
#endif
