// One call through a slot of a host suite table taken by member. A slot the host left empty
// answers '!IMP', as a host without the function would, instead of jumping to null.
#pragma once
#include "sdk/sp_basic.h"

namespace pexa {

template <class Fn, class... Args>
ASErr CallSuiteSlot(Fn fn, Args... args) {
  return fn != nullptr ? fn(args...) : kUnimplementedCode;
}

}  // namespace pexa
