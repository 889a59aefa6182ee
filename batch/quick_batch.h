// The quick protocol of Clone Batch and Transform Art: a repeat pattern (direction, offset,
// rotation or mirror) for the current selection, turned into items for the items runs, with
// the result selected afterwards.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "batch/clone_items.h"
#include "batch/quick_settings.h"
#include "core/json/json_value.h"
#include "sdk/ai_geometry.h"
#include "sdk/sp_basic.h"

namespace pexa {

enum class QuickMode { kClone = 0, kTransform = 1 };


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
