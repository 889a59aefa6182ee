#include "artwork/selection/top_level_selection.h"

#include <unordered_set>

#include "artwork/selection/matched_art.h"
#include "core/log.h"
#include "core/suites/host_call.h"

namespace pexa {

namespace {
ASErr CollectTopLevel(const AIArtSuite* artSuite, const AIMatchingArtSuite* matching, const AIMdMemorySuite* memory,
                      std::vector<AIArtHandle>* out, bool fallbackWhenEmpty) {
  {
    MatchedArt top(matching, memory);
    if (ASErr code = top.QuerySpec(-1, kArtSelectedTopLevel, kArtSelectedTopLevel); code != kNoErr) return code;
    const bool matched = top.Count() > 0;
    if (matched && top.Array() == nullptr) return kBadParameterCode;  // a count without the art it counts
    if (matched) out->insert(out->end(), top.Array(), top.Array() + top.Count());
    if (fallbackWhenEmpty ? !out->empty() : matched) return kNoErr;
  }
  MatchedArt selected(matching, memory);
  if (ASErr code = selected.QuerySelected(); code != kNoErr) return code;
  if (selected.Count() > 0 && selected.Array() == nullptr) return kBadParameterCode;
  return KeepTopLevelFullySelected(artSuite, selected.Array(), selected.Count(), out);
}
}  // namespace

ASErr CollectSelectedTopLevelArt(const AIArtSuite* artSuite, const AIMatchingArtSuite* matching,
                                 const AIMdMemorySuite* memory, std::vector<AIArtHandle>* out) {
  return CollectTopLevel(artSuite, matching, memory, out, false);
}

ASErr CollectSelectedTopLevelArtUnlessListed(const AIArtSuite* artSuite, const AIMatchingArtSuite* matching,
                                             const AIMdMemorySuite* memory, std::vector<AIArtHandle>* out) {
  return CollectTopLevel(artSuite, matching, memory, out, true);
}

ASErr KeepTopLevelFullySelected(const AIArtSuite* artSuite, const AIArtHandle* array, int32_t count,
                                std::vector<AIArtHandle>* out) {
  std::vector<AIArtHandle> candidates;
  for (int32_t i = 0; i < count; ++i) {
    AIArtHandle parent = nullptr;
    if (ASErr code = HostCall(artSuite, &AIArtSuite::GetArtParent, array[i], &parent); code != kNoErr) return code;
    if (parent == nullptr) continue;
    int32_t attr = 0;
    if (ASErr code = HostCall(artSuite, &AIArtSuite::GetArtUserAttr, array[i], kArtFullySelected, &attr);
        code != kNoErr)
      return code;
    if ((attr & kArtFullySelected) != 0) candidates.push_back(array[i]);
  }
  LogValue("fully selected count", static_cast<int32_t>(candidates.size()));

  const std::unordered_set<AIArtHandle> index(candidates.begin(), candidates.end());
  std::vector<AIArtHandle> kept;
  for (AIArtHandle candidate : candidates) {
    bool inside = false;
    AIArtHandle node = candidate;
    while (!inside) {
      AIArtHandle parent = nullptr;
      if (ASErr code = HostCall(artSuite, &AIArtSuite::GetArtParent, node, &parent); code != kNoErr) return code;
      if (parent == nullptr) break;
      inside = index.count(parent) != 0;
      node = parent;
    }
    if (!inside) kept.push_back(candidate);
  }
  out->insert(out->end(), kept.begin(), kept.end());
  return kNoErr;
}

}  // namespace pexa
