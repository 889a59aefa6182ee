// "AI Isolation Mode": isolation mode (the name has no trailing " Suite").
// One group or layer's group at a time is isolated: only its contents can be edited.
// Version 6 keeps the version-5 layout and adds position 5.
#pragma once
#include "sdk/ai_art_types.h"
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIIsolationModeSuite "AI Isolation Mode"
enum {
  kAIIsolationModeSuiteVersion5 = 5,
  kAIIsolationModeSuiteVersion6 = 6,
  kAIIsolationModeSuiteCount5 = 5,
  kAIIsolationModeSuiteCount6 = 6,
};

// The version-5 layout (every position fixed by sdk/, but 3).
typedef struct AIIsolationModeSuite {
  // 0: 'PARM' for art that is not a group, or while another art is isolated.
  ASErr (*EnterIsolationMode)(AIArtHandle art, ASBoolean invisibleOthers);
  ASErr (*ExitIsolationMode)(void);                              // 1: harmless when not isolated
  ASErr (*GetIsolatedArt)(AIArtHandle* art);                     // 2: null when not isolated
  ASBoolean (*IsInIsolationMode)(void);                          // 3
  ASBoolean (*IsIsolatedLayer)(AIArtHandle art);                 // 4: the art given is the isolated art
} AIIsolationModeSuite;

// Version 6 adds at 5: whether art lies inside the isolated art (false when not isolated).
typedef ASBoolean (*AIIsolationInsideFn)(AIArtHandle art);

#ifdef __cplusplus
}
static_assert(sizeof(AIIsolationModeSuite) == kAIIsolationModeSuiteCount5 * sizeof(SPSuiteFn));
#endif
