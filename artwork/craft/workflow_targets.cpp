#include "artwork/craft/workflow_targets.h"

#include <algorithm>
#include <unordered_set>

#include "artwork/craft/craft_limits.h"
#include "core/errors.h"
#include "core/suites/host_call.h"

namespace pexa {
namespace {

AIArtHandle ParentOf(const AIArtSuite* art, AIArtHandle of, const char* stage) {
  AIArtHandle parent = nullptr;
  ThrowIfSdkError(HostCall(art, &AIArtSuite::GetArtParent, of, &parent), stage);
  return parent;
}

// A subpath stands for the outermost compound path around it.
AIArtHandle LiftToCompoundPath(const AIArtSuite* art, AIArtHandle target) {
  AIArtHandle parent = ParentOf(art, target, "读取选区归属");
  for (int lifted = 0; parent != nullptr; ++lifted) {
    RequireOrThrow(lifted < kMaxCraftNesting, "选区层级过深");
    int16_t type = 0;
    ThrowIfSdkError(HostCall(art, &AIArtSuite::GetArtType, parent, &type), "读取复合路径归属");
    if (type != kAICompoundPathArt) break;
    target = parent;
    parent = ParentOf(art, target, "读取复合路径祖先");
  }
  return target;
}

bool HasAncestorIn(const AIArtSuite* art, AIArtHandle target, const std::unordered_set<AIArtHandle>& set) {
  AIArtHandle ancestor = ParentOf(art, target, "读取选区祖先");
  for (int passed = 0; ancestor != nullptr; ++passed) {
    RequireOrThrow(passed < kMaxCraftNesting, "选区层级过深");
    if (set.count(ancestor) != 0) return true;
    ancestor = ParentOf(art, ancestor, "读取选区祖先");
  }
  return false;
}

}  // namespace

std::vector<AIArtHandle> GatherWorkflowTargets(const CraftSuites& suites,
                                               const std::vector<WorkflowSelectionItem>& saved,
                                               const std::string& purpose) {
  const AIArtSuite* art = suites.Art();
  std::vector<AIArtHandle> candidates;  // in the saved order, each once
  std::unordered_set<AIArtHandle> set;
  for (const WorkflowSelectionItem& item : saved) {
    ASBoolean layerGroup = false;
    ThrowIfSdkError(HostCall(art, &AIArtSuite::IsContainerType, item.art, &layerGroup), "读取选区类型");
    if (layerGroup) continue;
    // Listed like any container, so one of more than 20,000 children is refused here too.
    if (item.artType == kAIGroupArt && (item.userAttrs & kArtFullySelected) == 0 &&
        !suites.ListChildArt(item.art).empty()) {
      continue;  // its selected members stand for themselves
    }
    AIArtHandle target = LiftToCompoundPath(art, item.art);
    if (set.insert(target).second) candidates.push_back(target);
  }

  std::vector<AIArtHandle> targets;
  for (AIArtHandle target : candidates) {
    if (!HasAncestorIn(art, target, set)) targets.push_back(target);
  }
  RequireOrThrow(!targets.empty(), "请先在画布中选择要生成" + purpose + "的内容");
  RequireOrThrow(targets.size() <= kMaxSnapshotObjects, "选区对象过多，请分批生成" + purpose);

  // The comparison throws, so it must be called a bounded number of times: merge sort is stable
  // and never compares an element with itself.
  std::stable_sort(targets.begin(), targets.end(),
                   [art](AIArtHandle a, AIArtHandle b) { return CompareArtPaintOrder(art, a, b); });
  return targets;
}

bool CompareArtPaintOrder(const AIArtSuite* art, AIArtHandle first, AIArtHandle second) {
  int16_t order = kUnknownOrder;
  ThrowIfSdkError(HostCall(art, &AIArtSuite::GetArtOrder, first, second, &order), "读取选区叠放顺序");
  RequireOrThrow(order == kFirstBeforeSecond || order == kSecondBeforeFirst, "选区叠放顺序无效");
  return order == kFirstBeforeSecond;
}

}  // namespace pexa
