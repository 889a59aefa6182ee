// The pixel work of the older "Bleed" selector: which pixels lie inside the cut line, how deep
// inside and how far outside each lies, the artwork's colours taken from deep enough inside and
// spread outward over the band, and the band's coloured pixels grouped into a bounded number of
// colour buckets. All arrays have width x height entries, row-major from the top row. Nothing
// here fails with a host code; unusable input gives false or zero counts.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "prepress/legacy/bleed_cut_lines.h"
#include "prepress/legacy/bleed_request.h"

namespace pexa {

inline constexpr int kMaskInsideLevel = 128;
inline constexpr int kBlankInkSum = 8;
inline constexpr int kMinSourceAlpha = 24;
inline constexpr int kColourDistanceSlack = 3;

struct ColourBucket {
  std::vector<int32_t> pixels;
  uint64_t sumC = 0, sumM = 0, sumY = 0, sumK = 0;  // 64 bits: 32 wrap past 16,843,009 full-ink pixels
  int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
};
using ColourBucketMap = std::map<int32_t, ColourBucket>;

// Colours of the spread: a packed C M Y K byte colour (cyan in the top byte) where the colour
// distance is 0 or more; no colour where it is -1, whatever the packed value says.
struct BandColours {
  std::vector<uint32_t> colour;
  std::vector<int32_t> distance;
  int64_t seeds = 0;
};

bool ReadCutMask(const std::vector<RasterPlane>& mask, int32_t width, int32_t height, std::vector<uint8_t>& bits,
                 int64_t* insideCount);
// 4-neighbour steps from the nearest edge pixel (edge pixels 0); -1 outside.
void ComputeInsideDistance(const std::vector<uint8_t>& bits, int32_t width, int32_t height,
                           std::vector<int32_t>& distance);
// How far an outside pixel lies beyond the cut line: the Euclidean distance from its centre to
// the nearest inside pixel's centre less half a pixel, rounded up (1 next to the cut line, along
// an edge as many as 4-neighbour steps, round at corners), where it is at most bleedPx; -1
// elsewhere. Linear in the pixel count.
void ComputeOutsideDistance(const std::vector<uint8_t>& bits, int32_t width, int32_t height, int32_t bleedPx,
                            std::vector<int32_t>& distance);
uint8_t UnitToByte(double x);
bool SourcePixelColour(const std::vector<RasterPlane>& source, bool rgb, int64_t index, uint32_t* colour);
void SpreadSourceColours(const std::vector<RasterPlane>& source, bool rgb, const std::vector<uint8_t>& bits,
                         const std::vector<int32_t>& inside, int32_t width, int32_t height, int32_t innerPx,
                         int32_t maxColorDist, BandColours& out);
int32_t QuantiseColourKey(uint32_t colour, int32_t shift);
// Updates request.bucketShift to the shift the bucketing ended with.
void BuildColourBuckets(const std::vector<uint8_t>& bits, const std::vector<int32_t>& outside, const BandColours& colours,
                        int32_t bleedPx, int32_t maxColorDist, int32_t width, int32_t height, BleedRequest& request,
                        ColourBucketMap& buckets, int64_t* bandPixels);

struct BleedDiagnosticsInput {
  const std::vector<RasterPlane>* mask;
  const std::vector<uint8_t>* bits;
  const std::vector<int32_t>* inside;
  const std::vector<int32_t>* outside;
  const BandColours* colours;
  int64_t insideCount;
  int32_t bleedPx, innerPx, maxColorDist;
  int64_t bandPixels;
  size_t buckets;
};
void LogBleedDiagnostics(const BleedDiagnosticsInput& in);

}  // namespace pexa
