// "AI Art Style Parser Suite": taking art styles apart and putting them together.
// Version 9 keeps the version-8 layout at every position the plug-in uses.
//
// A parser holds its own copy of a parsed style: a first list of live effects (applied to the
// art before its fills and strokes), a second list (applied after them), and one paint field per
// fill and per stroke, each with its own effect list. Counting, reading and removing work on that
// copy only; the art keeps its style until a style made from the parser is applied to it through
// the Art Style suite. Effect and paint field handles belong to the parser that handed them out
// and stay valid until it parses again or is disposed.
#pragma once
#include "sdk/ai_art_types.h"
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

typedef struct AIStyleParserOpaque* AIStyleParser;
typedef struct AIParserLiveEffectOpaque* AIParserLiveEffect;
typedef struct AIParserPaintFieldOpaque* AIParserPaintField;

// Registered names of the live effects the host knows.
#define kAIDropShadowEffectName "Adobe Drop Shadow"  // offset, blur radius, opacity, colour
#define kAIOuterGlowEffectName "Adobe Outer Glow"    // radius, opacity, colour
#define kAIFeatherEffectName "Adobe Feather"         // radius

// The version-8 layout.
typedef struct AIArtStyleParserSuite {
  ASErr (*NewParser)(AIStyleParser* parser);  // 0: a new, empty parser
  // 1: disposes of a parser and everything it handed out.
  ASErr (*DisposeParser)(AIStyleParser parser);
  // 2: replaces the parser's copy with the given style's appearance.
  ASErr (*ParseStyle)(AIStyleParser parser, AIArtStyleHandle style);
  SPSuiteFn reserved3;
  // 4: whether the parsed appearance can be changed and rebuilt without losing anything.
  ASBoolean (*IsStyleSafeToChange)(AIStyleParser parser);
  int32_t (*CountFirstListEffects)(AIStyleParser parser);   // 5: effects before fills and strokes
  int32_t (*CountSecondListEffects)(AIStyleParser parser);  // 6: effects after them
  int32_t (*CountPaintEntries)(AIStyleParser parser);       // 7: fill and stroke fields
  int32_t (*CountPaintEntryEffects)(AIParserPaintField field);  // 8: effects of one field
  // 9, 10: the nth effect (from 0) of the first or the second list.
  ASErr (*GetFirstListEffect)(AIStyleParser parser, int32_t n, AIParserLiveEffect* effect);
  ASErr (*GetSecondListEffect)(AIStyleParser parser, int32_t n, AIParserLiveEffect* effect);
  // 11: the nth fill or stroke field, in painting order.
  ASErr (*GetPaintEntry)(AIStyleParser parser, int32_t n, AIParserPaintField* field);
  // 12: the nth effect of a field.
  ASErr (*GetPaintEntryEffect)(AIParserPaintField field, int32_t n, AIParserLiveEffect* effect);
  SPSuiteFn reserved13_17[5];
  // 18, 19: removes an effect from the first or the second list; the handle is dead afterwards.
  ASErr (*RemoveFirstListEffect)(AIStyleParser parser, AIParserLiveEffect effect);
  ASErr (*RemoveSecondListEffect)(AIStyleParser parser, AIParserLiveEffect effect);
  SPSuiteFn reserved20;
  // 21: removes an effect from a field of the parser.
  ASErr (*RemovePaintEntryEffect)(AIStyleParser parser, AIParserPaintField field, AIParserLiveEffect effect);
  SPSuiteFn reserved22_29[8];
  // 30: a style standing for the parser's copy as it is now (equal appearances share a handle).
  ASErr (*CreateStyleFromParser)(AIStyleParser parser, AIArtStyleHandle* style);
  SPSuiteFn reserved31_71[41];
  // 72: the effect's registered name, owned by the host; null for an effect without one.
  ASErr (*IdentifyLiveEffect)(AIParserLiveEffect effect, const char** name);
  SPSuiteFn reserved73;
  // 74: whether two parsers hold the same structure: the same lists and fields with the same
  // effects (names and parameters) in the same order.
  ASErr (*CompareParsedStyles)(AIStyleParser a, AIStyleParser b, ASBoolean* same);
  SPSuiteFn reserved75_94[20];
} AIArtStyleParserSuite;

#ifdef __cplusplus
}
static_assert(sizeof(AIArtStyleParserSuite) == kAIArtStyleParserSuiteCount8 * sizeof(SPSuiteFn));
#endif
