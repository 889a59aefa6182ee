// What the host's Raster suite lets a test see and spoil: the art slice of every tile call it
// carried out, and three faults of a host that answers success but does not do what was asked
// (a matrix read back off by a chosen amount, a tile read that copies fewer pixels than asked,
// an overprint flag that stays off); what the Rasterize suite's next rendering does wrong; and a
// mask flag that its setter leaves as it was. Each hook is off in a new host.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "simhost/document/art.h"

#include "sdk/suites/ai_raster.h"
#include "sdk/suites/ai_rasterize.h"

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

// Each applies to the next Rasterize call that succeeds, then clears itself.
struct RasterizeHooks {
  struct Format {
    int16_t colorSpace;
    int16_t bitsPerPixel;
  };
  struct Size {
    int32_t width;
    int32_t height;
  };
  // The rendering comes back in this colour space and depth, its pixels cleared.
  std::optional<Format> nextFormat;
  // Nothing is rendered: the raster is a clear ARGB raster of this size over the area's corner.
  std::optional<Size> nextSize;
  // The raster is put directly above the art it was to go into or beside, not where asked.
  bool nextOutside = false;
  // The next rendering of this rasterise type answers 'PARM' and makes nothing.
  std::optional<int32_t> refuseType;
};

// Every Rasterize call that reached the rendering, in order: what it asked for.
struct RasterizeLog {
  struct Call {
    AIRasterizeSettings settings;
    AIRealRect area;  // as passed; all zero when none was
    int16_t paintOrder;
  };
  std::vector<Call> calls;
};

struct MaskHooks {
  // The setter of this flag answers 0 and leaves the flag as it was.
  bool OpacityMask::*keptFlag = nullptr;
};

}  // namespace simhost
