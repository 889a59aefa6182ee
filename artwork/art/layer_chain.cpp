#include "artwork/art/layer_chain.h"

#include "core/errors.h"
#include "core/suites/host_call.h"

namespace pexa {

void RequireLayerChainVisibleAndEditable(const AILayerSuite* layerSuite, AILayerHandle layer,
                                         const LayerChainTexts& texts, std::unordered_set<AILayerHandle>* visited) {
  if (layer != nullptr && (layerSuite->GetLayerVisible == nullptr || layerSuite->GetLayerEditable == nullptr ||
                           layerSuite->GetLayerParent == nullptr))
    ThrowIfSdkError(kUnimplementedCode, texts.visibleStage);
  while (layer != nullptr) {
    if (visited != nullptr && !visited->insert(layer).second) return;
    ASBoolean visible = 0;
    ThrowIfSdkError(HostCall(layerSuite, &AILayerSuite::GetLayerVisible, layer, &visible), texts.visibleStage);
    ASBoolean editable = 0;
    ThrowIfSdkError(HostCall(layerSuite, &AILayerSuite::GetLayerEditable, layer, &editable), texts.editableStage);
    RequireOrThrow(visible != 0 && editable != 0, texts.refusal);
    AILayerHandle parent = nullptr;
    ThrowIfSdkError(HostCall(layerSuite, &AILayerSuite::GetLayerParent, layer, &parent), texts.parentStage);
    layer = parent;
  }
}

void RequireVisibleUnlockedLayers(const AILayerSuite* layerSuite, AILayerHandle layer) {
  RequireLayerChainVisibleAndEditable(layerSuite, layer,
                                      {"读取图层显示状态", "读取图层锁定状态", "读取父图层", "请先显示并解锁源图层"});
}

}  // namespace pexa
