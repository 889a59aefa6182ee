// "AI Art Suite": creating, walking and reading art objects.
// Versions 20 and 21 keep the version-19 layout at every position the plug-in uses.
//
// Handles: an art handle stays valid until its art is disposed of (or its document closes); a
// disposed art's handle is refused with 'PARM' and ValidArt answers false for it. Out arguments
// are left alone on failure. Texts go out through a host string the caller made (the host assigns
// into it). Bounds of art with no geometry (an empty group or path) are the finite inverted
// rectangle (left +10,000,000, top -10,000,000, right -10,000,000, bottom +10,000,000) with code 0.
#pragma once
#include "sdk/ai_art_types.h"
#include "sdk/sp_basic.h"
#include "sdk/suites/ai_unicode_string.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIArtSuite "AI Art Suite"
enum {
  kAIArtSuiteVersion19 = 19,
  kAIArtSuiteVersion20 = 20,
  kAIArtSuiteVersion21 = 21,
  kAIArtSuiteVersion = 19,
  kAIArtSuiteCount19 = 75,  // positions of versions 19, 20, 21
};

// Bounds flags of GetArtBoundsWithOptions (17): with none, the painted extent (stroke included).
enum {
  kNoStrokeBounds = 0x2,     // the geometry alone
  kNoHiddenBounds = 0x10,    // leave out hidden art
  kNoGuideBounds = 0x40,     // leave out guides
  kVisibleBounds = 0x50,     // 80: what shows (stroke in, hidden art and guides out)
  kVisibleNoStrokeBounds = 0x52,  // 82: what shows, without the stroke
};

// GetArtOrder (20) answers.
enum {
  kUnknownOrder = 0,
  kFirstBeforeSecond = 1,  // the first lies in front of (above) the second
  kSecondBeforeFirst = 2,
  kFirstInsideSecond = 3,
  kSecondInsideFirst = 4,
};

typedef ASErr (*AIArtNewFn)(int16_t type, int16_t paintOrder, AIArtHandle prep, AIArtHandle* newArt);
typedef ASErr (*AIArtDisposeFn)(AIArtHandle art);
typedef ASErr (*AIArtReorderFn)(AIArtHandle art, int16_t paintOrder, AIArtHandle prep);
typedef ASErr (*AIArtDuplicateFn)(AIArtHandle art, int16_t paintOrder, AIArtHandle prep, AIArtHandle* newArt);
typedef ASErr (*AIArtFirstOfLayerFn)(AILayerHandle layer, AIArtHandle* group);
typedef ASErr (*AIArtLayerOfFn)(AIArtHandle art, AILayerHandle* layer);
typedef ASErr (*AIArtTypeFn)(AIArtHandle art, int16_t* type);
typedef ASErr (*AIArtGetUserAttrFn)(AIArtHandle art, int32_t mask, int32_t* attributes);
typedef ASErr (*AIArtSetUserAttrFn)(AIArtHandle art, int32_t mask, int32_t attributes);
typedef ASErr (*AIArtRelativeFn)(AIArtHandle art, AIArtHandle* relative);
typedef ASErr (*AIArtBoundsFn)(AIArtHandle art, AIRealRect* bounds);
typedef ASErr (*AIArtUpdateFn)(AIArtHandle art);
// The matrix (null for none) is applied to the geometry in the internal frame before measuring.
typedef ASErr (*AIArtTransformBoundsFn)(AIArtHandle art, const AIRealMatrix* matrix, int32_t flags,
                                        AIRealRect* bounds);
typedef ASBoolean (*AIArtValidFn)(AIArtHandle art, ASBoolean searchAllLayerLists);
typedef ASErr (*AIArtOrderFn)(AIArtHandle first, AIArtHandle second, int16_t* order);
typedef ASErr (*AIArtKeyFn)(AIArtHandle* art);
typedef ASErr (*AIArtSetKeyFn)(AIArtHandle art);
typedef ASErr (*AIArtDictionaryFn)(AIArtHandle art, AIDictionaryRef* dictionary);
typedef ASBoolean (*AIArtHasFn)(AIArtHandle art);
typedef ASErr (*AIArtSetTextFn)(AIArtHandle art, AIUnicodeStringHandle text);
typedef ASErr (*AIArtGetNameFn)(AIArtHandle art, AIUnicodeStringHandle name, ASBoolean* isDefault);
typedef ASErr (*AIArtTestFn)(AIArtHandle art, ASBoolean* yes);
typedef ASErr (*AIArtGetTextFn)(AIArtHandle art, AIUnicodeStringHandle text);
// Copies the `which` attributes (kTransfer*) of `source` onto `destination`.
typedef ASErr (*AIArtTransferFn)(AIArtHandle source, AIArtHandle destination, uint32_t which);
// A number that changes whenever the art or anything inside it changes; `options` is not read.
typedef ASErr (*AIArtTimeStampFn)(AIArtHandle art, int32_t options, uint64_t* stamp);

// The version-19 layout.
typedef struct AIArtSuite {
  AIArtNewFn NewArt;  // 0
  AIArtDisposeFn DisposeArt;  // 1
  AIArtReorderFn ReorderArt;  // 2
  AIArtDuplicateFn DuplicateArt;  // 3
  AIArtFirstOfLayerFn GetFirstArtOfLayer;  // 4: the layer's own group
  AIArtLayerOfFn GetLayerOfArt;  // 5
  AIArtTypeFn GetArtType;  // 6
  AIArtGetUserAttrFn GetArtUserAttr;  // 7
  AIArtSetUserAttrFn SetArtUserAttr;  // 8
  AIArtRelativeFn GetArtParent;  // 9: null for a layer's own group and a plugin art's edit and result groups
  AIArtRelativeFn GetArtFirstChild;  // 10: the frontmost child
  AIArtRelativeFn GetArtSibling;  // 11: the next one behind
  AIArtRelativeFn Function12;  // 12: the prior sibling (the next one in front)
  AIArtBoundsFn GetArtBounds;  // 13: the painted extent, as flags 0
  AIArtUpdateFn UpdateArtBounds;  // 14: bounds are always current: checks the art
  SPSuiteFn reserved15_16[2];
  AIArtTransformBoundsFn GetArtBoundsWithOptions;  // 17
  SPSuiteFn reserved18;
  AIArtValidFn ValidArt;  // 19
  AIArtOrderFn GetArtOrder;  // 20
  SPSuiteFn reserved21_29[9];
  AIArtKeyFn GetKeyArt;  // 30: null when there is no key object
  AIArtSetKeyFn SetKeyArt;  // 31: null clears it; the art must be selected
  AIArtDictionaryFn GetDictionary;  // 32: made when the art has none; release it
  AIArtHasFn HasDictionary;  // 33: a dictionary with at least one entry
  SPSuiteFn reserved34;
  AIArtSetTextFn SetArtName;  // 35: an empty name brings the default back
  AIArtGetNameFn GetArtName;  // 36: a default name when none was set
  AIArtTestFn IsContainerType;  // 37: whether the art is a layer's own group
  AIArtHasFn IsArtClipping;  // 38: whether the art is a clipping path
  SPSuiteFn reserved39_40[2];
  AIArtHasFn IsClippingObject;  // 41: whether the art is a clipping object (clips its group)
  AIArtTransferFn TransferAttributes;  // 42
  SPSuiteFn reserved43_49[7];
  AIArtSetTextFn SetNote;  // 50
  AIArtGetTextFn GetNote;  // 51: "" when none
  AIArtHasFn Function52;  // 52: whether the art has a note
  SPSuiteFn reserved53_69[17];
  AIArtTimeStampFn GetContentTimeStamp;  // 70
  SPSuiteFn reserved71_74[4];
} AIArtSuite;

enum {
  kTransferName = 0x1,
  kTransferDictionary = 0x2,
  kTransferOpacity = 0x4,  // opacity and blend mode
  kTransferMask = 0x8,     // a copy of the opacity mask
  kTransferNote = 0x10,
  kTransferAll = 0x1F,
};

#ifdef __cplusplus
}
static_assert(sizeof(AIArtSuite) == kAIArtSuiteCount19 * sizeof(SPSuiteFn));
#endif
