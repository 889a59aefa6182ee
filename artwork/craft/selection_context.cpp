#include <unordered_set>

#include "artwork/art/layer_chain.h"
#include "artwork/craft/craft_limits.h"
#include "artwork/craft/fingerprint.h"
#include "artwork/craft/workflow_targets.h"
#include "core/errors.h"
#include "core/suites/host_call.h"

namespace pexa {

std::string FingerprintSelectionContext(const CraftSuites& suites, const std::vector<AIArtHandle>& targets) {
  const AIArtSuite* art = suites.Art();
  std::string fp;
  AppendFingerprintValue(fp, suites.RequireCurrentDocument());
  AppendFingerprintNumber(fp, suites.ReadDocumentScale());
  std::unordered_set<AIArtHandle> visited;  // shared by all targets: each container appears once
  for (AIArtHandle target : targets) {
    AILayerHandle layer = nullptr;
    ThrowIfSdkError(HostCall(art, &AIArtSuite::GetLayerOfArt, target, &layer), "读取选区图层");
    RequireVisibleUnlockedLayers(suites.Layer(), layer);
    AIArtHandle parent = nullptr;
    ThrowIfSdkError(HostCall(art, &AIArtSuite::GetArtParent, target, &parent), "读取选区父级");
    AppendFingerprintValue(fp, target);
    AppendFingerprintValue(fp, parent);
    int appended = 0;
    for (AIArtHandle ancestor = parent; ancestor != nullptr;) {
      RequireOrThrow(appended < kMaxCraftNesting, "选区祖先层级过深");
      if (!visited.insert(ancestor).second) break;
      AppendFingerprintValue(fp, ancestor);
      ++appended;
      const std::vector<AIArtHandle> children = suites.ListChildArt(ancestor);
      AppendFingerprintValue<uint64_t>(fp, children.size());
      for (AIArtHandle child : children) AppendFingerprintValue(fp, child);
      AIArtHandle next = nullptr;
      ThrowIfSdkError(HostCall(art, &AIArtSuite::GetArtParent, ancestor, &next), "读取选区祖先");
      ancestor = next;
    }
    AppendFingerprintValue(fp, layer);
  }
  return fp;
}

}  // namespace pexa
