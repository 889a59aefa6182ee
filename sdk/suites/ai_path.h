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

// Segment selection states.
enum {
  kSegmentNotSelected = 0,
  kSegmentPointSelected = 1,
  kSegmentInSelected = 2,
  kSegmentOutSelected = 3,
  kSegmentInAndOutSelected = 4,
};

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
typedef ASErr (*AIPathSetSegmentCountRangeFn)(AIArtHandle path, uint16_t first, uint16_t count);
typedef ASErr (*AIPathReverseFn)(AIArtHandle path);
typedef ASErr (*AIPathMeasureFn)(AIArtHandle path, double* value);

// The version-12 layout. Functions take a path
// (other art answers 'PARM'); segment ranges outside the path answer 'PARM'.
typedef struct AIPathSuite {
  AIPathGetSegmentCountFn GetPathSegmentCount;  // 0
  AIPathSetSegmentCountFn SetPathSegmentCount;  // 1: new segments: corners at 0, 0
  AIPathGetSegmentsFn GetPathSegments;  // 2
  AIPathSetSegmentsFn SetPathSegments;  // 3: selection states kept
  AIPathSetSegmentsFn InsertPathSegments;  // 4: inserted after `first` (0: at the start)
  AIPathSetSegmentCountRangeFn DeletePathSegments;  // 5
  AIPathGetFlagFn GetPathClosed;  // 6
  AIPathSetClosedFn SetPathClosed;  // 7
  AIPathGetFlagFn GetPathGuide;  // 8
  AIPathSetClosedFn SetPathGuide;  // 9: a guide is never painted
  AIPathGetSegmentSelectedFn GetPathSegmentSelected;  // 10
  AIPathSetSegmentSelectedFn SetPathSegmentSelected;  // 11: the path is selected while all are
  AIPathReverseFn ReversePathSegments;  // 12
  AIPathMeasureFn GetPathLength;  // 13: exact to 1e-9 of the length
  AIPathMeasureFn GetPathArea;  // 14: closed as if it were; positive anticlockwise, y up
  SPSuiteFn reserved15_28[14];
} AIPathSuite;

enum {
  kAIPathSetSegmentSelectedPosition12 = 11,
  kAIPathSetSegmentSelectedPosition13 = 12,
  kAIPathAreaPosition12 = 14,
  kAIPathAreaPosition13 = 16,
};

#ifdef __cplusplus
}
static_assert(sizeof(AIPathSuite) == kAIPathSuiteCount12 * sizeof(SPSuiteFn));
#endif
