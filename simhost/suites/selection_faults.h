// A fault hook of the Art suite's attribute setter: one art whose selection the host refuses
// (answers `code`) or ignores (answers 0 and changes nothing), for as long as it is set. Only
// calls that select (selection bits set under the mask) are affected.
#pragma once
#include "sdk/sp_basic.h"
#include "simhost/document/art.h"

namespace simhost {

struct SelectionFaults {
  ArtId art = ArtId::None;
  ASErr code = 0;  // 0: the selection is ignored
};

}  // namespace simhost
