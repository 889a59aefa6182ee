// Acquiring one host suite at exactly one version, and giving it back.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/suites/host_call.h"
#include "sdk/sp_basic.h"

namespace pexa {

// True when the basic suite can both acquire and release.
inline bool BasicSuiteComplete(const SPBasicSuite* basic) {
  return basic != nullptr && basic->AcquireSuite != nullptr && basic->ReleaseSuite != nullptr;
}

// Acquires (name, version). On return *out is non-null exactly when the code is 0. A failure is
// logged as "acquire suite: NAME vN error=CODE"; a success with a null table is given back and
// answered with 'PARM'.
ASErr AcquireSuite(const SPBasicSuite* basic, const char* name, int32_t version, const void** out);

// Gives (name, version) back to the host. Its answer is not used: a suite the host will not take
// back leaves the plug-in nothing to undo.
inline void GiveBackSuite(const SPBasicSuite* basic, const char* name, int32_t version) {
  (void)HostCall(basic, &SPBasicSuite::ReleaseSuite, name, version);
}

// Releases (name, version) when *table is set, then clears it.
void ReleaseSuite(const SPBasicSuite* basic, const char* name, int32_t version, const void** table);

// The acquisition step of plain holders: *obtained = version, then AcquireSuite.
ASErr AcquireSuiteExact(const SPBasicSuite* basic, const char* name, int32_t version, const void** out,
                        int32_t* obtained);

// Typed forms for callers that keep a pointer to the suite's table struct.
template <class Suite>
ASErr AcquireSuite(const SPBasicSuite* basic, const char* name, int32_t version, const Suite** out) {
  const void* table = nullptr;
  ASErr code = AcquireSuite(basic, name, version, out ? &table : nullptr);
  if (out) *out = static_cast<const Suite*>(table);
  return code;
}
template <class Suite>
void ReleaseSuite(const SPBasicSuite* basic, const char* name, int32_t version, const Suite** table) {
  const void* held = *table;
  ReleaseSuite(basic, name, version, &held);
  *table = nullptr;
}

// A process-wide pointer to a suite's table (the text engine's, read by the wrapper classes),
// kept in its own type: what acquires the suite fills it, what releases it empties it.
class PublishedSlot {
 public:
  constexpr PublishedSlot() = default;
  constexpr PublishedSlot(std::nullptr_t) {}
  template <class Suite>
  constexpr PublishedSlot(const Suite** slot) : slot_(slot), read_(&ReadAs<Suite>), write_(&WriteAs<Suite>) {}

  explicit operator bool() const { return slot_ != nullptr; }
  const void* Read() const { return read_(slot_); }
  void Write(const void* table) const { write_(slot_, table); }

 private:
  template <class Suite>
  static const void* ReadAs(void* slot) {
    return *static_cast<const Suite**>(slot);
  }
  template <class Suite>
  static void WriteAs(void* slot, const void* table) {
    *static_cast<const Suite**>(slot) = static_cast<const Suite*>(table);
  }
  void* slot_ = nullptr;
  const void* (*read_)(void*) = nullptr;
  void (*write_)(void*, const void*) = nullptr;
};

// Copies the function pointer at `index` of a host table into `destination`; true when non-null.
// The one primitive of the compatible suites' adapters, which copy slots without reading them.
inline bool CopySuiteSlot(SPSuiteFn& destination, const void* suite, size_t index) {
  destination = static_cast<const SPSuiteFn*>(suite)[index];
  return destination != nullptr;
}

}  // namespace pexa
