#include <unordered_set>

#include "artwork/art/layer_chain.h"
#include "artwork/selection/selection_snapshot.h"
#include "artwork/selection/selection_suites.h"
#include "core/errors.h"
#include "core/suites/host_call.h"

namespace pexa {

std::vector<SelectedArtState> ListSnapshotLeafItems(SelectionSuites& suites,
                                                    const std::vector<SelectedArtState>& items) {
  std::vector<SelectedArtState> leaves;
  for (const SelectedArtState& item : items) {
    if (item.artType == kAIGroupArt || item.artType == kAICompoundPathArt) {
      AIArtHandle child = nullptr;
      ThrowIfSdkError(HostCall(suites.art, &AIArtSuite::GetArtFirstChild, item.art, &child), "读取选区容器内容");
      ASBoolean layerGroup = 0;
      ThrowIfSdkError(HostCall(suites.art, &AIArtSuite::IsContainerType, item.art, &layerGroup), "读取选区图层状态");
      if (layerGroup != 0 || child != nullptr) continue;
    }
    leaves.push_back(item);
  }
  return leaves;
}

void ValidateSelectionSnapshot(SelectionSuites& suites, const SelectionSnapshot& snapshot, AIDocumentHandle document,
                               const ArtHandleSet* liveSet) {
  RequireOrThrow(document != nullptr && document == snapshot.document, "选区快照所属文档已变化");
  RequireOrThrow(snapshot.items.size() == snapshot.containers.size(), "选区快照对象记录不完整");

  for (size_t i = 0; i < snapshot.items.size(); ++i) {
    const SelectedArtState& item = snapshot.items[i];
    const bool alive = liveSet != nullptr ? liveSet->count(item.art) != 0
                                          : HostCall(suites.art, &AIArtSuite::ValidArt, item.art,
                                                     /*searchAllLayerLists=*/ASBoolean{1}) != 0;
    RequireOrThrow(alive, "保存的选区对象已失效");
    AIArtHandle parent = nullptr;
    ThrowIfSdkError(HostCall(suites.art, &AIArtSuite::GetArtParent, item.art, &parent), "校验选区对象容器");
    int16_t type = 0;
    ThrowIfSdkError(HostCall(suites.art, &AIArtSuite::GetArtType, item.art, &type), "校验选区对象类型");
    RequireOrThrow(parent == snapshot.containers[i] && type == item.artType, "保存的选区对象层级已变化");
  }

  // Ancestors and layers shared by several items are examined once.
  std::unordered_set<AIArtHandle> visitedArt;
  std::unordered_set<AILayerHandle> visitedLayers;
  for (const SelectedArtState& item : ListSnapshotLeafItems(suites, snapshot.items)) {
    for (AIArtHandle node = item.art; node != nullptr && visitedArt.insert(node).second;) {
      ASBoolean layerGroup = 0;
      ThrowIfSdkError(HostCall(suites.art, &AIArtSuite::IsContainerType, node, &layerGroup), "校验选区图层容器");
      if (layerGroup == 0) {
        int32_t attr = 0;
        ThrowIfSdkError(HostCall(suites.art, &AIArtSuite::GetArtUserAttr, node, kArtLocked | kArtHidden, &attr),
                        "校验选区对象状态");
        RequireOrThrow((attr & (kArtLocked | kArtHidden)) == 0, "保存的选区对象或祖先已锁定或隐藏");
      }
      AIArtHandle parent = nullptr;
      ThrowIfSdkError(HostCall(suites.art, &AIArtSuite::GetArtParent, node, &parent), "校验选区对象祖先");
      node = parent;
    }
    AILayerHandle layer = nullptr;
    ThrowIfSdkError(HostCall(suites.art, &AIArtSuite::GetLayerOfArt, item.art, &layer), "读取选区所属图层");
    RequireLayerChainVisibleAndEditable(
        suites.layer, layer,
        {"校验选区图层显示状态", "校验选区图层锁定状态", "校验选区父图层", "保存的选区所在图层已隐藏或锁定"},
        &visitedLayers);
  }
}

}  // namespace pexa
