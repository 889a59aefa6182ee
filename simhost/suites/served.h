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
#include "simhost/suites/slots.h"
#include "simhost/suites/suite_call_epilogue.h"
#include "simhost/suites/suite_calls.h"
#include "simhost/suites/unimplemented.h"

namespace simhost {

// The positions a version inserts into the layout of its suite's table struct, in ascending
// order and numbered as in that version; the struct's own positions move past them.
template <size_t... Inserted>
struct Inserts {
  static constexpr size_t kCount = sizeof...(Inserted);
  static constexpr size_t kAt[kCount + 1] = {Inserted..., SIZE_MAX};
  // The version's position of the struct's `position`.
  static constexpr size_t Map(size_t position) {
    for (size_t i = 0; i < kCount; ++i)
      if (kAt[i] <= position) ++position;
    return position;
  }
  static constexpr bool IsInserted(size_t position) { return ((position == Inserted) || ...); }
  static constexpr size_t IndexOf(size_t position) {
    size_t i = 0;
    while (kAt[i] != position) ++i;
    return i;
  }
};

// A member's position in its table struct.
template <class Table, class Fn>
size_t MemberPosition(Fn Table::*member) {
  static const Table probe{};
  const void* slot = &(probe.*member);
  const void* first = &probe;
  return static_cast<size_t>(static_cast<const char*>(slot) - static_cast<const char*>(first)) / sizeof(SPSuiteFn);
}

// Where a served function sits: at a member of the table struct (moved as the version's layout
// moves it), or at a position the version inserts.
template <auto Member, class Layout>
struct AtMember {
  static size_t Position() { return Layout::Map(MemberPosition(Member)); }
};
template <size_t P>
struct AtPosition {
  static size_t Position() { return P; }
};

template <const char* Suite, int32_t Version, class Where, auto Impl, class Fn = decltype(Impl)>
struct Served;

template <const char* Suite, int32_t Version, class Where, auto Impl, class R, class... A>
struct Served<Suite, Version, Where, Impl, R (*)(A...)> {
  static R Call(A... a) {
    Host& host = Host::Current();
    const size_t position = Where::Position();
    SuiteCalls& calls = host.Service<SuiteCalls>();
    if (calls.Enabled()) calls.Record(Suite, Version, position, ArgumentWords(a...));
    if (ASErr code = host.Suites().FunctionFailure(Suite, Version, position)) {
      if constexpr (std::is_same_v<R, ASErr>) {
        return code;
      } else if constexpr (!std::is_void_v<R>) {
        return R{};
      } else {
        return;
      }
    }
    // What the call changed may have to be told to the plug-in before it goes on.
    struct AfterCall {
      Host& host;
      ~AfterCall() {
        if (SuiteCallEpilogue* epilogue = host.FindService<SuiteCallEpilogue>()) epilogue->Run();
      }
    } after{host};
    return Impl(a...);
  }
};

// A table of the suite header's struct `Table`, every slot answering '!IMP' until filled:
// Put<&Table::Member, function>() fills one member, the function's type being the member's.
// A version whose layout inserts positions into the struct's (`Layout`) gets the struct's
// functions moved past them; PutInserted<position, function>() fills an inserted one.
template <const char* Suite, int32_t Version, class Table, class Layout = Inserts<>>
class ServedTable {
 public:
  ServedTable() : table_(UnimplementedTable<Table>()), inserted_(Layout::kCount, Unimplemented()) {}
  template <auto Member, auto Impl>
  ServedTable& Put() {
    table_.*Member = &Served<Suite, Version, AtMember<Member, Layout>, Impl>::Call;
    return *this;
  }
  template <size_t Position, auto Impl>
  ServedTable& PutInserted() {
    static_assert(Layout::IsInserted(Position));
    inserted_[Layout::IndexOf(Position)] = SlotOf(&Served<Suite, Version, AtPosition<Position>, Impl>::Call);
    return *this;
  }
  // The version's table, slot by slot.
  std::vector<SPSuiteFn> Take() const {
    const std::vector<SPSuiteFn> own = SlotsOf(table_);
    std::vector<SPSuiteFn> slots;
    size_t next = 0;
    for (size_t position = 0; position < own.size() + Layout::kCount; ++position)
      slots.push_back(Layout::IsInserted(position) ? inserted_[Layout::IndexOf(position)] : own[next++]);
    return slots;
  }

 private:
  Table table_;
  std::vector<SPSuiteFn> inserted_;
};

}  // namespace simhost
