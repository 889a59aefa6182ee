// Draw Batch: stroked, unfilled paths created in the panel's tagged empty group, each read back
// and compared with the request; on any failure every path this request made is disposed of.
//
// Throws on every failure; writeAttempted is set before the first path is made, cleaned when a
// failed batch was removed entirely ("Batch draw cleanup failed; inspect artwork and undo" when
// it could not be).
#pragma once
#include <cstddef>
#include <vector>

#include "core/json/json_value.h"
#include "sdk/ai_art_types.h"
#include "sdk/ai_geometry.h"
#include "sdk/sp_basic.h"

namespace pexa {

inline constexpr size_t kMaxDrawPaths = 5000;
inline constexpr size_t kMaxDrawPoints = 30000;

struct DrawPathSpec {
  std::vector<AIPathSegment> segments;
  bool closed = false;
  double strokeWidth = 1.0;
  AIColor strokeColor{};
};

std::vector<DrawPathSpec> ParseDrawPaths(const SPBasicSuite* basic, const JsonValue& request);

size_t DrawPathBatch(const SPBasicSuite* basic, const JsonValue& request, bool* writeAttempted, bool* cleaned);

// Both coordinates within 0.001.
bool PathPointsClose(const AIRealPoint& a, const AIRealPoint& b);

}  // namespace pexa
