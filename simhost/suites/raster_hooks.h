// What the host's Raster suite lets a test see and spoil: the art slice of every tile call it
// carried out, and three faults of a host that answers success but does not do what was asked
// (a matrix read back off by a chosen amount, a tile read that copies fewer pixels than asked,
// an overprint flag that stays off). Each hook is off in a new host.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "sdk/suites/ai_raster.h"

namespace simhost {

struct RasterHooks {
  std::vector<AISlice> tileWrites;  // art slices of the SetRasterTile calls that copied
  std::vector<AISlice> tileReads;   // art slices of the GetRasterTile calls that copied
  // Added to a, b, c, d, tx and ty of every matrix GetRasterMatrix reads back.
  std::array<double, 6> matrixReadOffset{};
  // When not negative, a tile read copies only the first this many pixels of its slice (0:
  // nothing) and still answers 0.
  int64_t tileReadPixels = -1;
  // SetOverprint answers 0 and leaves the flag as it was.
  bool keepOverprint = false;
};

}  // namespace simhost
