#include "tools/live/live_object_undo.h"

#include "core/errors.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"
#include "core/suites/scoped_suite.h"
#include "host_services/services.h"
#include "sdk/suites/ai_undo.h"

namespace pexa {

void NameLiveUndo(const LiveUndoTexts& texts) {
  ScopedUndoSuite undo(NativeHostBasicSuite(), kAIUndoSuite, kAIUndoSuiteVersion8);
  HostString undoText(texts.undo);
  HostString redoText(texts.redo);
  ThrowIfSdkError(HostCall(undo.As<AIUndoSuite>(), &AIUndoSuite::SetUndoText, undoText.get(), redoText.get()),
                  texts.stage);
}

}  // namespace pexa
