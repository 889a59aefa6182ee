// "AI Text Frame Suite": text frame art.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAITextFrameSuite "AI Text Frame Suite"
enum {
  kAITextFrameSuiteVersion = 4,
};

#ifdef __cplusplus
}
#endif
