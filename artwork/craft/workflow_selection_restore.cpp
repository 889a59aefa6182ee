#include "artwork/art/art_calls.h"
#include "artwork/art/path_calls.h"
#include "artwork/craft/craft_suites.h"
#include "artwork/craft/workflow_selection_save.h"
#include "core/errors.h"

namespace pexa {
namespace {

void Synchronize(const CraftSuites& suites, const char* stage) {
  ThrowIfSdkError(reinterpret_cast<AIDocumentSyncDocumentFn>(suites.Document()->SyncDocument)(), stage);
}

AILayerHandle CurrentLayer(const CraftSuites& suites, const char* stage) {
  AILayerHandle layer = nullptr;
  ThrowIfSdkError(suites.Layer()->GetCurrentLayer(&layer), stage);
  return layer;
}

// Leaves and empty containers get their saved attributes and segment states; groups and
// compound paths with contents, and layers' groups, are left to what their contents say.
void RestoreItem(const CraftSuites& suites, const WorkflowSelectionItem& item) {
  const AIArtSuite* art = suites.Art();
  RequireOrThrow(art_calls::Valid(art, item.art), "原选区对象已失效");
  ASBoolean layerGroup = false;
  ThrowIfSdkError(art_calls::IsLayerGroup(art, item.art, &layerGroup), "校验选区容器");
  AIArtHandle child = nullptr;
  if (item.artType == art_calls::kGroupType || item.artType == art_calls::kCompoundPathType) {
    ThrowIfSdkError(art_calls::FirstChild(art, item.art, &child), "读取原选区容器");
  }
  if (layerGroup || child != nullptr) return;
  ThrowIfSdkError(art_calls::SetUserAttr(art, item.art, art_calls::kSelectedAttr | art_calls::kFullySelectedAttr,
                                         item.userAttrs),
                  "恢复原对象选区");
  const AIPathSuite* path = suites.Path();
  for (size_t i = 0; i < item.segmentSelection.size(); ++i) {
    const auto index = static_cast<uint16_t>(i);
    const auto wanted = static_cast<uint16_t>(item.segmentSelection[i]);
    uint16_t state = 0;
    ThrowIfSdkError(path_calls::SegmentSelected(path, item.art, index, &state), "核对原局部锚点选区");
    if (state == wanted) continue;
    ThrowIfSdkError(path_calls::SetSegmentSelected(path, item.art, index, wanted), "恢复原局部锚点选区");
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
      ThrowIfSdkError(Layer()->SetCurrentLayer(savedLayer), "恢复原活动图层");
    }
    const bool back = CurrentLayer(*this, "校验原活动图层") == savedLayer &&
                      SameWorkflowSelection(saved, SaveWorkflowSelection());
    RequireOrThrow(back, "原选区或活动图层恢复失败");
    return;
  }

  ThrowIfSdkError(Matching()->DeselectAll(), "清理 UV 临时选区");
  for (const WorkflowSelectionItem& item : saved) RestoreItem(*this, item);
  ThrowIfSdkError(Layer()->SetCurrentLayer(savedLayer), "恢复原活动图层");
  Synchronize(*this, "同步原选区");
  RequireOrThrow(CurrentLayer(*this, "校验原活动图层") == savedLayer, "原活动图层恢复失败");
  RequireOrThrow(SameWorkflowSelection(saved, SaveWorkflowSelection()), "原选区恢复校验失败，请检查当前选区");
}

}  // namespace pexa
