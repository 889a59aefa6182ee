// "AI Plugin Group Suite": plug-in groups.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIPluginGroupSuite "AI Plugin Group Suite"
enum {
  kAIPluginGroupSuiteVersion = 6,
};

#ifdef __cplusplus
}
#endif
