// The host's geometry records: rectangles, affine matrices and path anchors.
#pragma once
#include "sdk/ai_messages.h"  // AIRealPoint
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

// An art rectangle. y points up, so a normalised rectangle has top >= bottom.
typedef struct AIRealRect {
  double left;
  double top;
  double right;
  double bottom;
} AIRealRect;

// An affine matrix: (x, y) maps to (a*x + c*y + tx, b*x + d*y + ty).
typedef struct AIRealMatrix {
  double a;
  double b;
  double c;
  double d;
  double tx;
  double ty;
} AIRealMatrix;

// One anchor of a path with its incoming and outgoing direction handles. A handle equal to the
// anchor means the anchor has no handle on that side.
typedef struct AIPathSegment {
  AIRealPoint p;
  AIRealPoint in;
  AIRealPoint out;
  ASBoolean corner;
} AIPathSegment;

#ifdef __cplusplus
}
#endif
