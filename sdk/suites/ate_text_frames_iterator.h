// "ATE TextFramesIterator Suite": walking text frames.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kATETextFramesIteratorSuite "ATE TextFramesIterator Suite"
enum {
  kATETextFramesIteratorSuiteVersion = 1,
};

#ifdef __cplusplus
}
#endif
