// The function at one position of a host suite table, in the argument form the caller names.
#pragma once
#include <cstddef>

#include "core/suites/suite_ref.h"
#include "sdk/sp_basic.h"

namespace pexa {

template <class Fn>
Fn SuiteFunction(const void* table, size_t position) {
  return reinterpret_cast<Fn>(static_cast<const SPSuiteFn*>(table)[position]);
}

// Position 0 of any reference with two pointer arguments: the Undo suite's undo and redo texts,
// the Path suite's segment count.
template <class A, class B>
ASErr CallSuiteSlot0(const SuiteRef& suite, A* a, B* b) {
  return SuiteFunction<ASErr (*)(A*, B*)>(suite.Table(), 0)(a, b);
}

}  // namespace pexa
