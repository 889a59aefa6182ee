// "AI Art Style Parser Suite": taking art styles apart and putting them together.
// Version 9 keeps the version-8 layout at every position the plug-in uses.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIArtStyleParserSuite "AI Art Style Parser Suite"
enum {
  kAIArtStyleParserSuiteVersion8 = 8,
  kAIArtStyleParserSuiteVersion9 = 9,
  kAIArtStyleParserSuiteCount8 = 95,  // positions of versions 8, 9
};

// The version-8 layout.
typedef struct AIArtStyleParserSuite {
  SPSuiteFn NewParser;  // 0: create a parser
  SPSuiteFn DisposeParser;  // 1: dispose of a parser
  SPSuiteFn ParseStyle;  // 2: parse an art style into a parser
  SPSuiteFn reserved3;
  SPSuiteFn IsStyleSafeToChange;  // 4: whether the parsed style can be changed safely
  SPSuiteFn CountFirstListEffects;  // 5: number of effects in the style's first effect list
  SPSuiteFn CountSecondListEffects;  // 6: number of effects in the second effect list
  SPSuiteFn CountPaintEntries;  // 7: number of fill and stroke entries
  SPSuiteFn CountPaintEntryEffects;  // 8: number of effects of such an entry
  SPSuiteFn GetFirstListEffect;  // 9: read an effect of the first list
  SPSuiteFn GetSecondListEffect;  // 10: read an effect of the second list
  SPSuiteFn GetPaintEntry;  // 11: read a fill or stroke entry
  SPSuiteFn GetPaintEntryEffect;  // 12: read an effect of such an entry
  SPSuiteFn reserved13_17[5];
  SPSuiteFn RemoveFirstListEffect;  // 18: remove an effect from the first list
  SPSuiteFn RemoveSecondListEffect;  // 19: remove an effect from the second list
  SPSuiteFn reserved20;
  SPSuiteFn RemovePaintEntryEffect;  // 21: remove an effect from a fill or stroke entry
  SPSuiteFn reserved22_29[8];
  SPSuiteFn CreateStyleFromParser;  // 30: create an art style from a parser
  SPSuiteFn reserved31_71[41];
  SPSuiteFn IdentifyLiveEffect;  // 72: identify a live effect
  SPSuiteFn reserved73;
  SPSuiteFn CompareParsedStyles;  // 74: compare two parsed styles
  SPSuiteFn reserved75_94[20];
} AIArtStyleParserSuite;

#ifdef __cplusplus
}
static_assert(sizeof(AIArtStyleParserSuite) == kAIArtStyleParserSuiteCount8 * sizeof(SPSuiteFn));
#endif
