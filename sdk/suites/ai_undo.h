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

// The version-8 layout.
typedef struct AIUndoSuite {
  SPSuiteFn SetUndoText;  // 0: set the undo and redo texts
  SPSuiteFn UndoTransaction;  // 1: undo the current transaction
  SPSuiteFn reserved2_13[12];
} AIUndoSuite;

typedef ASErr (*AIUndoSetTextFn)(AIUnicodeStringHandle undo, AIUnicodeStringHandle redo);
typedef ASErr (*AIUndoTransactionFn)(void);

enum {
  kAIUndoTransactionPosition8 = 1,  // versions 8 and 9
  kAIUndoTransactionPosition10 = 3,
  kAIUndoTransactionPosition12 = 4,
};

#ifdef __cplusplus
}
static_assert(sizeof(AIUndoSuite) == kAIUndoSuiteCount8 * sizeof(SPSuiteFn));
#endif
