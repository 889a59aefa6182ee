#include "core/versioned_calls/undo_calls.h"

#include "core/versioned_calls/suite_function.h"

namespace pexa {

ASErr UndoTransaction(const UndoSuiteRef& undo) {
  size_t position = kAIUndoTransactionPosition8;
  if (undo.Version() == 12) position = kAIUndoTransactionPosition12;
  if (undo.Version() == 10) position = kAIUndoTransactionPosition10;
  return SuiteFunction<AIUndoTransactionFn>(undo.Table(), position)();
}

}  // namespace pexa
