// "ATE TextRange Suite": one range of text.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kATETextRangeSuite "ATE TextRange Suite"
enum {
  kATETextRangeSuiteVersion = 1,
};

#ifdef __cplusplus
}
#endif
