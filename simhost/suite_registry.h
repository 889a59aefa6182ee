// Every suite the simulated host serves, by name and version, with switches that make one
// missing or failing, and counts of what the plug-in acquired and released.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sdk/sp_basic.h"
#include "simhost/suites/slots.h"

namespace simhost {

class SuiteRegistry {
 public:
  // Offers a suite table; the registry keeps its own copy of the function pointers.
  void Offer(const std::string& name, int32_t version, std::vector<SPSuiteFn> table);
  template <class Suite>
  void OfferStruct(const std::string& name, int32_t version, const Suite& suite) {
    Offer(name, version, SlotsOf(suite));
  }
  bool Offers(const std::string& name, int32_t version) const;

  // Fault switches: a missing suite answers 'S!Fd'; a failing one answers `code` (no table);
  // a null one answers 0 with a null table.
  void SetMissing(const std::string& name, int32_t version, bool missing = true);
  void SetMissingAll(const std::string& name, bool missing = true);
  void SetFailure(const std::string& name, int32_t version, ASErr code);
  void SetNullTable(const std::string& name, int32_t version, bool null = true);
  // One function made to fail: called through (name, version) at `position`, it answers `code`
  // (functions answering a flag or a value answer false, 0 or null) and changes nothing; 0
  // switches it back. SetSlot(..., nullptr) makes a function absent instead.
  void SetFunctionFailure(const std::string& name, int32_t version, size_t position, ASErr code);
  // Counted: the function answers `code` at its `nth` call (from 1, counted from now) only, or,
  // with `onward`, at that call and every later one. Replaces an earlier counted failure of it.
  void SetFunctionFailureAt(const std::string& name, int32_t version, size_t position, ASErr code, int nth,
                            bool onward = false);
  // The failure a call at `position` answers now (0: none); a counted one counts this call.
  ASErr FunctionFailure(const char* name, int32_t version, size_t position) {
    if (functionFailures_.empty() && countedFailures_.empty()) return kNoErr;
    if (auto it = functionFailures_.find({{name, version}, position}); it != functionFailures_.end()) return it->second;
    return CountedFailure(name, version, position);
  }
  void ClearFunctionFailures() {
    functionFailures_.clear();
    countedFailures_.clear();
  }
  // Replaces one function of an offered table (null to make the slot empty).
  void SetSlot(const std::string& name, int32_t version, size_t position, SPSuiteFn fn);
  SPSuiteFn Slot(const std::string& name, int32_t version, size_t position) const;
  size_t TableSize(const std::string& name, int32_t version) const;

  // The basic suite's two functions.
  ASErr Acquire(const char* name, int32_t version, const void** suite);
  ASErr Release(const char* name, int32_t version);

  int Acquisitions(const std::string& name, int32_t version) const;
  int Releases(const std::string& name, int32_t version) const;
  // Acquisitions minus releases, summed over every suite.
  int Outstanding() const;
  // "NAME vN" of every suite with more acquisitions than releases.
  std::vector<std::string> OutstandingSuites() const;
  // One line per request: "acquire NAME vN -> CODE" or "release NAME vN".
  const std::vector<std::string>& RequestLog() const { return requestLog_; }
  void ClearRequestLog() { requestLog_.clear(); }

 private:
  using Key = std::pair<std::string, int32_t>;
  struct Entry {
    std::vector<SPSuiteFn> table;
    bool offered = false;
    bool missing = false;
    bool nullTable = false;
    ASErr failure = 0;
    int acquired = 0;
    int released = 0;
  };
  Entry* Find(const std::string& name, int32_t version);
  const Entry* Find(const std::string& name, int32_t version) const;
  std::map<Key, Entry> entries_;
  struct CountedFailureEntry {
    ASErr code = 0;
    int nth = 1;
    bool onward = false;
    int calls = 0;
  };
  ASErr CountedFailure(const char* name, int32_t version, size_t position);
  std::map<std::pair<Key, size_t>, ASErr> functionFailures_;
  std::map<std::pair<Key, size_t>, CountedFailureEntry> countedFailures_;
  std::vector<std::string> requestLog_;
};

}  // namespace simhost
