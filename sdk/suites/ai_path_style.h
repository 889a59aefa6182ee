// "AI Path Style Suite": fill and stroke styles of paths.
// Version 14 keeps the version-13 layout at every position the plug-in uses.
#pragma once
#include "sdk/ai_messages.h"
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIPathStyleSuite "AI Path Style Suite"
enum {
  kAIPathStyleSuiteVersion13 = 13,
  kAIPathStyleSuiteVersion14 = 14,
  kAIPathStyleSuiteCount13 = 27,  // positions of versions 13, 14
};

// The version-13 layout.
typedef struct AIPathStyleSuite {
  SPSuiteFn reserved0;
  SPSuiteFn SetArtStyle;  // 1: set an art's style
  SPSuiteFn reserved2_5[4];
  SPSuiteFn ApplyStyleToArt;  // 6: apply a style to an art
  SPSuiteFn reserved7_16[10];
  SPSuiteFn OffsetOutline;  // 17: offset an outline
  SPSuiteFn reserved18_22[5];
  SPSuiteFn GetPathStyle;  // 23: read path style
  SPSuiteFn SetPathStyle;  // 24: write path style
  SPSuiteFn GetCurrentPathStyle;  // 25: the current path style
  SPSuiteFn reserved26;
} AIPathStyleSuite;

// Fill and stroke records; their members come with the code that reads them.
typedef struct AIPathStyle AIPathStyle;
typedef struct AIPathStyleMap AIPathStyleMap;

typedef ASErr (*AIPathStyleGetPathStyleFn)(AIArtHandle art, AIPathStyle* style, ASBoolean* first, ASBoolean* second);
typedef ASErr (*AIPathStyleSetPathStyleFn)(AIArtHandle art, const AIPathStyle* style, int32_t first, int32_t second);
typedef ASErr (*AIPathStyleGetCurrentFn)(AIPathStyle* style, AIPathStyleMap* map, ASBoolean* first, ASBoolean* second);

#ifdef __cplusplus
}
static_assert(sizeof(AIPathStyleSuite) == kAIPathStyleSuiteCount13 * sizeof(SPSuiteFn));
#endif
