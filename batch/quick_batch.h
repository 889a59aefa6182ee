// The quick protocol of Clone Batch and Transform Art: a repeat pattern (direction, offset,
// rotation or mirror) for the current selection, turned into items for the items runs, with
// the result selected afterwards.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "batch/clone_items.h"
#include "core/json/json_value.h"
#include "sdk/ai_geometry.h"
#include "sdk/sp_basic.h"

namespace pexa {

enum class QuickMode { kClone = 0, kTransform = 1 };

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

// A number "quickProtocol" at brace depth 1, whatever its value.
bool IsQuickRequest(const std::string& payload);

QuickCloneSettings ParseQuickRequest(const JsonValue& request, QuickMode mode);
// "快速复制整数参数无效" unless an integral number within [low, high].
int32_t ReadQuickInteger(const JsonValue& value, int32_t low, int32_t high);
std::vector<ItemTransform> BuildQuickTransforms(const QuickCloneSettings& settings, const AIRealRect& bounds);

// Always 0; every failure is answered with its own JSON error object.
ASErr RunQuickBatch(const SPBasicSuite* basic, const std::string& payload, QuickMode mode, std::string& text,
                    bool& success);

}  // namespace pexa
