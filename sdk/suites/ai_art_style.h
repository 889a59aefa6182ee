// "AI Art Style Suite": art styles (appearances).
// Every art has a style handle that stands for its whole appearance: its path style, opacity and
// blend, and its live effects with their parameters (see ai_art_style_parser.h); equal
// appearances share one handle. A style is simple unless the art has live effects, an opacity
// mask or is not normal and opaque (then it is complex).
#pragma once
#include "sdk/ai_art_types.h"
#include "sdk/sp_basic.h"
#include "sdk/suites/ai_unicode_string.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIArtStyleSuite "AI Art Style Suite"
enum {
  kAIArtStyleSuiteVersion = 8,
  kAIArtStyleSuiteCount8 = 40,
};

// Style kinds.
enum { kAINoStyle = 0, kAISimpleStyle = 1, kAIComplexStyle = 2 };

// Feature bits of GetArtStyleFeatures.
enum {
  kArtStyleHasFill = 0x1,
  kArtStyleHasStroke = 0x2,
  kArtStyleHasOpacity = 0x4,   // opacity below 1
  kArtStyleHasBlend = 0x40,    // a blending mode other than normal
  kArtStyleHasMask = 0x80,     // an opacity mask
  kArtStyleHasEffects = 0x10000,
};

// The version-8 layout (every position fixed by sdk/).
typedef struct AIArtStyleSuite {
  ASErr (*GetArtStyleKind)(AIArtStyleHandle style, int32_t* kind);        // 0: kAISimpleStyle or kAIComplexStyle
  ASErr (*GetArtStyle)(AIArtHandle art, AIArtStyleHandle* style);         // 1
  // 2: the features under `request` (-1 for all).
  ASErr (*GetArtStyleFeatures)(AIArtStyleHandle style, int32_t request, int32_t* features);
  ASBoolean (*IsStyleSimple)(AIArtStyleHandle style);                     // 3
  ASErr (*HasFillOrStroke)(AIArtStyleHandle style, ASBoolean* fill, ASBoolean* stroke);  // 4
  ASBoolean (*ArtHasEffects)(AIArtHandle art);                            // 5: any live effect
  ASErr (*GetArtStyleName)(AIArtStyleHandle style, AIUnicodeStringHandle name);  // 6: "" (unnamed)
  // 7: gives the art the live effects, opacity and blend the style stands for; the art's own
  // paint stays.
  ASErr (*SetArtStyle)(AIArtHandle art, AIArtStyleHandle style);
  SPSuiteFn reserved8_32[25];
  // 33: whether the style has any of the feature bits under `mask` (kArtStyleHasFill,
  // kArtStyleHasStroke, kArtStyleHasEffects: 0x10003 asks for paint or live effects); false for
  // a style that is not the host's.
  ASBoolean (*StyleHasAttributes)(AIArtStyleHandle style, int32_t mask);
  SPSuiteFn reserved34_39[6];
} AIArtStyleSuite;

#ifdef __cplusplus
}
static_assert(sizeof(AIArtStyleSuite) == kAIArtStyleSuiteCount8 * sizeof(SPSuiteFn));
#endif
