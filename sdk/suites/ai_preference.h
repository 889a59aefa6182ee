// "AI Preference Suite": the host's preference store, values named by a section ("prefix") and
// a key ("suffix"). Versions 6 and 7 share this layout (ours). A get leaves the value given when
// the host has no such preference; a put copies the value.
#pragma once
#include "sdk/sp_basic.h"
#include "sdk/suites/ai_unicode_string.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIPreferenceSuite "AI Preference Suite"
enum {
  kAIPreferenceSuiteVersion6 = 6,
  kAIPreferenceSuiteVersion7 = 7,
  kAIPreferenceSuiteCount = 8,
};

typedef ASErr (*AIGetRealPreferenceFn)(const char* prefix, const char* suffix, double* value);
typedef ASErr (*AIGetUnicodeStringPreferenceFn)(const char* prefix, const char* suffix, AIUnicodeStringHandle value);
typedef ASErr (*AIPutUnicodeStringPreferenceFn)(const char* prefix, const char* suffix, AIUnicodeStringHandle value);

typedef struct AIPreferenceSuite {
  SPSuiteFn reserved0_3[4];                                       // 0-3: booleans and integers
  AIGetRealPreferenceFn GetRealPreference;                        // 4
  SPSuiteFn reserved5;                                            // 5: the real put
  AIGetUnicodeStringPreferenceFn GetUnicodeStringPreference;      // 6
  AIPutUnicodeStringPreferenceFn PutUnicodeStringPreference;      // 7
} AIPreferenceSuite;

#ifdef __cplusplus
}
static_assert(sizeof(AIPreferenceSuite) == kAIPreferenceSuiteCount * sizeof(SPSuiteFn));
#endif
