// The request of the older "Trap" selector, read leniently: a key is found anywhere in the text,
// and a value of the wrong type, or a number that is not finite or beyond the JSON number limit,
// keeps the default. Nothing here fails.
#pragma once
#include <cstdint>
#include <string>

namespace pexa {

struct TrapSelectorOptions {
  double distancePt = 0.283465;  // 0.1 mm
  int32_t joinType = 1;          // 0 miter, 1 round, 2 bevel
  int32_t position = 0;          // 0 centred, 1 inside, 2 outside
  bool reverse = false;
  double overshootPt = 0;
  bool closeGap = false;
  double closeGapPt = 0.5;
  double rasterPpi = 0;  // above 0: the "vector" algorithm
  bool trapToWhite = false;
};

TrapSelectorOptions ReadTrapSelectorOptions(const std::string& payload);

}  // namespace pexa
