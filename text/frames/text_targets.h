// The target capture of Text Operations: each request item names a frame by the text the panel
// saw in it, its bounds and optionally its name, and is matched against the selected frames, so
// that a request written against an earlier read fails instead of touching a changed frame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/json/json_value.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_text_frame.h"

namespace pexa {

inline constexpr size_t kMaxTextTargets = 300;
inline constexpr size_t kMaxTargetTextBytes = 8192;

struct TextTarget {
  AIArtHandle art = nullptr;
  const JsonValue* item = nullptr;  // borrowed from the parsed request
  int32_t length = 0;               // UTF-16 units of the frame's text
  std::u16string text;              // the item's text, length units
};

// One target per item, in item order; throws with the texts of each check.
std::vector<TextTarget> CaptureTextTargets(const AIArtSuite* art, const AITextFrameSuite* textFrames,
                                           const std::vector<AIArtHandle>& selectedFrames, const JsonValue& items);

}  // namespace pexa
