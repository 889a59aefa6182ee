// What a message changed in a document: its selection (art, anchors, key object) or its art
// (everything else), as the host tells plug-ins through its notifiers.
#pragma once
#include "simhost/document/undo.h"

namespace simhost {

struct Changes {
  bool selection = false;
  bool art = false;
  bool key = false;
};

// From what the changed objects were (`before`, as an open transaction keeps them) to what
// they are now; the cost is that of the objects `before` holds.
Changes Compare(const Delta& before, const DocumentState& now);

}  // namespace simhost
