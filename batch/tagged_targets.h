// Targets of Clone Batch and Transform Art named by a locator tag instead of by the selection:
// "targetTag" names the tag, "targetTokens" one token per item; each token must be carried by
// exactly one object in or below the selected ones, and no target may lie inside another.
//
// Every function answers a host code ('PARM' for a refusal) and throws nothing.
#pragma once
#include <string>
#include <vector>

#include "sdk/sp_basic.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_tag.h"

namespace pexa {

// Replaces the targets with the tagged objects when the payload names a tag; leaves them
// without one.
ASErr SelectTaggedTargets(const SPBasicSuite* basic, const AIArtSuite* art, const std::string& payload,
                          size_t itemCount, std::vector<AIArtHandle>* targets);

ASErr MatchTaggedTargets(const AIArtSuite* art, const AITagSuite* tags, const std::vector<AIArtHandle>& objects,
                         const std::string& tag, const std::vector<std::string>& tokens,
                         std::vector<AIArtHandle>* targets);

// Removes the payload's locator tag from a copy, so that it stays on the target alone.
ASErr RemoveCopyTargetTag(const SPBasicSuite* basic, const std::string& payload, AIArtHandle copy);

}  // namespace pexa
