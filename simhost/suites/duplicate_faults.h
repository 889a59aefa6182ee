// Faults of a broken host's duplication, for the tests that prove a craft checks its working
// copies: set on the host (`host.Service<DuplicateFaults>()`), applied by the Art suite's
// DuplicateArt to every copy it makes until cleared. Without any set, copies are exact.
#pragma once
#include "simhost/document/document.h"

namespace simhost {

struct DuplicateFaults {
  bool shareLastChild = false;  // the copy's last child is the source's own
  Point shift{0, 0};            // every anchor and handle of every path in the copy moves by this
  Point outHandleShift{0, 0};   // the first path's first out handle moves by this
};

// Applies the host's faults to a fresh copy of `source`.
void ApplyDuplicateFaults(Document& doc, ArtId source, ArtId copy);

}  // namespace simhost
