#include "prepress/legacy/trap_selector_options.h"

#include <cmath>

#include "core/json/json_value.h"
#include "core/raw_json/raw_json.h"
#include "prepress/legacy/legacy_numbers.h"

namespace pexa {
namespace {

// strtod also reads "Infinity", "nan" and "1e999": such a value would give infinite widths,
// undefined integer conversions and a reply that is not JSON, so it counts as absent.
bool ReadNumber(const std::string& payload, const char* key, double* out) {
  double value = 0;
  if (!ReadRawJsonNumber(payload, key, &value)) return false;
  if (!std::isfinite(value) || std::fabs(value) > kMaxJsonNumberMagnitude) return false;
  *out = value;
  return true;
}

}  // namespace

TrapSelectorOptions ReadTrapSelectorOptions(const std::string& payload) {
  TrapSelectorOptions o;
  double v = 0;
  if (ReadNumber(payload, "distancePt", &v) && v > 0) o.distancePt = v;
  if (ReadNumber(payload, "joinType", &v)) {
    const double join = RoundHalfAway(v);
    o.joinType = join == 0 ? 0 : join == 2 ? 2 : 1;
  }
  if (ReadNumber(payload, "position", &v)) {
    const double position = RoundHalfAway(v);
    o.position = position == 1 ? 1 : position == 2 ? 2 : 0;
  }
  bool b = false;
  if (ReadRawJsonBool(payload, "reverse", &b)) o.reverse = b;
  if (ReadNumber(payload, "overshootPt", &v) && v > 0) o.overshootPt = v;
  if (ReadRawJsonBool(payload, "closeGap", &b)) o.closeGap = b;
  if (ReadNumber(payload, "closeGapPt", &v) && v > 0) o.closeGapPt = v;
  if (ReadNumber(payload, "rasterPpi", &v) && v > 0) o.rasterPpi = v;
  if (ReadRawJsonBool(payload, "trapToWhite", &b)) o.trapToWhite = b;
  return o;
}

}  // namespace pexa
