#include "core/versioned_calls/undo_calls.h"

#include "core/suites/host_call.h"

namespace pexa {

ASErr UndoTransaction(const UndoSuiteRef& undo) {
  // Versions 10 and 12 insert functions before it (ai_undo.h): no member names its position there.
  if (undo.Version() == 12) return HostCallAt<AIUndoTransactionFn>(undo.Table(), kAIUndoTransactionPosition12);
  if (undo.Version() == 10) return HostCallAt<AIUndoTransactionFn>(undo.Table(), kAIUndoTransactionPosition10);
  return HostCall(undo.As<AIUndoSuite>(), &AIUndoSuite::UndoTransaction);
}

}  // namespace pexa
