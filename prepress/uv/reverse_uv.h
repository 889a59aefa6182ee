// Reverse UV: a varnish plate over an outer frame everywhere except where the artwork inside it
// lies. The frame is found among an outline run's working copies, checked to be a plain closed
// shape, taken out of the copies, and the inner UV area is cut out of its region.
//
// Every failure throws its user-visible text, host failures as "<stage> (SDK <code>)".
#pragma once
#include <unordered_set>
#include <vector>

#include "artwork/clip/types.h"
#include "prepress/engine/craft_outline_engine.h"
#include "sdk/ai_art_types.h"

namespace pexa {

struct ReverseUvFrame {
  AIArtHandle art = nullptr;
  clip::PathsD region;
};

// One candidate for the frame: an art and its geometric bounds (y up).
struct ReverseUvCandidate {
  AIArtHandle art;
  AIRealRect bounds;
};

struct ReverseUvCollector {
  CraftOutlineEngine& engine;
  std::vector<ReverseUvCandidate> candidates;
  std::unordered_set<AIArtHandle> visited;
};

// Opens plain groups, takes clip groups and every other visible non-guide art as one candidate;
// "逆向 UV 选区过于复杂" at depth 60, past 20,000 objects or for an object met twice.
void CollectReverseUvCandidates(ReverseUvCollector& collector, AIArtHandle art, int depth);

// The one closed shape that spans every candidate and is the largest; "请同时选中一个闭合外框和内部
// UV 图形" below two candidates, "无法确定唯一外框，请只选中一个包围内部 UV 的闭合外框" for none or
// two of equal area, the appearance refusal for it or its containers up to the copies group.
ReverseUvFrame FindReverseUvFrame(CraftOutlineEngine& engine, AIArtHandle copies);

// The frame's region less the inner UV area, which must lie within the frame grown by 2t, meet
// it, and leave something of it.
clip::PathsD ReverseUvRegions(CraftOutlineEngine& engine, const ReverseUvFrame& frame, const clip::PathsD& paint);

}  // namespace pexa
