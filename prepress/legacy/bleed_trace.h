// The last stage of the older "Bleed" selector: each colour bucket becomes a 1-bit raster that
// the host traces into outlines; a bucket's outlines become the members of one compound path,
// filled even-odd with the bucket's average colour (so rings keep their holes), in a new group
// "PexaBleed" at the top of the layer "PexaBleed" below the user's current layer. Errors before
// the group exists answer the host code; after it, a bucket or path that fails is skipped.
#pragma once
#include <cstdint>
#include <vector>

#include "prepress/legacy/bleed_band.h"
#include "prepress/legacy/bleed_suites.h"

namespace pexa {

inline constexpr char kBleedLayerTitle[] = "PexaBleed";
inline constexpr int32_t kMaxTracedSegments = 32767;

struct BleedTraceResult {
  int32_t bleedPaths = 0;  // compound path members written
  bool truncated = false;
  int32_t skippedOutlines = 0;  // fewer than 3 or more than 32,767 corners, or refused by the host
  int32_t skippedBuckets = 0;   // no raster or no tracing
};

// The layer titled "PexaBleed", or a new one below the current layer (at the bottom without one).
ASErr FindOrCreateBleedLayer(const BleedSuites& s, AILayerHandle* layer, bool* created);

// Where pixel (x, y) of a bucket bitmap lies in artwork points: area's top-left plus the
// bucket's box corner, y up.
struct BucketFrame {
  double scale, x0, y0;
};
BucketFrame BucketFrameOf(const HostRect& area, double ppi, int32_t minX, int32_t minY);

ASErr TraceBucketsToPaths(const BleedSuites& s, const ColourBucketMap& buckets, const HostRect& area, int32_t width,
                          double ppi, const BleedRequest& request, BleedTraceResult& result);

}  // namespace pexa
