// "AI MdMemory Suite": host memory handles.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIMdMemorySuite "AI MdMemory Suite"
enum {
  kAIMdMemorySuiteVersion = 3,
};

#ifdef __cplusplus
}
#endif
