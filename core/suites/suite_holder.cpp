/*
 * Keeps one host suite from Acquire to Release, taken at exactly the requested version or, when a
 * compatible kind is set, through that kind's adapter storage. Acquire can also publish the table
 * in a process-wide slot after saving what the slot held, and Release undoes this in reverse
 * order.
 */
#include "core/suites/suite_holder.h"

#include <cstring>

#include "core/suites/suite_acquire.h"

namespace pexa {

ASErr SuiteHolder::Acquire(const SPBasicSuite* basic, const char* name, int32_t version) {
  if (basic == nullptr || name == nullptr || table_ != nullptr) {
    // A holder is never re-acquired in place nor switched to another suite or version.
    bool same = basic != nullptr && name != nullptr && basic == basic_ && name_ != nullptr &&
                std::strcmp(name_, name) == 0 && version == requested_;
    return same ? kNoErr : kBadParameterCode;
  }
  const void* table = nullptr;
  int32_t obtained = 0;
  ASErr code = kind_ == nullptr ? AcquireSuiteExact(basic, name, version, &table, &obtained)
                                : AcquireCompatibleSuite(basic, name, version, *kind_, &table, &obtained, adapter_);
  // Nothing has been recorded or published yet, so a failed holder stays empty and can try again.
  if (code != kNoErr) {
    obtained_ = 0;
    return code;
  }
  basic_ = basic;
  name_ = name;
  requested_ = version;
  obtained_ = obtained;
  table_ = table;
  if (slot_) {
    saved_ = slot_.Read();
    slot_.Write(table_);
  }
  return kNoErr;
}

void SuiteHolder::Release() {
  // The slot is compared and restored before ReleaseSuite, which clears table_. Asked for 19 but
  // given 21, the holder releases 21.
  if (table_ != nullptr) {
    // A slot that another writer has claimed since is left as that writer left it.
    if (slot_ && slot_.Read() == table_) slot_.Write(saved_);
    ReleaseSuite(basic_, name_, obtained_, &table_);
  }
  basic_ = nullptr;
  name_ = nullptr;
  requested_ = 0;
  obtained_ = 0;
}

ASErr AcquireHeldSuite(const SPBasicSuite* basic, const char* name, int32_t version, SuiteHolder* holder) {
  return holder == nullptr ? kBadParameterCode : holder->Acquire(basic, name, version);
}

void ReleaseHeldSuite(const SPBasicSuite*, const char*, int32_t, SuiteHolder* holder) {
  if (holder != nullptr) holder->Release();
}

}  // namespace pexa
