// The parsed quick request of Clone Batch and Transform Art.
#pragma once
#include <cstdint>
#include <string>

namespace pexa {

struct QuickCloneSettings {
  std::string mode;  // "direction", "offset", "rotate", "mirror"
  std::string axis;  // "horizontal" or "vertical" for a mirror
  int32_t count = 0;
  int32_t direction = 5;  // 3 x 3 grid, 1 top left ... 9 bottom right
  int32_t anchor = 5;
  int32_t selectionCount = 0;
  bool selectNew = false;
  double gap = 0;    // millimetres
  double x = 0;      // millimetres, to the right
  double y = 0;      // millimetres, downwards on the artboard
  double angle = 0;  // degrees
};

}  // namespace pexa
