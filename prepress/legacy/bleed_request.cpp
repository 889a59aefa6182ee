#include "prepress/legacy/bleed_request.h"

#include <algorithm>
#include <cmath>

#include "core/json/json_value.h"
#include "core/raw_json/raw_json.h"
#include "prepress/legacy/legacy_numbers.h"

namespace pexa {
namespace {

// The value rounded or truncated, then clamped before it becomes an integer, so that a number
// too large for 32 bits gives the clamp's bound.
int32_t Clamped(double value, double low, double high) {
  if (std::isnan(value)) return static_cast<int32_t>(low);
  return static_cast<int32_t>(std::clamp(value, low, high));
}

// A width counts only when finite and within the limit of every JSON number here.
bool ReadFinite(const std::string& payload, const char* key, double* out) {
  double v = 0;
  if (!ReadRawJsonNumber(payload, key, &v) || !std::isfinite(v) || std::fabs(v) > kMaxJsonNumberMagnitude) return false;
  *out = v;
  return true;
}

}  // namespace

void SetBleedDefaults(BleedRequest& r) {
  r.bleedPt = 2 * kPointsPerMm;
  r.innerPt = 0.5 * kPointsPerMm;
  r.ppi = 300;
  r.maxPixels = 9000000;
  r.bucketShift = 4;
  r.maxBuckets = 640;
  r.maxPaths = 3000;
  r.spotName = "pexa_cut";
}

BleedRequest ReadBleedRequest(const std::string& payload) {
  BleedRequest r;
  SetBleedDefaults(r);
  double v = 0;
  if (ReadFinite(payload, "bleedPt", &v) && v > 0) r.bleedPt = v;
  else if (ReadFinite(payload, "bleedMm", &v) && v > 0) r.bleedPt = v * kPointsPerMm;
  if (ReadFinite(payload, "innerPt", &v) && v >= 0) r.innerPt = v;
  else if (ReadFinite(payload, "innerMm", &v) && v >= 0) r.innerPt = v * kPointsPerMm;
  // "ppi" counts only when "rasterPpi" is absent; a present "rasterPpi" of 0 keeps the default.
  if (ReadRawJsonNumber(payload, "rasterPpi", &v)) {
    if (v > 0) r.ppi = v;
  } else if (ReadRawJsonNumber(payload, "ppi", &v) && v > 0) {
    r.ppi = v;
  }
  r.ppi = std::isnan(r.ppi) ? 300 : std::clamp(r.ppi, 72.0, 1200.0);
  if (ReadRawJsonNumber(payload, "maxPixels", &v) && v >= 1000000) r.maxPixels = Clamped(std::trunc(v), 1000000, 25000000);
  r.maxPixels = std::min(r.maxPixels, 25000000);
  if (ReadRawJsonNumber(payload, "bucketShift", &v)) r.bucketShift = Clamped(RoundHalfAway(v), 3, 7);
  if (ReadRawJsonNumber(payload, "maxBuckets", &v) && v > 0) r.maxBuckets = Clamped(RoundHalfAway(v), 64, 2000);
  if (ReadRawJsonNumber(payload, "maxPaths", &v) && v > 0) r.maxPaths = Clamped(RoundHalfAway(v), 100, 10000);
  std::string name;
  if (ReadRawJsonString(payload, "spotName", &name) && !name.empty()) r.spotName = name;
  return r;
}

}  // namespace pexa
