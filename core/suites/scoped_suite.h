// A suite held for one piece of work: acquired by the constructor (or a runtime error naming
// the suite), released by the destructor at the version obtained.
#pragma once
#include <cstdint>

#include "core/suites/suite_holder.h"
#include "sdk/sp_basic.h"

namespace pexa {

template <class Holder>
class ScopedSuiteOf {
 public:
  // Throws "<name> (SDK <code>)" when the suite cannot be acquired.
  ScopedSuiteOf(const SPBasicSuite* basic, const char* name, int32_t version);
  ~ScopedSuiteOf() { ReleaseHeldSuite(basic_, name_, version_, &holder_); }
  ScopedSuiteOf(const ScopedSuiteOf&) = delete;
  ScopedSuiteOf& operator=(const ScopedSuiteOf&) = delete;

  // The host's table, or the adapter in the requested layout; never null.
  const void* Get() const { return table_; }
  template <class Suite>
  const Suite* As() const {
    return static_cast<const Suite*>(table_);
  }
  int32_t ObtainedVersion() const { return holder_.ObtainedVersion(); }

 private:
  const SPBasicSuite* basic_;
  const char* name_;
  int32_t version_;
  Holder holder_;
  const void* table_ = nullptr;
};

using ScopedSuite = ScopedSuiteOf<SuiteHolder>;
using ScopedArtSuite = ScopedSuiteOf<ArtSuiteHolder>;
using ScopedDictionarySuite = ScopedSuiteOf<DictionarySuiteHolder>;
using ScopedDocumentSuite = ScopedSuiteOf<DocumentSuiteHolder>;
using ScopedDocumentViewSuite = ScopedSuiteOf<DocumentViewSuiteHolder>;
using ScopedPathStyleSuite = ScopedSuiteOf<PathStyleSuiteHolder>;
using ScopedPathSuite = ScopedSuiteOf<PathSuiteHolder>;
using ScopedUndoSuite = ScopedSuiteOf<UndoSuiteHolder>;

// Throws "<stage> (SDK <code>)"; kept out of line so the template stays small.
[[noreturn]] void ThrowScopedSuiteError(ASErr code, const char* name);

template <class Holder>
ScopedSuiteOf<Holder>::ScopedSuiteOf(const SPBasicSuite* basic, const char* name, int32_t version)
    : basic_(basic), name_(name), version_(version) {
  ASErr code = AcquireHeldSuite(basic, name, version, &holder_);
  if (code != kNoErr) ThrowScopedSuiteError(code, name);
  table_ = holder_.Get();
}

}  // namespace pexa
