#include "artwork/craft/workflow_selection_save.h"

#include "artwork/craft/craft_limits.h"
#include "artwork/selection/matched_art.h"
#include "core/errors.h"
#include "core/suites/host_call.h"

namespace pexa {
namespace {

WorkflowSelectionItem ReadItem(const CraftSuites& suites, AIArtHandle art) {
  WorkflowSelectionItem item;
  item.art = art;
  ThrowIfSdkError(HostCall(suites.Art(), &AIArtSuite::GetArtType, art, &item.artType), "保存选区类型");
  ThrowIfSdkError(
      HostCall(suites.Art(), &AIArtSuite::GetArtUserAttr, art, kArtSelected | kArtFullySelected, &item.userAttrs),
      "保存选区状态");
  if (item.artType == kAIGroupArt || item.artType == kAICompoundPathArt) {
    ASBoolean layerGroup = false;
    ThrowIfSdkError(HostCall(suites.Art(), &AIArtSuite::IsContainerType, art, &layerGroup), "读取选区容器类型");
    AIArtHandle child = nullptr;
    ThrowIfSdkError(HostCall(suites.Art(), &AIArtSuite::GetArtFirstChild, art, &child), "读取选区容器内容");
    item.isContainer = layerGroup || child != nullptr;
  } else if (item.artType == kAIPathArt) {
    const AIPathSuite* path = suites.Path();
    uint16_t count = 0;
    ThrowIfSdkError(HostCall(path, &AIPathSuite::GetPathSegmentCount, art, &count), "保存选区锚点数");
    item.segmentSelection.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
      uint16_t state = 0;
      ThrowIfSdkError(HostCall(path, &AIPathSuite::GetPathSegmentSelected, art, i, &state), "保存局部锚点选区");
      item.segmentSelection.push_back(static_cast<int16_t>(state));
    }
  }
  return item;
}

}  // namespace

std::optional<std::vector<WorkflowSelectionItem>> ReadWorkflowSelection(const CraftSuites& suites,
                                                                        bool allowOverLimit) {
  MatchedArt selected(suites.Matching(), suites.Memory());
  ThrowIfSdkError(selected.QuerySelected(), "保存原选区");
  const int32_t count = selected.Count();
  if (allowOverLimit && count > static_cast<int32_t>(kMaxSnapshotAnchors)) return std::nullopt;
  RequireOrThrow(count >= 0 && count <= static_cast<int32_t>(kMaxSnapshotAnchors) &&
                     (count == 0 || selected.Array() != nullptr),
                 "选区数据异常");
  std::vector<WorkflowSelectionItem> items;
  items.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) items.push_back(ReadItem(suites, selected.Array()[i]));
  return items;
}

std::vector<WorkflowSelectionItem> CraftSuites::SaveWorkflowSelection() const {
  return *ReadWorkflowSelection(*this, false);
}

}  // namespace pexa
