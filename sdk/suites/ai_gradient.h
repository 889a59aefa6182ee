// "AI Gradient Suite": gradients and their stops.
// Version 11 keeps the version-9 layout at every position the plug-in uses.
#pragma once
#include "sdk/sp_basic.h"
#include "sdk/suites/ai_unicode_string.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AIGradientOpaque* AIGradientHandle;

#define kAIGradientSuite "AI Gradient Suite"
enum {
  kAIGradientSuiteVersion9 = 9,
  kAIGradientSuiteVersion11 = 11,
  kAIGradientSuiteCount9 = 20,  // positions of versions 9, 11
};

// The version-9 layout.
typedef struct AIGradientSuite {
  SPSuiteFn reserved0_3[4];
  ASErr (*GetGradientByName)(AIUnicodeStringHandle name, AIGradientHandle* gradient);  // 4: look up a gradient by name
  SPSuiteFn reserved5_8[4];
  SPSuiteFn GetGradientStop;  // 9: gradient stops
  SPSuiteFn SetGradientStop;  // 10: gradient stops
  SPSuiteFn reserved11_19[9];
} AIGradientSuite;

#ifdef __cplusplus
}
static_assert(sizeof(AIGradientSuite) == kAIGradientSuiteCount9 * sizeof(SPSuiteFn));
#endif
