// Path Snapshot: the anchors of the selected paths that a request names by identity (bounds
// within 0.05 on every side, point count and closure), each named path matched exactly once.
// The exact form gives every double as the document holds it and must name every selected path.
//
// Every failure throws its message; the snapshot changes nothing.
#pragma once
#include <cstdint>

#include "core/json/json_value.h"
#include "sdk/ai_geometry.h"
#include "sdk/sp_basic.h"

namespace pexa {

JsonValue ReadPathSnapshot(const SPBasicSuite* basic, const JsonValue& request);

// floor(x / 0.05) of a finite |x| < 10,000,000; "Invalid path identity bounds" otherwise.
int64_t PathIdentityCell(double x);

// [x, y] of a finite point within the JSON number range.
JsonValue PathPointToJson(const AIRealPoint& point);
// The reverse: an array of exactly two finite numbers below 10,000,000 in magnitude.
AIRealPoint ParsePathPoint(const JsonValue& value);

}  // namespace pexa
