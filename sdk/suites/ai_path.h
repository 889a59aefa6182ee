// "AI Path Suite": path segments and path flags.
// Version 13 inserts one function at position 11 and one at position 14: version-12 position p
// is its p + 1 for p 11 and 12 and its p + 2 from 13 on.
#pragma once
#include "sdk/ai_geometry.h"
#include "sdk/ai_messages.h"
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIPathSuite "AI Path Suite"
enum {
  kAIPathSuiteVersion12 = 12,
  kAIPathSuiteVersion13 = 13,
  kAIPathSuiteCount12 = 29,  // positions of version 12
  kAIPathSuiteCount13 = 31,  // positions of version 13
};

// The version-12 layout.
typedef struct AIPathSuite {
  SPSuiteFn GetPathSegmentCount;  // 0: segment count
  SPSuiteFn SetPathSegmentCount;  // 1: set segment count
  SPSuiteFn GetPathSegments;  // 2: read segments
  SPSuiteFn SetPathSegments;  // 3: write segments
  SPSuiteFn reserved4_5[2];
  SPSuiteFn GetPathClosed;  // 6: closed flag
  SPSuiteFn SetPathClosed;  // 7: set closed flag
  SPSuiteFn GetPathGuide;  // 8: guide flag
  SPSuiteFn SetPathGuide;  // 9: set guide flag
  SPSuiteFn GetPathSegmentSelected;  // 10: segment selection
  SPSuiteFn SetPathSegmentSelected;  // 11: set segment selection
  SPSuiteFn reserved12_13[2];
  SPSuiteFn GetPathArea;  // 14: path area
  SPSuiteFn reserved15_28[14];
} AIPathSuite;

// Argument forms. Counts and indices are 16-bit; a segment's selection state is a number.
typedef ASErr (*AIPathGetSegmentCountFn)(AIArtHandle path, uint16_t* count);
typedef ASErr (*AIPathSetSegmentCountFn)(AIArtHandle path, uint16_t count);
typedef ASErr (*AIPathGetSegmentsFn)(AIArtHandle path, uint16_t first, uint16_t count, AIPathSegment* segments);
typedef ASErr (*AIPathSetSegmentsFn)(AIArtHandle path, uint16_t first, uint16_t count,
                                     const AIPathSegment* segments);
typedef ASErr (*AIPathGetFlagFn)(AIArtHandle path, ASBoolean* flag);
typedef ASErr (*AIPathSetClosedFn)(AIArtHandle path, ASBoolean closed);
typedef ASErr (*AIPathGetSegmentSelectedFn)(AIArtHandle path, uint16_t index, uint16_t* selection);
typedef ASErr (*AIPathSetSegmentSelectedFn)(AIArtHandle path, uint16_t index, uint16_t selection);

enum {
  kAIPathSetSegmentSelectedPosition12 = 11,
  kAIPathSetSegmentSelectedPosition13 = 12,
};

#ifdef __cplusplus
}
static_assert(sizeof(AIPathSuite) == kAIPathSuiteCount12 * sizeof(SPSuiteFn));
#endif
