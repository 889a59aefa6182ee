// The one way to call a host function: through the suite table's typed member,
//
//   ASErr e = HostCall(art, &AIArtSuite::GetArtType, handle, &type);
//
// or, where a version inserts functions and the function sits at another position than the
// table's member says, through its position in the argument form the suite header gives:
//
//   ASErr e = HostCallAt<AIUndoTransactionFn>(undo.Table(), kAIUndoTransactionPosition10);
//
// An empty slot, or a null table, is a function the host does not have: the call answers
// '!IMP' (kUnimplementedCode) for a code, false, 0 or null for a flag or a value, and does
// nothing for a drawing call, instead of jumping to null. A stage text is the caller's, through
// ThrowIfSdkError.
#pragma once
#include <cstddef>
#include <type_traits>
#include <utility>

#include "sdk/sp_basic.h"

namespace pexa {

namespace host_call {

// What a call of an empty slot answers, by the function's result type.
template <class R>
R Missing() {
  if constexpr (std::is_same_v<R, ASErr>) {
    return kUnimplementedCode;
  } else if constexpr (!std::is_void_v<R>) {
    return R{};
  }
}

template <class Fn>
struct Form;
template <class R, class... P>
struct Form<R (*)(P...)> {
  using Result = R;
  // Stands in for an empty slot where the caller keeps the function rather than calling it.
  static R Absent(P...) { return Missing<R>(); }
};
template <class Fn>
using ResultOf = typename Form<std::remove_cv_t<Fn>>::Result;
// The arguments given fit the function's form; a reserved SPSuiteFn slot has no form to call.
template <class Fn, class... A>
concept Fits = !std::is_same_v<std::remove_cv_t<Fn>, SPSuiteFn> && std::is_invocable_v<std::remove_cv_t<Fn>, A...>;

template <class Fn, class... A>
ResultOf<Fn> Call(Fn fn, A&&... args) {
  if (fn == nullptr) return Missing<ResultOf<Fn>>();
  return fn(std::forward<A>(args)...);
}

// The function at `position` of a table read as SPSuiteFn slots, in the form `Fn`; null for an
// empty slot or a null table.
template <class Fn>
Fn SlotAt(const void* table, size_t position) {
  static_assert(sizeof(Fn) == sizeof(SPSuiteFn));
  if (table == nullptr) return nullptr;
  const SPSuiteFn slot = static_cast<const SPSuiteFn*>(table)[position];
  return reinterpret_cast<Fn>(slot);  // the host's function at this position has the form its header gives
}

}  // namespace host_call

// A call through the member `member` of the suite table `suite`. The member may be declared
// const (`R (*const Member)(P...)`).
template <class Suite, class Member, class... A>
  requires host_call::Fits<Member, A...> && (!std::is_void_v<host_call::ResultOf<Member>>)
[[nodiscard]] host_call::ResultOf<Member> HostCall(const Suite* suite, Member Suite::*member, A&&... args) {
  if (suite == nullptr) return host_call::Missing<host_call::ResultOf<Member>>();
  return host_call::Call(suite->*member, std::forward<A>(args)...);
}
template <class Suite, class Member, class... A>
  requires host_call::Fits<Member, A...> && std::is_void_v<host_call::ResultOf<Member>>
void HostCall(const Suite* suite, Member Suite::*member, A&&... args) {
  if (suite != nullptr) host_call::Call(suite->*member, std::forward<A>(args)...);
}

// A call of the function at `position` of `table`, in the form `Fn` (a function pointer type).
template <class Fn, class... A>
  requires host_call::Fits<Fn, A...> && (!std::is_void_v<host_call::ResultOf<Fn>>)
[[nodiscard]] host_call::ResultOf<Fn> HostCallAt(const void* table, size_t position, A&&... args) {
  return host_call::Call(host_call::SlotAt<Fn>(table, position), std::forward<A>(args)...);
}
template <class Fn, class... A>
  requires host_call::Fits<Fn, A...> && std::is_void_v<host_call::ResultOf<Fn>>
void HostCallAt(const void* table, size_t position, A&&... args) {
  host_call::Call(host_call::SlotAt<Fn>(table, position), std::forward<A>(args)...);
}

}  // namespace pexa
