// Transform Art, items protocol: each proven target moved, turned and scaled by its item with its
// opacity masks; every item is attempted, failures are counted and nothing is rolled back.
//
// Nothing throws: a host code, a text (the reply or the refusal) and the success flag.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "batch/clone_items.h"
#include "sdk/sp_basic.h"

namespace pexa {

ASErr RunTransformArt(const SPBasicSuite* basic, const std::string& payload, std::string& text, bool& success,
                      const std::vector<TransformItem>* presetItems, int32_t* failedOut,
                      const std::vector<AIArtHandle>* presetTargets);

}  // namespace pexa
