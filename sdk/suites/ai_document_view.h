// "AI Document View Suite": views of the document: bounds, zoom and coordinates.
// Versions 14, 15 and 16 insert one function at position 3 and one at position 6: version-13
// position p is their p + 1 for p 3 and 4 and their p + 2 from 5 on.
#pragma once
#include "sdk/ai_geometry.h"
#include "sdk/ai_messages.h"
#include "sdk/ai_view_geometry.h"
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIDocumentViewSuite "AI Document View Suite"
enum {
  kAIDocumentViewSuiteVersion13 = 13,
  kAIDocumentViewSuiteVersion14 = 14,
  kAIDocumentViewSuiteVersion15 = 15,
  kAIDocumentViewSuiteVersion16 = 16,
  kAIDocumentViewSuiteCount13 = 45,  // positions of version 13
  kAIDocumentViewSuiteCount14 = 47,  // positions of versions 14, 15, 16
};

// Argument forms. Bounds are the visible area in artwork coordinates (y up: top >= bottom).
typedef ASErr (*AIDocumentViewGetBoundsFn)(AIDocumentViewHandle view, AIRealRect* bounds);
typedef ASErr (*AIDocumentViewGetZoomFn)(AIDocumentViewHandle view, double* zoom);
typedef ASErr (*AIDocumentViewArtworkToViewFn)(AIDocumentViewHandle view, const AIRealPoint* artwork,
                                               AIPoint* viewPoint);
typedef ASErr (*AIDocumentViewGetNthFn)(int32_t index, AIDocumentViewHandle* view);

// The version-13 layout.
typedef struct AIDocumentViewSuite {
  AIDocumentViewGetBoundsFn GetDocumentViewBounds;  // 0: view bounds
  SPSuiteFn reserved1_2[2];
  AIDocumentViewGetZoomFn GetDocumentViewZoom;  // 3: zoom
  SPSuiteFn reserved4;
  AIDocumentViewArtworkToViewFn ArtworkPointToViewPoint;  // 5: artwork point to view point
  SPSuiteFn reserved6_7[2];
  AIDocumentViewGetNthFn GetNthDocumentView;  // 8: view by index
  SPSuiteFn reserved9_44[36];
} AIDocumentViewSuite;

// Positions: ...13 on version 13, ...14 on versions 14 to 16.
enum {
  kAIDocumentViewGetBoundsPosition = 0,
  kAIDocumentViewGetZoomPosition13 = 3,
  kAIDocumentViewGetZoomPosition14 = 4,
  kAIDocumentViewArtworkToViewPosition13 = 5,
  kAIDocumentViewArtworkToViewPosition14 = 7,
  kAIDocumentViewGetNthPosition13 = 8,
  kAIDocumentViewGetNthPosition14 = 10,
};

#ifdef __cplusplus
}
static_assert(sizeof(AIDocumentViewSuite) == kAIDocumentViewSuiteCount13 * sizeof(SPSuiteFn));
#endif
