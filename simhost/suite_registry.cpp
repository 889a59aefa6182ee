/*
 * Keeps suite function tables by name and version, hands them out through Acquire and counts each
 * acquisition against its release. The setters make a suite look missing, fail or yield a null
 * table, and Acquire consults those settings on each request. Failures of single functions are
 * stored apart from the tables, by suite and position. Acquire and Release also write a request
 * log.
 */
#include "simhost/suite_registry.h"

#include <stdexcept>

namespace simhost {

void SuiteRegistry::Offer(const std::string& name, int32_t version, std::vector<SPSuiteFn> table) {
  // Offering a suite again replaces its table but keeps its counts and any failure settings. A
  // setting may also come first, since the setters create the entry they need.
  Entry& e = entries_[{name, version}];
  e.table = std::move(table);
  e.offered = true;
}

bool SuiteRegistry::Offers(const std::string& name, int32_t version) const {
  const Entry* e = Find(name, version);
  return e && e->offered && !e->missing;
}

SuiteRegistry::Entry* SuiteRegistry::Find(const std::string& name, int32_t version) {
  auto it = entries_.find({name, version});
  return it == entries_.end() ? nullptr : &it->second;
}

const SuiteRegistry::Entry* SuiteRegistry::Find(const std::string& name, int32_t version) const {
  auto it = entries_.find({name, version});
  return it == entries_.end() ? nullptr : &it->second;
}

void SuiteRegistry::SetMissing(const std::string& name, int32_t version, bool missing) {
  entries_[{name, version}].missing = missing;
}

void SuiteRegistry::SetMissingAll(const std::string& name, bool missing) {
  // Reaches only versions that already have an entry; one added later is not marked.
  for (auto& [key, e] : entries_)
    if (key.first == name) e.missing = missing;
}

void SuiteRegistry::SetFailure(const std::string& name, int32_t version, ASErr code) {
  entries_[{name, version}].failure = code;
}

void SuiteRegistry::SetNullTable(const std::string& name, int32_t version, bool null) {
  entries_[{name, version}].nullTable = null;
}

void SuiteRegistry::SetFunctionFailure(const std::string& name, int32_t version, size_t position, ASErr code) {
  // Setting kNoErr removes the failure, and does no harm if none was set.
  if (code == kNoErr)
    functionFailures_.erase({{name, version}, position});
  else
    functionFailures_[{{name, version}, position}] = code;
}

void SuiteRegistry::SetFunctionFailureAt(const std::string& name, int32_t version, size_t position, ASErr code,
                                         int nth, bool onward) {
  if (code == kNoErr) {
    countedFailures_.erase({{name, version}, position});
    return;
  }
  // Storing the entry sets its call count to 0, so nth counts from this point even if a failure
  // was already set for the position.
  countedFailures_[{{name, version}, position}] = {code, nth, onward, 0};
}

// Counts a call and says whether it should fail. With nth 3, calls 1 and 2 pass and call 3 fails;
// call 4 passes again unless onward is set. Calls are counted only while a failure is set for the
// position.
ASErr SuiteRegistry::CountedFailure(const char* name, int32_t version, size_t position) {
  if (countedFailures_.empty()) return kNoErr;
  auto it = countedFailures_.find({{name, version}, position});
  if (it == countedFailures_.end()) return kNoErr;
  CountedFailureEntry& e = it->second;
  ++e.calls;
  return e.calls == e.nth || (e.onward && e.calls > e.nth) ? e.code : kNoErr;
}

void SuiteRegistry::SetSlot(const std::string& name, int32_t version, size_t position, SPSuiteFn fn) {
  Entry* e = Find(name, version);
  if (!e || position >= e->table.size()) throw std::out_of_range("no such suite slot: " + name);
  // Writes into the existing table, so a caller that has already acquired the suite sees the new
  // function too.
  e->table[position] = fn;
}

SPSuiteFn SuiteRegistry::Slot(const std::string& name, int32_t version, size_t position) const {
  const Entry* e = Find(name, version);
  // Reading an unknown slot gives null, whereas SetSlot throws for one.
  if (!e || position >= e->table.size()) return nullptr;
  return e->table[position];
}

size_t SuiteRegistry::TableSize(const std::string& name, int32_t version) const {
  const Entry* e = Find(name, version);
  return e ? e->table.size() : 0;
}

ASErr SuiteRegistry::Acquire(const char* name, int32_t version, const void** suite) {
  if (name == nullptr || suite == nullptr) return kBadParameterCode;
  *suite = nullptr;
  Entry* e = Find(name, version);
  ASErr code = kNoErr;
  // Being absent outweighs a set failure code. Only a successful request is counted, so a failed
  // one needs no release.
  if (e == nullptr || !e->offered || e->missing) {
    code = kSuiteNotFoundCode;
  } else if (e->failure != 0) {
    code = e->failure;
  } else {
    ++e->acquired;
    // The pointer leads into the entry's own vector and does not survive a new Offer of the same
    // suite. With nullTable set, the request succeeds and counts, yet the caller gets null.
    if (!e->nullTable) *suite = e->table.data();
  }
  requestLog_.push_back("acquire " + std::string(name) + " v" + std::to_string(version) + " -> " +
                        std::to_string(code));
  return code;
}

ASErr SuiteRegistry::Release(const char* name, int32_t version) {
  if (name == nullptr) return kBadParameterCode;
  // Logged before the check, so a release without a matching acquisition appears in the log as
  // well.
  requestLog_.push_back("release " + std::string(name) + " v" + std::to_string(version));
  Entry* e = Find(name, version);
  // After two acquisitions and two releases, a third release is refused. Releases thus never
  // exceed acquisitions, and one suite cannot offset another in the Outstanding total.
  if (e == nullptr || e->acquired <= e->released) return kBadParameterCode;
  ++e->released;
  return kNoErr;
}

int SuiteRegistry::Acquisitions(const std::string& name, int32_t version) const {
  const Entry* e = Find(name, version);
  return e ? e->acquired : 0;
}

int SuiteRegistry::Releases(const std::string& name, int32_t version) const {
  const Entry* e = Find(name, version);
  return e ? e->released : 0;
}

int SuiteRegistry::Outstanding() const {
  int total = 0;
  for (const auto& [key, e] : entries_) total += e.acquired - e.released;
  return total;
}

std::vector<std::string> SuiteRegistry::OutstandingSuites() const {
  std::vector<std::string> out;
  // Lists a suite once however many acquisitions are open: three acquired and one released adds 2
  // to Outstanding but one line here.
  for (const auto& [key, e] : entries_)
    if (e.acquired > e.released) out.push_back(key.first + " v" + std::to_string(key.second));
  return out;
}

}  // namespace simhost
