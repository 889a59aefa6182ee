// A table slot whose function the plug-in does not use: it answers '!IMP' if ever called.
#pragma once
#include "sdk/sp_basic.h"
#include "simhost/suites/slots.h"

namespace simhost {

ASErr UnimplementedFunction();
inline SPSuiteFn Unimplemented() { return SlotOf(&UnimplementedFunction); }
// A suite table struct every slot of which answers '!IMP', for the functions to be filled in.
template <class Table>
Table UnimplementedTable() {
  return TableFilledWith<Table>(Unimplemented());
}

}  // namespace simhost
