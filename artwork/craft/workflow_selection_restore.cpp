#include "artwork/craft/craft_suites.h"
#include "artwork/craft/workflow_selection_save.h"
#include "core/errors.h"
#include "core/suites/host_call.h"

namespace pexa {
namespace {

void Synchronize(const CraftSuites& suites, const char* stage) {
  ThrowIfSdkError(HostCall(suites.Document(), &AIDocumentSuite::SyncDocument), stage);
}

AILayerHandle CurrentLayer(const CraftSuites& suites, const char* stage) {
  AILayerHandle layer = nullptr;
  ThrowIfSdkError(HostCall(suites.Layer(), &AILayerSuite::GetCurrentLayer, &layer), stage);
  return layer;
}

// Leaves and empty containers get their saved attributes and segment states; groups and
// compound paths with contents, and layers' groups, are left to what their contents say.
void RestoreItem(const CraftSuites& suites, const WorkflowSelectionItem& item) {
  const AIArtSuite* art = suites.Art();
  RequireOrThrow(HostCall(art, &AIArtSuite::ValidArt, item.art, /*searchAllLayerLists=*/ASBoolean{1}),
                 "原选区对象已失效");
  ASBoolean layerGroup = false;
  ThrowIfSdkError(HostCall(art, &AIArtSuite::IsContainerType, item.art, &layerGroup), "校验选区容器");
  AIArtHandle child = nullptr;
  if (item.artType == kAIGroupArt || item.artType == kAICompoundPathArt) {
    ThrowIfSdkError(HostCall(art, &AIArtSuite::GetArtFirstChild, item.art, &child), "读取原选区容器");
  }
  if (layerGroup || child != nullptr) return;
  ThrowIfSdkError(
      HostCall(art, &AIArtSuite::SetArtUserAttr, item.art, kArtSelected | kArtFullySelected, item.userAttrs),
      "恢复原对象选区");
  const AIPathSuite* path = suites.Path();
  for (size_t i = 0; i < item.segmentSelection.size(); ++i) {
    const auto index = static_cast<uint16_t>(i);
    const auto wanted = static_cast<uint16_t>(item.segmentSelection[i]);
    uint16_t state = 0;
    ThrowIfSdkError(HostCall(path, &AIPathSuite::GetPathSegmentSelected, item.art, index, &state),
                    "核对原局部锚点选区");
    if (state == wanted) continue;
    ThrowIfSdkError(HostCall(path, &AIPathSuite::SetPathSegmentSelected, item.art, index, wanted),
                    "恢复原局部锚点选区");
  }
}

}  // namespace

void CraftSuites::RestoreWorkflowSelection(const std::vector<WorkflowSelectionItem>& saved,
                                           AILayerHandle savedLayer) const {
  Synchronize(*this, "同步待恢复选区");
  // A selection too large to read cannot be the saved one; it is replaced like any other.
  const auto current = ReadWorkflowSelection(*this, true);
  if (current && SameWorkflowSelection(saved, *current)) {
    if (CurrentLayer(*this, "核对活动图层") != savedLayer) {
      ThrowIfSdkError(HostCall(Layer(), &AILayerSuite::SetCurrentLayer, savedLayer), "恢复原活动图层");
    }
    const bool back = CurrentLayer(*this, "校验原活动图层") == savedLayer &&
                      SameWorkflowSelection(saved, SaveWorkflowSelection());
    RequireOrThrow(back, "原选区或活动图层恢复失败");
    return;
  }

  ThrowIfSdkError(HostCall(Matching(), &AIMatchingArtSuite::DeselectAll), "清理 UV 临时选区");
  for (const WorkflowSelectionItem& item : saved) RestoreItem(*this, item);
  ThrowIfSdkError(HostCall(Layer(), &AILayerSuite::SetCurrentLayer, savedLayer), "恢复原活动图层");
  Synchronize(*this, "同步原选区");
  RequireOrThrow(CurrentLayer(*this, "校验原活动图层") == savedLayer, "原活动图层恢复失败");
  RequireOrThrow(SameWorkflowSelection(saved, SaveWorkflowSelection()), "原选区恢复校验失败，请检查当前选区");
}

}  // namespace pexa
