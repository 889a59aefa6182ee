// "AI Hit Test Suite": what art lies under a point. The layout is ours but for positions 1 and 4.
// A hit test answers a counted hit reference (null when nothing was tested) that the caller
// gives back with ReleaseHit; the host counts the references not yet given back.
#pragma once
#include "sdk/ai_messages.h"
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIHitTestSuite "AI Hit Test Suite"
enum {
  kAIHitTestSuiteVersion = 7,
  kAIHitTestSuiteCount = 6,
  // Request 0: any art, topmost first (a stroke within the tolerance, a filled interior, a text
  // frame's box).
  kAIHitRequestAllArt = 0,
  // Request 1: the parts of paths, topmost path first: an anchor within the tolerance, else a
  // direction handle, else the outline; the hit's point is the anchor or handle itself, or the
  // nearest point of the outline.
  kAIHitRequestPathParts = 1,
};

// The hit types of request 1.
enum {
  kAIHitAnchorType = 0,
  kAIHitInHandleType = 1,
  kAIHitOutHandleType = 2,
  kAIHitSegmentType = 3,
};

typedef struct AIHitOpaque* AIHitRef;

// What a hit reference holds: whether something was hit and the art hit (the innermost object,
// not its group).
typedef struct AIToolHitData {
  ASBoolean hit;
  AIArtHandle object;
  AIRealPoint point;
  int32_t type;
} AIToolHitData;

// `art` null tests the whole artwork.
typedef ASErr (*AIHitTestExFn)(AIArtHandle art, const AIRealPoint* point, int32_t request, double tolerance,
                               AIHitRef* hit);
typedef ASErr (*AIGetHitDataFn)(AIHitRef hit, AIToolHitData* data);
typedef ASErr (*AIReleaseHitFn)(AIHitRef hit);

typedef struct AIHitTestSuite {
  SPSuiteFn reserved0;          // 0: the hit test without a tolerance
  AIHitTestExFn HitTestEx;      // 1
  SPSuiteFn reserved2_3[2];     // 2-3
  AIGetHitDataFn GetHitData;    // 4
  AIReleaseHitFn ReleaseHit;    // 5
} AIHitTestSuite;

#ifdef __cplusplus
}
static_assert(sizeof(AIHitTestSuite) == kAIHitTestSuiteCount * sizeof(SPSuiteFn));
#endif
