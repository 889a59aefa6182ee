// "AI Notifier Suite": host notifications.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAINotifierSuite "AI Notifier Suite"
enum {
  kAINotifierSuiteVersion = 4,
};

#ifdef __cplusplus
}
#endif
