// "AI Font Suite": the host's installed fonts, keyed by opaque font keys and named by PostScript
// name, the name the text engine gives them. The layout is ours.
#pragma once
#include <stdint.h>

#include "sdk/sp_basic.h"
#include "sdk/suites/ate_types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIFontSuite "AI Font Suite"
enum {
  kAIFontSuiteVersion = 6,
  kAIFontSuiteCount = 6,
};

typedef struct AIFontOpaque* AIFontKey;

// Finds a font by name; `byPostScriptName` 1 names it by PostScript name, the two reserved
// options are 0. A name the machine lacks answers the key of the host's fallback font, marked
// as a substitute.
typedef ASErr (*AIFindFontFn)(const char* name, int32_t byPostScriptName, int32_t reserved1, int32_t reserved2,
                              AIFontKey* font);
typedef ASErr (*AICountFontsFn)(int32_t* count);
typedef ASErr (*AIIndexFontListFn)(int32_t index, AIFontKey* font);
// The key's PostScript name, NUL-terminated and cut to `capacity` - 1 bytes.
typedef ASErr (*AIGetFontNameFn)(AIFontKey font, char* name, int32_t capacity);
typedef ASErr (*AIIsSubstituteFontFn)(AIFontKey font, ASBoolean* substitute);
// The text engine's font of a key, a counted reference the caller releases.
typedef ASErr (*AIFontKeyToATEFontFn)(AIFontKey font, ATEFontRef* ateFont);

typedef struct AIFontSuite {
  AIFindFontFn FindFont;                 // 0
  AICountFontsFn CountFonts;             // 1
  AIIndexFontListFn IndexFontList;       // 2
  AIGetFontNameFn GetFontName;           // 3
  AIIsSubstituteFontFn IsSubstituteFont; // 4
  AIFontKeyToATEFontFn FontKeyToATEFont; // 5
} AIFontSuite;

#ifdef __cplusplus
}
static_assert(sizeof(AIFontSuite) == kAIFontSuiteCount * sizeof(SPSuiteFn));
#endif
