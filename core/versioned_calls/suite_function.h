// The function at one position of a host suite table, in the argument form the caller names.
#pragma once
#include <cstddef>

#include "core/suites/host_call.h"
#include "core/suites/suite_ref.h"
#include "sdk/sp_basic.h"

namespace pexa {

// Forwards to HostCallAt (core/suites/host_call.h) until its callers call it themselves. A slot
// the host left empty gives a stand-in whose call answers '!IMP' (a drawing call draws nothing).
template <class Fn>
Fn SuiteFunction(const void* table, size_t position) {
  const Fn fn = host_call::SlotAt<Fn>(table, position);
  return fn != nullptr ? fn : &host_call::Form<Fn>::Absent;
}

// Position 0 of any reference with two pointer arguments: the Undo suite's undo and redo texts,
// the Path suite's segment count.
template <class A, class B>
ASErr CallSuiteSlot0(const SuiteRef& suite, A* a, B* b) {
  return HostCallAt<ASErr (*)(A*, B*)>(suite.Table(), 0, a, b);
}

}  // namespace pexa
