// One call through a slot of a host suite table taken by member. A slot the host left empty
// answers '!IMP', as a host without the function would, instead of jumping to null. Forwards to
// the call helper (core/suites/host_call.h) until its callers call HostCall themselves.
#pragma once
#include "core/suites/host_call.h"
#include "sdk/sp_basic.h"

namespace pexa {

template <class Fn, class... Args>
ASErr CallSuiteSlot(Fn fn, Args... args) {
  return host_call::Call(fn, args...);
}

}  // namespace pexa
