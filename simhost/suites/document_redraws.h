// The Document suite's redraw after a selection change, counted so that a test sees the plug-in
// asked for it, and fault hooks for it and for reading the text selection: while a code is set
// the call answers it and does nothing. A host that never made the service has no faults.
#pragma once
#include "sdk/sp_basic.h"

namespace simhost {

struct DocumentRedraws {
  int count = 0;                 // redraws done
  ASErr redrawFault = 0;         // RedrawDocument answers this when set
  ASErr textSelectionFault = 0;  // GetTextSelection answers this when set
};

}  // namespace simhost
