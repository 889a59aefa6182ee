// Faults of the text engine that a test switches on through host.Service<TextEngineFaults>(), so
// that the plug-in's rollbacks and read-backs are seen to work: counted failures of the TextRange
// suite's writes, a character-feature write that answers success but drops one attribute, and
// an insertion that answers success but alters the text.
// A host that never made the service has none.
#pragma once
#include <climits>
#include <map>
#include <string>

#include "sdk/suites/ate_types.h"
#include "simhost/host.h"

namespace simhost {

struct TextEngineFaults {
  enum class Call { Remove, InsertAfter, ReplaceOrAddLocalCharFeatures, SetLocalCharFeatures };

  // After `pass` more calls that succeed, the next `fail` calls answer `code` and change nothing.
  void FailAfter(Call call, int pass, int fail = INT_MAX, ATEErr code = kATEBadParameter) {
    countdowns[call] = {pass, fail, code};
  }
  // The code this call answers (kATENoError: it runs), counted.
  ATEErr Next(Call call) {
    auto it = countdowns.find(call);
    if (it == countdowns.end()) return kATENoError;
    Countdown& c = it->second;
    if (c.pass > 0) return --c.pass, kATENoError;
    if (c.fail <= 0) return kATENoError;
    --c.fail;
    return c.code;
  }

  // The CharFeatures member (by name, "tracking", "fontSize", ...) that ReplaceOrAddLocalCharFeatures
  // leaves as it was while answering success; empty: none.
  std::string dropOnReplaceOrAdd;
  // InsertAfter stores its last unit as U+FFFD while answering success.
  bool alterInsertAfter = false;

  struct Countdown {
    int pass = 0;
    int fail = 0;
    ATEErr code = kATEBadParameter;
  };
  std::map<Call, Countdown> countdowns;
};

inline ATEErr TextEngineFault(TextEngineFaults::Call call) {
  if (!Host::HasCurrent()) return kATENoError;
  TextEngineFaults* faults = Host::Current().FindService<TextEngineFaults>();
  return faults == nullptr ? kATENoError : faults->Next(call);
}

inline bool AlterInsertedText() {
  if (!Host::HasCurrent()) return false;
  TextEngineFaults* faults = Host::Current().FindService<TextEngineFaults>();
  return faults != nullptr && faults->alterInsertAfter;
}

inline const std::string& DroppedCharAttribute() {
  static const std::string none;
  if (!Host::HasCurrent()) return none;
  TextEngineFaults* faults = Host::Current().FindService<TextEngineFaults>();
  return faults == nullptr ? none : faults->dropOnReplaceOrAdd;
}

}  // namespace simhost
