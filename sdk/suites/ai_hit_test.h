// "AI Hit Test Suite": hit tests on artwork.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIHitTestSuite "AI Hit Test Suite"
enum {
  kAIHitTestSuiteVersion = 7,
};

#ifdef __cplusplus
}
#endif
