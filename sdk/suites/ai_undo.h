// "AI Undo Suite": undo entries and transactions.
// Version 9 keeps the version-8 layout; version 10 inserts two functions at positions 1 and 2
// (undo is its position 3) and version 12 three at positions 1 to 3 (undo is its position 4).
#pragma once
#include "sdk/sp_basic.h"
#include "sdk/suites/ai_unicode_string.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIUndoSuite "AI Undo Suite"
enum {
  kAIUndoSuiteVersion8 = 8,
  kAIUndoSuiteVersion9 = 9,
  kAIUndoSuiteVersion10 = 10,
  kAIUndoSuiteVersion12 = 12,
  kAIUndoSuiteCount8 = 14,  // positions of versions 8, 9
  kAIUndoSuiteCount10 = 16,  // positions of version 10
  kAIUndoSuiteCount12 = 17,  // positions of version 12
};

typedef ASErr (*AIUndoSetTextFn)(AIUnicodeStringHandle undo, AIUnicodeStringHandle redo);
typedef ASErr (*AIUndoTransactionFn)(void);
typedef ASErr (*AIUndoSetSilentFn)(ASBoolean silent);
typedef ASErr (*AIUndoCountsFn)(int32_t* undos, int32_t* redos);
typedef ASErr (*AIUndoGetTextsFn)(AIUnicodeStringHandle undo, AIUnicodeStringHandle redo);

// Every message that changes the document becomes one undo entry, named by the texts set during
// it; a message that changes nothing adds none.
//
// The version-8 layout.
typedef struct AIUndoSuite {
  AIUndoSetTextFn SetUndoText;  // 0: copied; null keeps that text as it is
  AIUndoTransactionFn UndoTransaction;  // 1: puts the document back as the message found it
  AIUndoSetSilentFn SetSilent;  // 2: the message's changes make no undo entry of their own
  AIUndoCountsFn GetUndoCounts;  // 3
  AIUndoGetTextsFn GetUndoTexts;  // 4: the texts of the entries Undo and Redo would step over
  SPSuiteFn reserved5_13[9];
} AIUndoSuite;

enum {
  kAIUndoTransactionPosition8 = 1,  // versions 8 and 9
  kAIUndoTransactionPosition10 = 3,
  kAIUndoTransactionPosition12 = 4,
};

#ifdef __cplusplus
}
static_assert(sizeof(AIUndoSuite) == kAIUndoSuiteCount8 * sizeof(SPSuiteFn));
#endif
