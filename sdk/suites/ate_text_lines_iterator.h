// "ATE TextLinesIterator Suite": walking text lines.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kATETextLinesIteratorSuite "ATE TextLinesIterator Suite"
enum {
  kATETextLinesIteratorSuiteVersion = 1,
};

#ifdef __cplusplus
}
#endif
