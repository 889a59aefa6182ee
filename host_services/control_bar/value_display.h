// A control's stored value shown in whatever window shows it: a number field, a toggle, a select,
// the field of a numeric action or the button of a choice action. Nothing happens for an index
// without a window (there are none without a desktop).
#pragma once
#include <cstddef>

namespace pexa {

void RefreshControlValue(size_t index);

}  // namespace pexa
