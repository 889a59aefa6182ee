// "AI Layer Suite": document layers and sublayers.
// A sublayer's own group lies among its parent layer's art; layers and sublayers are listed front
// to back. Titles go out through a host string the caller made. A handle of a deleted layer is
// refused with 'PARM'; out arguments are left alone on failure.
#pragma once
#include "sdk/ai_art_types.h"
#include "sdk/sp_basic.h"
#include "sdk/suites/ai_unicode_string.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAILayerSuite "AI Layer Suite"
enum {
  kAILayerSuiteVersion = 13,
  kAILayerSuiteCount13 = 40,
};

// The version-13 layout (every position fixed by sdk/).
typedef struct AILayerSuite {
  ASErr (*CountLayers)(int32_t* count);                                    // 0: top-level layers
  ASErr (*GetNthLayer)(int32_t n, AILayerHandle* layer);                   // 1: top-level, from the front
  ASErr (*GetCurrentLayer)(AILayerHandle* layer);                          // 2
  ASErr (*SetCurrentLayer)(AILayerHandle layer);                           // 3
  ASErr (*GetFirstLayer)(AILayerHandle* layer);                            // 4: the frontmost top-level layer
  ASErr (*GetNextLayer)(AILayerHandle layer, AILayerHandle* next);         // 5: the next one behind, same parent
  // 6: a new layer "Layer N" placed by paintOrder relative to `prep` (null: among the top-level
  // layers; kPlaceAboveAll/BelowAll there, kPlaceInsideOnTop/Bottom a sublayer of prep).
  ASErr (*InsertLayer)(AILayerHandle prep, int16_t paintOrder, AILayerHandle* layer);
  ASErr (*DeleteLayer)(AILayerHandle layer);                               // 7: with its sublayers and art
  ASErr (*GetLayerTitle)(AILayerHandle layer, AIUnicodeStringHandle title);  // 8
  ASErr (*SetLayerTitle)(AILayerHandle layer, AIUnicodeStringHandle title);  // 9
  ASErr (*GetLayerPrintable)(AILayerHandle layer, ASBoolean* printable);   // 10
  ASErr (*SetLayerPrintable)(AILayerHandle layer, ASBoolean printable);    // 11
  ASErr (*GetLayerVisible)(AILayerHandle layer, ASBoolean* visible);       // 12: its own setting
  ASErr (*SetLayerVisible)(AILayerHandle layer, ASBoolean visible);        // 13
  ASErr (*GetPrevLayer)(AILayerHandle layer, AILayerHandle* prev);         // 14: the next one in front
  ASErr (*GetLayerFirstChild)(AILayerHandle layer, AILayerHandle* child);  // 15: the frontmost sublayer
  ASErr (*GetLayerEditable)(AILayerHandle layer, ASBoolean* editable);     // 16: not locked
  ASErr (*SetLayerEditable)(AILayerHandle layer, ASBoolean editable);      // 17
  SPSuiteFn reserved18;
  ASErr (*GetLayerByTitle)(AILayerHandle* layer, AIUnicodeStringHandle title);  // 19: the first in walk order
  ASErr (*GetNextPreorderLayer)(AILayerHandle layer, AILayerHandle* next);  // 20: layers, then sublayers first
  ASErr (*LayerHasSelectedArt)(AILayerHandle layer, ASBoolean* selected);   // 21
  SPSuiteFn reserved22_34[13];
  ASErr (*GetLayerParent)(AILayerHandle layer, AILayerHandle* parent);     // 35: null for a top-level layer
  SPSuiteFn reserved36_39[4];
} AILayerSuite;

#ifdef __cplusplus
}
static_assert(sizeof(AILayerSuite) == kAILayerSuiteCount13 * sizeof(SPSuiteFn));
#endif
