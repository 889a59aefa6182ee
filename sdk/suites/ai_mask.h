// "AI Mask Suite": opacity masks.
// A mask belongs to one art; its art is a group of its own (outside every layer) that may hold
// any art, itself masked again. A mask reference stays valid while its art keeps the mask;
// afterwards it answers 'PARM' (functions answering a flag answer 0). Flags are as the host
// keeps them: linked (the mask moves with its art) on, disabled off, inverted off, clipping on
// for a new mask.
#pragma once
#include "sdk/ai_art_types.h"
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIMaskSuite "AI Mask Suite"
enum {
  kAIMaskSuiteVersion = 5,
  kAIMaskSuiteCount5 = 18,
};

// The version-5 layout (every position fixed by sdk/).
typedef struct AIMaskSuite {
  ASErr (*DeleteMask)(AIArtHandle object);                   // 0: the mask and its art
  ASErr (*CreateMask)(AIArtHandle object);                   // 1: an empty mask group ('PARM' if it has one)
  ASErr (*GetMask)(AIArtHandle object, AIMaskRef* mask);     // 2: null when the art has no mask
  ASErr (*GetArt)(AIMaskRef mask, AIArtHandle* art);         // 3: the mask's group
  ASBoolean (*IsEditingArt)(AIMaskRef mask);                 // 4
  ASErr (*SetEditingArt)(AIMaskRef mask, ASBoolean editing);  // 5: one mask is edited at a time
  ASBoolean (*GetLinked)(AIMaskRef mask);                    // 6
  ASErr (*SetLinked)(AIMaskRef mask, ASBoolean linked);      // 7
  ASBoolean (*GetDisabled)(AIMaskRef mask);                  // 8
  ASErr (*SetDisabled)(AIMaskRef mask, ASBoolean disabled);  // 9
  ASBoolean (*GetInverted)(AIMaskRef mask);                  // 10
  ASErr (*SetInverted)(AIMaskRef mask, ASBoolean inverted);  // 11
  ASBoolean (*GetClipping)(AIMaskRef mask);                  // 12
  ASErr (*SetClipping)(AIMaskRef mask, ASBoolean clipping);  // 13
  // 14: destination gets a deep copy of source's mask with its flags (replacing its own); a
  // source without a mask removes the destination's.
  ASErr (*Copy)(AIArtHandle source, AIArtHandle destination);
  ASErr (*GetMaskedArt)(AIMaskRef mask, AIArtHandle* object);  // 15: the art the mask belongs to
  ASErr (*IsMaskArt)(AIArtHandle art, ASBoolean* isMask);      // 16: a mask's group, or inside one
  SPSuiteFn reserved17;
} AIMaskSuite;

#ifdef __cplusplus
}
static_assert(sizeof(AIMaskSuite) == kAIMaskSuiteCount5 * sizeof(SPSuiteFn));
#endif
