// "AI Expand Suite": art replaced by the plain art it shows.
#pragma once
#include "sdk/ai_messages.h"
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIExpandSuite "AI Expand Suite"
enum {
  kAIExpandSuiteVersion = 4,
  kAIExpandSuiteCount = 4,
};

// What Expand expands. Plugin art is replaced by its result group.
enum {
  kExpandPluginArt = 0x1,
  kExpandText = 0x2,
  kExpandStroke = 0x4,
};

typedef struct AIExpandSuite {
  // 0: `art` (and everything inside it) with the flagged parts expanded in its place; the old
  // handle is then gone. `steps` is kept as given.
  ASErr (*Expand)(AIArtHandle art, int32_t flags, int32_t steps);
  SPSuiteFn reserved1_3[3];
} AIExpandSuite;

#ifdef __cplusplus
}
static_assert(sizeof(AIExpandSuite) == kAIExpandSuiteCount * sizeof(SPSuiteFn));
#endif
