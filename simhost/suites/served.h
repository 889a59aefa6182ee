// How the host's suite functions are served: each table slot records its call in the suite-call
// journal, answers the failure a test switched on for it, and otherwise runs the function that
// computes the answer from the document.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "sdk/sp_basic.h"
#include "simhost/host.h"
#include "simhost/suites/suite_calls.h"
#include "simhost/suites/unimplemented.h"

namespace simhost {

template <const char* Suite, int32_t Version, size_t Position, auto Impl, class Fn = decltype(Impl)>
struct Served;

template <const char* Suite, int32_t Version, size_t Position, auto Impl, class R, class... A>
struct Served<Suite, Version, Position, Impl, R (*)(A...)> {
  static R Call(A... a) {
    Host& host = Host::Current();
    SuiteCalls& calls = host.Service<SuiteCalls>();
    if (calls.Enabled()) calls.Record(Suite, Version, Position, ArgumentWords(a...));
    if (ASErr code = host.Suites().FunctionFailure(Suite, Version, Position)) {
      if constexpr (std::is_same_v<R, ASErr>) {
        return code;
      } else if constexpr (!std::is_void_v<R>) {
        return R{};
      } else {
        return;
      }
    }
    return Impl(a...);
  }
};

// A table of `size` slots answering '!IMP' until filled: Put<position, function>() fills one.
template <const char* Suite, int32_t Version>
class ServedTable {
 public:
  explicit ServedTable(size_t size) : table_(size, Unimplemented()) {}
  template <size_t Position, auto Impl>
  ServedTable& Put() {
    table_.at(Position) = reinterpret_cast<SPSuiteFn>(&Served<Suite, Version, Position, Impl>::Call);
    return *this;
  }
  std::vector<SPSuiteFn> Take() { return std::move(table_); }

 private:
  std::vector<SPSuiteFn> table_;
};

}  // namespace simhost
