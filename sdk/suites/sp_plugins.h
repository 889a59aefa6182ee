// "SP Plug-ins Suite": the host's list of plug-ins; this plug-in only sets its own name.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kSPPluginsSuite "SP Plug-ins Suite"
#define kSPPluginsSuiteVersion 6

enum { kSPPluginsSetNamePosition = 23, kSPPluginsSuiteCount = 26 };

typedef struct SPPluginsSuite {
  SPSuiteFn reserved0_22[23];                                  // 0-22: not used by the plug-in
  ASErr (*SetPluginName)(SPPluginRef plugin, const char* name);  // 23
  SPSuiteFn reserved24_25[2];
} SPPluginsSuite;

#ifdef __cplusplus
}
static_assert(sizeof(SPPluginsSuite) == kSPPluginsSuiteCount * sizeof(SPSuiteFn));
#endif
