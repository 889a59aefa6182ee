// "AI Annotator Drawer Suite": drawing calls inside an annotation.
// Every version has these functions at the same positions.
#pragma once
#include "sdk/ai_view_geometry.h"
#include "sdk/sp_basic.h"
#include "sdk/suites/ai_unicode_string.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIAnnotatorDrawerSuite "AI Annotator Drawer Suite"
enum {
  kAIAnnotatorDrawerSuiteVersion5 = 5,
  kAIAnnotatorDrawerSuiteVersion6 = 6,
  kAIAnnotatorDrawerSuiteVersion7 = 7,
  kAIAnnotatorDrawerSuiteVersion8 = 8,
  kAIAnnotatorDrawerSuiteVersion9 = 9,
};

// Positions of the functions the plug-in calls (0-based).
enum {
  kAIAnnotatorDrawerSetColorPosition = 0,  // set the draw colour
  kAIAnnotatorDrawerSetLineWidthPosition = 2,
  kAIAnnotatorDrawerSetLineDashedPosition = 4,
  kAIAnnotatorDrawerLinePosition = 6,
  kAIAnnotatorDrawerRectPosition = 7,
  kAIAnnotatorDrawerPolygonPosition = 8,
  kAIAnnotatorDrawerPathPosition = 10,
  kAIAnnotatorDrawerTextPosition = 13,  // a trailing 0 argument from version 6 on
  kAIAnnotatorDrawerMeasureTextPosition = 15,  // a trailing 0 argument from version 6 on
  kAIAnnotatorDrawerSetFontSizePosition = 16,
  kAIAnnotatorDrawerSetFontPresetPosition = 18,
  kAIAnnotatorDrawerSetFontByNamePosition = 20,
};

// The drawer of one draw request: the annotation message's `drawer`.
typedef struct AIAnnotatorDrawerOpaque AIAnnotatorDrawer;

typedef struct AIRGBColor {
  uint16_t red;
  uint16_t green;
  uint16_t blue;
} AIRGBColor;

// Argument forms, in view pixels. Text and measure take one more argument, 0, from version 6 on.
// A polygon is closed by the host; a path is a start point and three points per cubic piece.
typedef void (*AIDrawerSetColorFn)(AIAnnotatorDrawer* drawer, const AIRGBColor* color);
typedef void (*AIDrawerSetLineWidthFn)(AIAnnotatorDrawer* drawer, double width);
typedef void (*AIDrawerSetLineDashedFn)(AIAnnotatorDrawer* drawer, ASBoolean dashed);
typedef ASErr (*AIDrawerLineFn)(AIAnnotatorDrawer* drawer, const AIPoint* start, const AIPoint* end);
typedef ASErr (*AIDrawerRectFn)(AIAnnotatorDrawer* drawer, const AIRect* rect, ASBoolean filled);
typedef ASErr (*AIDrawerPolygonFn)(AIAnnotatorDrawer* drawer, const AIPoint* points, uint32_t count, ASBoolean filled);
typedef ASErr (*AIDrawerPathFn)(AIAnnotatorDrawer* drawer, const AIPoint* start, const AIPoint* points,
                                uint32_t pieces, ASBoolean filled);
typedef ASErr (*AIDrawerTextV5Fn)(AIAnnotatorDrawer* drawer, AIUnicodeStringHandle text, const AIPoint* at);
typedef ASErr (*AIDrawerTextFn)(AIAnnotatorDrawer* drawer, AIUnicodeStringHandle text, const AIPoint* at,
                                int32_t reserved);
typedef ASErr (*AIDrawerMeasureTextV5Fn)(AIAnnotatorDrawer* drawer, AIUnicodeStringHandle text, const AIPoint* at,
                                         ASBoolean flag, AIRect* bounds);
typedef ASErr (*AIDrawerMeasureTextFn)(AIAnnotatorDrawer* drawer, AIUnicodeStringHandle text, const AIPoint* at,
                                       ASBoolean flag, AIRect* bounds, int32_t reserved);
typedef void (*AIDrawerSetFontSizeFn)(AIAnnotatorDrawer* drawer, double size);
typedef ASErr (*AIDrawerSetFontPresetFn)(AIAnnotatorDrawer* drawer, int32_t preset);
typedef ASErr (*AIDrawerSetFontByNameFn)(AIAnnotatorDrawer* drawer, AIUnicodeStringHandle name);

#ifdef __cplusplus
}
#endif
