// "AI Art Suite": creating, walking and reading art objects.
// Versions 20 and 21 keep the version-19 layout at every position the plug-in uses.
#pragma once
#include "sdk/sp_basic.h"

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

// The version-19 layout.
typedef struct AIArtSuite {
  SPSuiteFn NewArt;  // 0: create art
  SPSuiteFn DisposeArt;  // 1: delete art
  SPSuiteFn ReorderArt;  // 2: move art relative to another
  SPSuiteFn DuplicateArt;  // 3: duplicate art
  SPSuiteFn GetFirstArtOfLayer;  // 4: top art group of a layer
  SPSuiteFn GetLayerOfArt;  // 5: layer of an art
  SPSuiteFn GetArtType;  // 6: art type
  SPSuiteFn GetArtUserAttr;  // 7: user attributes (hidden, locked, selected)
  SPSuiteFn SetArtUserAttr;  // 8: set user attributes
  SPSuiteFn GetArtParent;  // 9: parent
  SPSuiteFn GetArtFirstChild;  // 10: first child
  SPSuiteFn GetArtSibling;  // 11: next sibling
  SPSuiteFn Function12;  // 12: adapted; its role comes with the code that calls it
  SPSuiteFn GetArtBounds;  // 13: bounds
  SPSuiteFn UpdateArtBounds;  // 14: update bounds
  SPSuiteFn reserved15_16[2];
  SPSuiteFn GetArtBoundsWithOptions;  // 17: bounds with options
  SPSuiteFn reserved18;
  SPSuiteFn ValidArt;  // 19: whether an art handle is still valid
  SPSuiteFn GetArtOrder;  // 20: stacking order of two arts
  SPSuiteFn reserved21_29[9];
  SPSuiteFn GetKeyArt;  // 30: key object of the selection
  SPSuiteFn reserved31;
  SPSuiteFn GetDictionary;  // 32: dictionary of an art
  SPSuiteFn HasDictionary;  // 33: whether an art has a dictionary
  SPSuiteFn reserved34;
  SPSuiteFn SetArtName;  // 35: set name
  SPSuiteFn GetArtName;  // 36: read name
  SPSuiteFn IsContainerType;  // 37: container-type test
  SPSuiteFn reserved38_40[3];
  SPSuiteFn TestBeforeOpacityMask;  // 41: a yes/no test made before an art's opacity mask is read
  SPSuiteFn TransferAttributes;  // 42: transfer attributes to another art
  SPSuiteFn reserved43_49[7];
  SPSuiteFn SetNote;  // 50: set note
  SPSuiteFn GetNote;  // 51: read note
  SPSuiteFn Function52;  // 52: adapted; its role comes with the code that calls it
  SPSuiteFn reserved53_69[17];
  SPSuiteFn GetContentTimeStamp;  // 70: content time stamp
  SPSuiteFn reserved71_74[4];
} AIArtSuite;

#ifdef __cplusplus
}
static_assert(sizeof(AIArtSuite) == kAIArtSuiteCount19 * sizeof(SPSuiteFn));
#endif
