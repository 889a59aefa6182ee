// "AI Artboard Suite": the document's art boards, read through the art-board list wrapper.
// Every later version keeps the version-3 layout at all 25 positions.
#pragma once
#include "sdk/ai_geometry.h"
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIArtboardSuite "AI Artboard Suite"
enum {
  kAIArtboardSuiteVersion3 = 3,
  kAIArtboardSuiteVersion4 = 4,
  kAIArtboardSuiteVersion5 = 5,
  kAIArtboardSuiteVersion6 = 6,
  kAIArtboardSuiteVersion8 = 8,
  kAIArtboardSuiteVersion9 = 9,
  kAIArtboardSuiteVersion = 3,
  kAIArtboardSuiteCount3 = 25,  // positions of versions 3, 4, 5, 6, 8, 9
};

// A snapshot of the current document's art boards, in art-board order, and one art board's
// properties; both are the caller's to give back (ReleaseArtboardList, Dispose).
typedef struct AIArtboardListOpaque* AIArtboardListRef;
typedef struct AIArtboardPropertiesOpaque* AIArtboardPropertiesRef;

// The version-3 layout.
typedef struct AIArtboardSuite {
  ASErr (*Init)(AIArtboardPropertiesRef* properties);  // 0: empty properties
  SPSuiteFn reserved1;
  ASErr (*Dispose)(AIArtboardPropertiesRef properties);  // 2
  // 3: the art board's rectangle in the page frame (y up); 'PARM' for empty properties.
  ASErr (*GetPosition)(AIArtboardPropertiesRef properties, AIRealRect* rect);
  SPSuiteFn reserved4_5[2];
  ASErr (*GetArtboardList)(AIArtboardListRef* list);  // 6: null (and 'PARM') without a document
  ASErr (*ReleaseArtboardList)(AIArtboardListRef list);  // 7
  ASErr (*GetCount)(AIArtboardListRef list, int32_t* count);  // 8
  // 9: fills `properties` with art board `index` of the list ('PARM' outside it).
  ASErr (*GetArtboardProperties)(AIArtboardListRef list, int32_t index, AIArtboardPropertiesRef properties);
  SPSuiteFn reserved10_24[15];
} AIArtboardSuite;

#ifdef __cplusplus
}
static_assert(sizeof(AIArtboardSuite) == kAIArtboardSuiteCount3 * sizeof(SPSuiteFn));
#endif
