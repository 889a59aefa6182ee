// Undo calls through the version-walking reference. The undo and redo texts keep position 0 in
// every version: HostCall(undo.As<AIUndoSuite>(), &AIUndoSuite::SetUndoText, ...).
#pragma once
#include "core/suites/suite_ref.h"
#include "sdk/suites/ai_undo.h"

namespace pexa {

// Undoes the current transaction; the function moved with versions 10 and 12.
ASErr UndoTransaction(const UndoSuiteRef& undo);

}  // namespace pexa
