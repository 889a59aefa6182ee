// "ATE Story Suite": stories of linked text frames.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kATEStorySuite "ATE Story Suite"
enum {
  kATEStorySuiteVersion = 1,
};

#ifdef __cplusplus
}
#endif
