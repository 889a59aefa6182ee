// Clone Batch, items protocol: one duplicate per requested copy of each proven target, placed
// directly above it, given masks of its own and transformed; any failure deletes every copy made.
//
// Nothing throws: a host code, a text (the reply or the failure) and the success flag.
#pragma once
#include <string>
#include <vector>

#include "batch/clone_items.h"
#include "sdk/sp_basic.h"

namespace pexa {

// `presetItems` and `presetTargets` come from the quick run (null: read from the payload and the
// selection); `created`, when given, receives the copies on success.
ASErr RunCloneBatch(const SPBasicSuite* basic, const std::string& payload, std::string& text, bool& success,
                    const std::vector<CloneItem>* presetItems, std::vector<AIArtHandle>* created,
                    const std::vector<AIArtHandle>* presetTargets);

}  // namespace pexa
