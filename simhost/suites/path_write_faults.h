// Faults of a host that quietly changes what a plug-in writes into paths: overprint flags
// dropped when a style is set, coordinates rounded or shifted when segments are set. A test switches them
// on through host.Service<PathWriteFaults>(); a host that never made the service writes exactly.
#pragma once
#include <cmath>

#include "simhost/host.h"

namespace simhost {

struct PathWriteFaults {
  bool dropOverprint = false;  // fill and stroke overprint stored as off
  double roundTo = 0;          // above 0: anchors and handles stored as multiples of it
  double shiftX = 0;           // added to every stored anchor's and handle's x

  double Round(double v) const { return roundTo > 0 ? std::round(v / roundTo) * roundTo : v; }
};

inline const PathWriteFaults* CurrentPathWriteFaults() {
  return Host::HasCurrent() ? Host::Current().FindService<PathWriteFaults>() : nullptr;
}

}  // namespace simhost
