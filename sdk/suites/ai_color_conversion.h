// "AI Color Conversion Suite": converts colour components between colour spaces under the
// document's colour settings (the host's colour management): through one CMYK print profile,
// into Lab absolute colorimetric, into a device space (gray, RGB, CMYK) relative colorimetric
// with black point compensation. Gray is the black ink alone: gray g prints as CMYK
// (0, 0, 0, 1 - g), and a colour becomes the gray whose black-only ink has its lightness. A space
// the host does not convert, a null argument or unusable components answer 'PARM'.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIColorConversionSuite "AI Color Conversion Suite"
enum {
  kAIColorConversionSuiteVersion = 10,
  kAIColorConversionSuiteCount10 = 2,
};

// Colour-space codes of sample components (each component 0 to 1, Lab as L 0-100, a and b).
enum {
  kAIMonoColorSpace = 1,  // one component: 0 black, 1 white
  kAIRGBColorSpace = 2,
  kAICMYKColorSpace = 4,
  kAILabColorSpace = 7,
};

typedef float AISampleComponent;

typedef struct AIColorConvertOptions {
  int32_t purpose;  // 0 the document's default conversion
} AIColorConvertOptions;

// The version-10 layout (every position fixed by sdk/).
typedef struct AIColorConversionSuite {
  // 0: four components in, four out (unused ones 0); `inGamut` may be null.
  ASErr (*ConvertSampleColor)(int32_t srcSpace, const AISampleComponent* src, int32_t dstSpace,
                              AISampleComponent* dst, const AIColorConvertOptions* options, ASBoolean* inGamut);
  SPSuiteFn reserved1;
} AIColorConversionSuite;

#ifdef __cplusplus
}
static_assert(sizeof(AIColorConversionSuite) == kAIColorConversionSuiteCount10 * sizeof(SPSuiteFn));
#endif
