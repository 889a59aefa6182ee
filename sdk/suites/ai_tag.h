// "AI Tag Suite": named tags on art. A tag has a name, a type and a value; only the type
// "string" is held here, whose value is a UTF-8 text. Tags travel with their art: a duplicate
// carries copies of them.
#pragma once
#include "sdk/ai_art_types.h"
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAITagSuite "AI Tag Suite"
enum {
  kAITagSuiteVersion = 4,
  kAITagSuiteCount4 = 3,
};

// The type name of a text tag.
#define kTagString "string"

// The answer for a name the art carries no tag of: 'TGNF'.
enum { kTagNotFoundErr = 0x54474E46 };

// 0: sets (or replaces) the tag; type must be "string" and value a NUL-terminated text, else
// 'PARM'.
typedef ASErr (*AITagSetFn)(AIArtHandle art, const char* name, const char* type, const void* value);
// 1: reads the tag; for "string" `value` is a `const char**` that gets the host's text, valid
// until the tag or its art changes. 'TGNF' when the art has no tag of that name, 'PARM' for
// another type.
typedef ASErr (*AITagGetFn)(AIArtHandle art, const char* name, const char* type, void* value);
// 2: removes the tag; 'TGNF' when there is none.
typedef ASErr (*AITagRemoveFn)(AIArtHandle art, const char* name);

typedef struct AITagSuite {
  AITagSetFn SetTag;        // 0
  AITagGetFn GetTag;        // 1
  AITagRemoveFn RemoveTag;  // 2
} AITagSuite;

#ifdef __cplusplus
}
static_assert(sizeof(AITagSuite) == kAITagSuiteCount4 * sizeof(SPSuiteFn));
#endif
