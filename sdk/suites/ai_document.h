// "AI Document Suite": the current document and its state.
// Versions 19, 20 and 21 insert one function at position 4 and one at position 49: version-16
// position p is their p + 1 for p from 4 to 47 and their p + 2 from 48 on.
#pragma once
#include "sdk/ai_art_types.h"
#include "sdk/sp_basic.h"
#include "sdk/suites/ate_types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIDocumentSuite "AI Document Suite"
enum {
  kAIDocumentSuiteVersion16 = 16,
  kAIDocumentSuiteVersion19 = 19,
  kAIDocumentSuiteVersion20 = 20,
  kAIDocumentSuiteVersion21 = 21,
  kAIDocumentSuiteVersion = 16,
  kAIDocumentSuiteCount16 = 74,  // positions of version 16
  kAIDocumentSuiteCount19 = 76,  // positions of versions 19, 20, 21
};

typedef struct AIDocumentOpaque* AIDocumentHandle;

// Ruler units and colour models.
enum {
  kPointsUnits = 0,
  kInchesUnits = 1,
  kCentimetersUnits = 2,
  kMillimetersUnits = 3,
  kPicasUnits = 4,
  kPixelsUnits = 5,
};
enum { kDocGrayColor = 0, kDocRGBColor = 1, kDocCMYKColor = 2 };

typedef ASErr (*AIDocumentGetDocumentFn)(AIDocumentHandle* document);  // 19 on 16, 20 on 19 to 21; null: none open
typedef ASErr (*AIDocumentSyncDocumentFn)(void);                       // 36 on 16, 37 on 19 to 21
typedef ASErr (*AIDocumentPointFn)(AIRealPoint* point);
typedef ASErr (*AIDocumentGetUnitsFn)(int16_t* value);
typedef ASErr (*AIDocumentSetUnitsFn)(int16_t value);
typedef ASErr (*AIDocumentGetFlagFn)(ASBoolean* flag);
typedef ASErr (*AIDocumentSetFlagFn)(ASBoolean flag);
typedef ASErr (*AIDocumentDictionaryFn)(AIDictionaryRef* dictionary);
// The text selected as text: one reference the caller releases; null when none is selected.
typedef ASErr (*AIDocumentTextSelectionFn)(ATETextRangesRef* ranges);
// Artwork units x scale = points; 1 except in a large-canvas document.
typedef ASErr (*AIDocumentScaleFn)(double* scale);

// The version-16 layout. Versions 19 to 21
// insert GetDocumentScale (AIDocumentScaleFn) at 4 and a function the plug-in does not call at 49.
typedef struct AIDocumentSuite {
  AIDocumentPointFn Function0;  // 0: the ruler origin in the internal frame
  SPSuiteFn reserved1_3[3];
  AIDocumentGetUnitsFn GetDocumentRulerUnits;  // 4
  AIDocumentSetUnitsFn SetDocumentRulerUnits;  // 5
  SPSuiteFn reserved6_11[6];
  AIDocumentGetFlagFn GetDocumentModified;  // 12
  AIDocumentSetFlagFn SetDocumentModified;  // 13
  SPSuiteFn reserved14_17[4];
  AIDocumentSyncDocumentFn RedrawDocument;  // 18: update after a selection change; counted
  AIDocumentGetDocumentFn GetDocument;  // 19
  AIDocumentDictionaryFn GetDocumentDictionary;  // 20: release it
  SPSuiteFn reserved21_28[8];
  AIDocumentGetUnitsFn GetDocumentColorModel;  // 29: kDocGrayColor, kDocRGBColor, kDocCMYKColor
  AIDocumentSetUnitsFn SetDocumentColorModel;  // 30
  SPSuiteFn reserved31_35[5];
  AIDocumentSyncDocumentFn SyncDocument;  // 36
  SPSuiteFn reserved37_47[11];
  AIDocumentSyncDocumentFn SuspendTextReflow;  // 48: counted; resumed as often
  AIDocumentSyncDocumentFn ResumeTextReflow;  // 49: 'PARM' when not suspended
  AIDocumentTextSelectionFn GetTextSelection;  // 50: the ranges selected as text, or null
  AIDocumentGetFlagFn GetTextEditingState;  // 51: 1 while text is selected as text
  SPSuiteFn reserved52_73[22];
} AIDocumentSuite;

enum {
  kAIDocumentGetDocumentPosition16 = 19,
  kAIDocumentGetDocumentPosition19 = 20,
  kAIDocumentSyncDocumentPosition16 = 36,
  kAIDocumentSyncDocumentPosition19 = 37,
  kAIDocumentScalePosition19 = 4,  // versions 19 to 21 only
};

#ifdef __cplusplus
}
static_assert(sizeof(AIDocumentSuite) == kAIDocumentSuiteCount16 * sizeof(SPSuiteFn));
#endif
