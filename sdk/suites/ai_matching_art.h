// "AI Matching Art Suite": the selected and matching art.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIMatchingArtSuite "AI Matching Art Suite"
enum {
  kAIMatchingArtSuiteVersion = 7,
};

#ifdef __cplusplus
}
#endif
