// "AI Folders Suite": the host's folders.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIFoldersSuite "AI Folders Suite"
enum {
  kAIFoldersSuiteVersion = 5,
};

#ifdef __cplusplus
}
#endif
