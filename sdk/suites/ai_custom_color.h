// "AI Custom Color Suite": the document's named colours (spot inks and global process colours).
// A handle of a custom colour the document lacks answers 'PARM'. Names go out through a host
// string the caller made.
#pragma once
#include "sdk/ai_art_types.h"
#include "sdk/sp_basic.h"
#include "sdk/suites/ai_color_conversion.h"
#include "sdk/suites/ai_unicode_string.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAICustomColorSuite "AI Custom Color Suite"
enum {
  kAICustomColorSuiteVersion = 8,
  kAICustomColorSuiteCount8 = 12,
};

enum { kCustomFourColor = 0, kCustomThreeColor = 1, kCustomLabColor = 2 };
enum { kCustomSpotColor = 0x1, kCustomRegistrationColor = 0x2 };

typedef struct AICustomColor {
  int32_t kind;      // kCustomFourColor, kCustomThreeColor or kCustomLabColor
  double values[4];  // c m y k, r g b (0 to 1), or L (0 to 100) a b (-128 to 127); unused values 0
  int16_t flag;      // kCustomSpotColor, kCustomRegistrationColor
} AICustomColor;

// The version-8 layout (every position fixed by sdk/).
typedef struct AICustomColorSuite {
  ASErr (*NewCustomColor)(const AICustomColor* color, AIUnicodeStringHandle name, AICustomColorHandle* custom);  // 0: names are unique
  ASErr (*DeleteCustomColor)(AICustomColorHandle custom);                         // 1: 'PARM' while art uses it
  ASErr (*GetCustomColor)(AICustomColorHandle custom, AICustomColor* color);      // 2: the definition
  ASErr (*SetCustomColor)(AICustomColorHandle custom, const AICustomColor* color);  // 3
  ASErr (*GetCustomColorName)(AICustomColorHandle custom, AIUnicodeStringHandle name);  // 4
  ASErr (*SetCustomColorName)(AICustomColorHandle custom, AIUnicodeStringHandle name);  // 5
  ASErr (*CountCustomColors)(int32_t* count);                                     // 6
  ASErr (*GetNthCustomColor)(int32_t n, AICustomColorHandle* custom);             // 7: in the order added
  ASErr (*GetCustomColorByName)(AIUnicodeStringHandle name, AICustomColorHandle* custom);  // 8: 'NAM?' if none
  // 9: the colour as it appears at `tint` (0 full strength): its own kind's values scaled toward
  // paper, in `space` (kCustomFourColor or kCustomThreeColor; a Lab definition as its screen
  // colour) and `values`.
  ASErr (*GetCustomColorAppearance)(AICustomColorHandle custom, double tint, int32_t* space, double values[4]);
  ASBoolean (*IsSpotColor)(AICustomColorHandle custom);                           // 10
  // 11: the colour at `tint` as the colour management takes it in: `space` is a code of the
  // colour conversion suite (kAICMYKColorSpace, kAIRGBColorSpace or kAILabColorSpace) and
  // `values` its components (Lab fades toward paper white 100, 0, 0).
  ASErr (*GetCustomColorSampleAppearance)(AICustomColorHandle custom, double tint, int32_t* space,
                                          AISampleComponent values[4]);
} AICustomColorSuite;

#ifdef __cplusplus
}
static_assert(sizeof(AICustomColorSuite) == kAICustomColorSuiteCount8 * sizeof(SPSuiteFn));
#endif
