// "ATE TextFrame Suite": text frames of the text engine.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kATETextFrameSuite "ATE TextFrame Suite"
enum {
  kATETextFrameSuiteVersion = 101,
};

#ifdef __cplusplus
}
#endif
