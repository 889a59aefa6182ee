// "AI Preference Suite": the host's preference store.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIPreferenceSuite "AI Preference Suite"
enum {
  kAIPreferenceSuiteVersion6 = 6,
  kAIPreferenceSuiteVersion7 = 7,
};

#ifdef __cplusplus
}
#endif
