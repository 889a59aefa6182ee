// "AI Art Style Suite": art styles (appearances).
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIArtStyleSuite "AI Art Style Suite"
enum {
  kAIArtStyleSuiteVersion = 8,
};

#ifdef __cplusplus
}
#endif
