// "AI Layer Suite": document layers.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAILayerSuite "AI Layer Suite"
enum {
  kAILayerSuiteVersion = 13,
};

#ifdef __cplusplus
}
#endif
