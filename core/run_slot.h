// Where a layer keeps what one run of the plug-in makes, from start-up to shut-down.
//
// Each layer keeps its part of a run in one record, held in one slot for the whole process. The
// run object of plugin/ (plugin/plugin_run.h) holds one part per layer; a part renews its
// layer's record when it begins and again when it ends, so nothing of one run reaches the next,
// and the record is freed in one place instead of store by store. Between runs the slot holds a
// fresh record: a message that arrives with no run (before start-up, after shut-down) is
// answered from it, and so are the tests of the lower layers, which never start the plug-in.
//
// The record is renewed at the same address, so a reference into it (gTextEngineSuites,
// gSPBlocksSuite) names the new record's member afterwards. The slot frees its record when the
// process ends or the plug-in's library is unloaded.
#pragma once
#include <memory>

namespace pexa {

template <class Record>
class RunSlot {
 public:
  RunSlot() { std::construct_at(&record_); }
  ~RunSlot() { std::destroy_at(&record_); }
  RunSlot(const RunSlot&) = delete;
  RunSlot& operator=(const RunSlot&) = delete;

  // constexpr, so that a reference into the record can be bound by constant initialisation,
  // before any dynamic initialiser of another file may read it.
  constexpr Record& Get() { return record_; }

  // Ends the record and begins a fresh one in its place. A record that cannot be made (out of
  // memory) ends the process: there would be nothing left to answer from.
  void Renew() noexcept {
    std::destroy_at(&record_);
    std::construct_at(&record_);
  }

 private:
  union {
    Record record_;
  };
};

}  // namespace pexa
