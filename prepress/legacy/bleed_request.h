// The request of the older "Bleed" selector, read leniently from the raw payload: a key is found
// anywhere in the text, malformed JSON and unknown keys are ignored, and every limit is clamped
// rather than refused. A width that is not finite, or beyond the JSON number limit (1e7), keeps
// its default. Nothing here fails.
#pragma once
#include <cstdint>
#include <string>

namespace pexa {

inline constexpr double kPointsPerMm = 2.834645669291339;

struct BleedRequest {
  double bleedPt = 0;
  double innerPt = 0;
  double ppi = 0;
  int32_t maxPixels = 0;
  int32_t bucketShift = 0;
  int32_t maxBuckets = 0;
  int32_t maxPaths = 0;
  std::string spotName;  // left empty here: SetBleedDefaults names the cut spot
};

void SetBleedDefaults(BleedRequest& request);
BleedRequest ReadBleedRequest(const std::string& payload);

}  // namespace pexa
