// Suite tables as slots. The plug-in reads a table as its suite header's struct; where a version
// inserts or moves functions, the table is written by position instead, one slot at a time.
#pragma once
#include <cstddef>
#include <cstring>
#include <vector>

#include "sdk/sp_basic.h"

namespace simhost {

// The one place simhost turns a host function into a table slot, for tables written by
// position (a version that inserts or moves functions has no struct of its own).
template <class R, class... P>
SPSuiteFn SlotOf(R (*fn)(P...)) {
  return reinterpret_cast<SPSuiteFn>(fn);  // the plug-in calls it in the form its header gives for the slot
}

// A table struct's slots in order, and a table struct whose every slot is `fill`.
template <class Table>
std::vector<SPSuiteFn> SlotsOf(const Table& table) {
  static_assert(sizeof(Table) % sizeof(SPSuiteFn) == 0);
  std::vector<SPSuiteFn> slots(sizeof(Table) / sizeof(SPSuiteFn));
  std::memcpy(slots.data(), &table, sizeof(Table));
  return slots;
}
template <class Table>
Table TableFilledWith(SPSuiteFn fill) {
  const std::vector<SPSuiteFn> slots(sizeof(Table) / sizeof(SPSuiteFn), fill);
  Table table;
  std::memcpy(&table, slots.data(), sizeof(Table));
  return table;
}

}  // namespace simhost
