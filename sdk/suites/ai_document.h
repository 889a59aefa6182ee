// "AI Document Suite": the current document and its state.
// Versions 19, 20 and 21 insert one function at position 4 and one at position 49: version-16
// position p is their p + 1 for p from 4 to 47 and their p + 2 from 48 on.
#pragma once
#include "sdk/sp_basic.h"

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

// The version-16 layout.
typedef struct AIDocumentSuite {
  SPSuiteFn Function0;  // 0: adapted for the craft workflows; its role comes with the code that calls it
  SPSuiteFn reserved1_3[3];
  SPSuiteFn GetDocumentRulerUnits;  // 4: document units
  SPSuiteFn reserved5_11[7];
  SPSuiteFn GetDocumentModified;  // 12: modified state
  SPSuiteFn SetDocumentModified;  // 13: mark modified
  SPSuiteFn reserved14_17[4];
  SPSuiteFn UpdateAfterSelectionChange;  // 18: update after a selection change
  SPSuiteFn GetDocument;  // 19: current document
  SPSuiteFn reserved20_28[9];
  SPSuiteFn GetDocumentColorModel;  // 29: colour model
  SPSuiteFn reserved30_35[6];
  SPSuiteFn SyncDocument;  // 36: synchronise after edits
  SPSuiteFn reserved37_47[11];
  SPSuiteFn SuspendTextReflow;  // 48: suspend text reflow
  SPSuiteFn ResumeTextReflow;  // 49: resume text reflow
  SPSuiteFn GetTextSelection;  // 50: current text selection
  SPSuiteFn GetTextEditingState;  // 51: text-editing state
  SPSuiteFn reserved52_73[22];
} AIDocumentSuite;

typedef struct AIDocumentOpaque* AIDocumentHandle;

// Argument forms of the positions the plug-in calls through a suite reference.
typedef ASErr (*AIDocumentGetDocumentFn)(AIDocumentHandle* document);  // 19 on 16, 20 on 19 to 21
typedef ASErr (*AIDocumentSyncDocumentFn)(void);                       // 36 on 16, 37 on 19 to 21

enum {
  kAIDocumentGetDocumentPosition16 = 19,
  kAIDocumentGetDocumentPosition19 = 20,
  kAIDocumentSyncDocumentPosition16 = 36,
  kAIDocumentSyncDocumentPosition19 = 37,
};

#ifdef __cplusplus
}
static_assert(sizeof(AIDocumentSuite) == kAIDocumentSuiteCount16 * sizeof(SPSuiteFn));
#endif
