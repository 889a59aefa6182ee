// "AI Undo Suite" 8, 9, 10 and 12 (sdk/suites/ai_undo.h) over the current message's transaction.
#include "sdk/suites/ai_undo.h"

#include "simhost/suites/handles.h"
#include "simhost/suites/served.h"

namespace simhost {
namespace {

constexpr char kName[] = kAIUndoSuite;

ASErr SetUndoText(AIUnicodeStringHandle undo, AIUnicodeStringHandle redo) {
  Document* doc = CurrentDocument();
  if (doc == nullptr || !doc->history().InTransaction()) return kBadParameterCode;
  std::string undoText = doc->history().PendingUndoText(), redoText = doc->history().PendingRedoText();
  if ((undo != nullptr && !ReadHostString(undo, &undoText)) || (redo != nullptr && !ReadHostString(redo, &redoText)))
    return kBadParameterCode;
  doc->SetUndoTexts(undoText, redoText);
  return kNoErr;
}

ASErr UndoTransaction() {
  Document* doc = CurrentDocument();
  if (doc == nullptr || !doc->history().InTransaction()) return kBadParameterCode;
  doc->RevertTransaction();
  return kNoErr;
}

ASErr SetSilent(ASBoolean silent) {
  if (CurrentDocument() == nullptr) return kBadParameterCode;
  Host::Current().SetSilentUndo(silent != 0);
  return kNoErr;
}

ASErr GetUndoCounts(int32_t* undos, int32_t* redos) {
  const Document* doc = CurrentDocument();
  if (doc == nullptr || undos == nullptr || redos == nullptr) return kBadParameterCode;
  *undos = static_cast<int32_t>(doc->history().UndoCount());
  *redos = static_cast<int32_t>(doc->history().RedoCount());
  return kNoErr;
}

ASErr GetUndoTexts(AIUnicodeStringHandle undo, AIUnicodeStringHandle redo) {
  const Document* doc = CurrentDocument();
  if (doc == nullptr) return kBadParameterCode;
  const std::string* u = doc->history().UndoText();
  const std::string* r = doc->history().RedoText();
  if ((undo != nullptr && !AssignHostString(undo, u ? *u : "")) || (redo != nullptr && !AssignHostString(redo, r ? *r : "")))
    return kBadParameterCode;
  return kNoErr;
}

// The version-8 layout; versions 10 and 12 insert two and three functions from position 1 on.
template <int32_t V>
using UndoLayout = std::conditional_t<V == 12, Inserts<1, 2, 3>, std::conditional_t<V == 10, Inserts<1, 2>, Inserts<>>>;
static_assert(kAIUndoSuiteCount8 + UndoLayout<10>::kCount == kAIUndoSuiteCount10);
static_assert(kAIUndoSuiteCount8 + UndoLayout<12>::kCount == kAIUndoSuiteCount12);

template <int32_t V>
std::vector<SPSuiteFn> UndoTable() {
  return ServedTable<kName, V, AIUndoSuite, UndoLayout<V>>()
      .template Put<&AIUndoSuite::SetUndoText, SetUndoText>()
      .template Put<&AIUndoSuite::UndoTransaction, UndoTransaction>()
      .template Put<&AIUndoSuite::SetSilent, SetSilent>()
      .template Put<&AIUndoSuite::GetUndoCounts, GetUndoCounts>()
      .template Put<&AIUndoSuite::GetUndoTexts, GetUndoTexts>()
      .Take();
}

}  // namespace

void InstallUndoSuite(Host& host) {
  host.Suites().Offer(kAIUndoSuite, 8, UndoTable<8>());
  host.Suites().Offer(kAIUndoSuite, 9, UndoTable<9>());
  host.Suites().Offer(kAIUndoSuite, 10, UndoTable<10>());
  host.Suites().Offer(kAIUndoSuite, 12, UndoTable<12>());
}

}  // namespace simhost
