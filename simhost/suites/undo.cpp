// "AI Undo Suite": offered at every version the plug-in asks for, each with its own table size. Its
// functions come with undo history; until then every position answers '!IMP', and the undo
// texts and the undo of the current transaction are recorded in the suite-call journal.
#include "sdk/suites/ai_undo.h"
#include "simhost/host.h"
#include "simhost/suites/suite_calls.h"
#include "simhost/suites/unimplemented.h"

namespace simhost {
namespace {

constexpr char kName[] = kAIUndoSuite;

template <int32_t V>
std::vector<SPSuiteFn> UndoTable(size_t count) {
  constexpr size_t kUndo = V == 12   ? kAIUndoTransactionPosition12
                           : V == 10 ? kAIUndoTransactionPosition10
                                     : kAIUndoTransactionPosition8;
  std::vector<SPSuiteFn> table(count, Unimplemented());
  table[0] = Recorder<kName, V, 0>(AIUndoSetTextFn{});
  table[kUndo] = Recorder<kName, V, kUndo>(AIUndoTransactionFn{});
  return table;
}

}  // namespace

void InstallUndoSuite(Host& host) {
  host.suites().Offer(kAIUndoSuite, 8, UndoTable<8>(kAIUndoSuiteCount8));
  host.suites().Offer(kAIUndoSuite, 9, UndoTable<9>(kAIUndoSuiteCount8));
  host.suites().Offer(kAIUndoSuite, 10, UndoTable<10>(kAIUndoSuiteCount10));
  host.suites().Offer(kAIUndoSuite, 12, UndoTable<12>(kAIUndoSuiteCount12));
}

}  // namespace simhost
