// "AI Context Suite": the host's application context around plug-in work.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIContextSuite "AI Context Suite"
enum { kAIContextSuiteVersion8 = 8, kAIContextSuiteVersion9 = 9, kAIContextSuiteVersion10 = 10 };

typedef struct AIAppContextOpaque* AIAppContextHandle;

typedef struct AIContextSuite {
  ASErr (*GetPlatformAppWindow)(void** window);                              // 0
  ASErr (*PushAppContext)(SPPluginRef plugin, AIAppContextHandle* context);  // 1
  ASErr (*PopAppContext)(AIAppContextHandle context);                        // 2
  ASErr (*MacGetAppQDGlobal)(void** globals);                                // 3: unused here
} AIContextSuite;

#ifdef __cplusplus
}
#endif
