/*
 * Runs a selection-only art query and walks each object it returns for text frames. One
 * TextFrameWalk serves the whole call, so its visited set spans all the subtrees. The first host
 * error ends the call before the caller's list is touched.
 */
#include "text/frames/text_frame_walk.h"

#include "artwork/selection/art_query.h"
#include "core/suites/host_call.h"

namespace pexa {

ASErr CollectSelectedTextFrames(const AIArtSuite* art, const AIMatchingArtSuite* matching, const AIMdMemorySuite* memory,
                                std::vector<AIArtHandle>* out, bool* noSelection) {
  ArtQueryRun run;
  run.artSuite = art;
  InitArtQuery(run.query);
  run.query.selectOnly = true;
  std::vector<AIArtHandle> scope;
  if (ASErr code = run.CollectScopeArt(matching, memory, &scope); code != kNoErr) return code;
  // Written before the walk, so it can be set even when a later host call fails. A selection
  // without text gives false and an empty list.
  if (noSelection != nullptr) *noSelection = scope.empty();
  TextFrameWalk walk;
  walk.artSuite = art;
  for (AIArtHandle object : scope)
    if (ASErr code = CollectTextFramesUnder(walk, object); code != kNoErr) return code;
  *out = std::move(walk.frames);
  return kNoErr;
}

ASErr CollectTextFramesUnder(TextFrameWalk& walk, AIArtHandle art) {
  // When a group and its child are both in scope, the child is reached through the group and its
  // own turn ends here.
  if (art == nullptr || !walk.visited.insert(art).second) return kNoErr;
  int16_t type = 0;
  if (ASErr code = HostCall(walk.artSuite, &AIArtSuite::GetArtType, art, &type); code != kNoErr) return code;
  if (type == kAITextFrameArt) walk.frames.push_back(art);
  AIArtHandle child = nullptr;
  if (ASErr code = HostCall(walk.artSuite, &AIArtSuite::GetArtFirstChild, art, &child); code != kNoErr) return code;
  while (child != nullptr) {
    if (ASErr code = CollectTextFramesUnder(walk, child); code != kNoErr) return code;
    AIArtHandle next = nullptr;
    if (ASErr code = HostCall(walk.artSuite, &AIArtSuite::GetArtSibling, child, &next); code != kNoErr) return code;
    child = next;
  }
  return kNoErr;
}

}  // namespace pexa
