// A table slot whose function the plug-in does not use: it answers '!IMP' if ever called.
#pragma once
#include "sdk/sp_basic.h"

namespace simhost {

ASErr UnimplementedFunction();
inline SPSuiteFn Unimplemented() { return reinterpret_cast<SPSuiteFn>(UnimplementedFunction); }

}  // namespace simhost
