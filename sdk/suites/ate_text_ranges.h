// "ATE TextRanges Suite": lists of text ranges.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kATETextRangesSuite "ATE TextRanges Suite"
enum {
  kATETextRangesSuiteVersion = 1,
};

#ifdef __cplusplus
}
#endif
