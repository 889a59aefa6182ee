// A held host suite: what was asked for, what was obtained, the table, and an optional
// process-wide slot (read by the SDK-style wrapper classes) that it fills and later restores.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/suites/compatible_suite.h"
#include "core/suites/suite_acquire.h"
#include "sdk/sp_basic.h"

namespace pexa {

// A plain holder acquires exactly the version asked for. The compatible holders below derive
// from it and fall forward to newer versions through their adapter.
class SuiteHolder {
 public:
  explicit SuiteHolder(PublishedSlot publishSlot = nullptr) : SuiteHolder(publishSlot, nullptr, nullptr) {}
  ~SuiteHolder() { Release(); }
  SuiteHolder(const SuiteHolder&) = delete;
  SuiteHolder& operator=(const SuiteHolder&) = delete;

  // 0 without a second host request when already holding (basic, name, version); 'PARM' when
  // holding anything else or when basic or name is null.
  [[nodiscard]] ASErr Acquire(const SPBasicSuite* basic, const char* name, int32_t version);
  // Puts the slot back (unless someone else has written it since) and releases at the
  // obtained version. Harmless on an empty holder.
  void Release();

  const void* Get() const { return table_; }
  // The table read as its header's struct: a compatible holder's adapter is laid out as the
  // requested version's.
  template <class Suite>
  const Suite* As() const {
    return static_cast<const Suite*>(table_);
  }
  int32_t ObtainedVersion() const { return obtained_; }
  int32_t RequestedVersion() const { return requested_; }
  const char* Name() const { return name_; }
  const SPBasicSuite* Basic() const { return basic_; }

 protected:
  SuiteHolder(PublishedSlot publishSlot, const CompatibleSuite* kind, SPSuiteFn* adapter)
      : kind_(kind), adapter_(adapter), slot_(publishSlot) {}

 private:
  const SPBasicSuite* basic_ = nullptr;
  const char* name_ = nullptr;
  int32_t requested_ = 0;
  int32_t obtained_ = 0;
  const CompatibleSuite* kind_;  // null for a plain holder
  SPSuiteFn* adapter_;           // the derived holder's inline adapter storage
  const void* table_ = nullptr;
  PublishedSlot slot_;
  const void* saved_ = nullptr;
};

// A holder for one compatible suite, its adapter stored inline: it must not be moved or copied
// while holding, since the table it hands out may point into it.
template <const CompatibleSuite& Kind>
class CompatibleSuiteHolder : public SuiteHolder {
 public:
  explicit CompatibleSuiteHolder(PublishedSlot publishSlot = nullptr) : SuiteHolder(publishSlot, &Kind, storage_) {}

 private:
  SPSuiteFn storage_[Kind.positions] = {};
};

using ArtStyleParserSuiteHolder = CompatibleSuiteHolder<kArtStyleParserCompatible>;
using ArtSuiteHolder = CompatibleSuiteHolder<kArtCompatible>;
using ArtboardSuiteHolder = CompatibleSuiteHolder<kArtboardCompatible>;
using DictionarySuiteHolder = CompatibleSuiteHolder<kDictionaryCompatible>;
using DocumentSuiteHolder = CompatibleSuiteHolder<kDocumentCompatible>;
using CraftDocumentSuiteHolder = CompatibleSuiteHolder<kCraftDocumentCompatible>;
using DocumentViewSuiteHolder = CompatibleSuiteHolder<kDocumentViewCompatible>;
using GradientSuiteHolder = CompatibleSuiteHolder<kGradientCompatible>;
using PathStyleSuiteHolder = CompatibleSuiteHolder<kPathStyleCompatible>;
using PathSuiteHolder = CompatibleSuiteHolder<kPathCompatible>;
using CraftPathSuiteHolder = CompatibleSuiteHolder<kCraftPathCompatible>;
using PlacedSuiteHolder = CompatibleSuiteHolder<kPlacedCompatible>;
using RasterizeSuiteHolder = CompatibleSuiteHolder<kRasterizeCompatible>;
using UndoSuiteHolder = CompatibleSuiteHolder<kUndoCompatible>;

// 'PARM' for a null holder, else holder->Acquire(basic, name, version). Works for every kind.
ASErr AcquireHeldSuite(const SPBasicSuite* basic, const char* name, int32_t version, SuiteHolder* holder);
// holder->Release() when non-null; the holder releases what it recorded.
void ReleaseHeldSuite(const SPBasicSuite* basic, const char* name, int32_t version, SuiteHolder* holder);

}  // namespace pexa
