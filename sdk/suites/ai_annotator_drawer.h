// "AI Annotator Drawer Suite": drawing calls inside an annotation.
// Every version has these functions at the same positions.
#pragma once
#include "sdk/sp_basic.h"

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

#ifdef __cplusplus
}
#endif
