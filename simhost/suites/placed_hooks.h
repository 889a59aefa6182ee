// What the host's Placed suite lets a test change: placed art whose file holds several objects
// (a PDF page, say), so that embedding it gives a group holding the image instead of the image.
#pragma once
#include <set>
#include <string>

#include "simhost/document/art.h"

namespace simhost {

struct PlacedHooks {
  std::set<std::string> multiObjectFiles;  // linked file paths
};

}  // namespace simhost
