// "AI Dictionary Suite": per-art dictionaries of keyed entries.
// Version 9 keeps the version-8 layout; version 10 inserts one function at position 2: version-8
// position p is its p + 1 from 2 on.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIDictionarySuite "AI Dictionary Suite"
enum {
  kAIDictionarySuiteVersion8 = 8,
  kAIDictionarySuiteVersion9 = 9,
  kAIDictionarySuiteVersion10 = 10,
  kAIDictionarySuiteCount8 = 44,  // positions of versions 8, 9
  kAIDictionarySuiteCount10 = 45,  // positions of version 10
};

// The version-8 layout.
typedef struct AIDictionarySuite {
  SPSuiteFn reserved0_1[2];
  SPSuiteFn ReleaseDictionary;  // 2: release a dictionary reference
  SPSuiteFn reserved3;
  SPSuiteFn Function4;  // 4: adapted; its role comes with the code that calls it
  SPSuiteFn reserved5_6[2];
  SPSuiteFn KeyFromName;  // 7: key from a name
  SPSuiteFn reserved8;
  SPSuiteFn IsKnown;  // 9: whether a key is present
  SPSuiteFn DeleteEntry;  // 10: delete an entry
  SPSuiteFn reserved11_32[22];
  SPSuiteFn GetStringEntry;  // 33: read a string entry
  SPSuiteFn SetStringEntry;  // 34: write a string entry
  SPSuiteFn reserved35_43[9];
} AIDictionarySuite;

#ifdef __cplusplus
}
static_assert(sizeof(AIDictionarySuite) == kAIDictionarySuiteCount8 * sizeof(SPSuiteFn));
#endif
