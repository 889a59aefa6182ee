// "AI Transform Art Suite": transforming art.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAITransformArtSuite "AI Transform Art Suite"
enum {
  kAITransformArtSuiteVersion = 3,
};

#ifdef __cplusplus
}
#endif
