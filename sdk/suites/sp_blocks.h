// "SP Blocks Suite": host memory blocks, used by the host string wrapper.
#pragma once
#include <stddef.h>
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kSPBlocksSuite "SP Blocks Suite"
#define kSPBlocksSuiteVersion 2

typedef struct SPBlocksSuite {
  ASErr (*AllocateBlock)(size_t size, const char* debugName, void** block);  // 0
  ASErr (*FreeBlock)(void* block);                                           // 1
  ASErr (*ReallocateBlock)(void* block, size_t newSize, const char* debugName, void** newBlock);  // 2
} SPBlocksSuite;

#ifdef __cplusplus
}
#endif
