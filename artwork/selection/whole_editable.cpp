#include "artwork/selection/whole_editable.h"

#include "artwork/art/layer_chain.h"
#include "core/errors.h"
#include "core/suites/host_call.h"

namespace pexa {

void ValidateWholeEditableArt(const AIArtSuite* artSuite, const AILayerSuite* layerSuite, AIArtHandle art) {
  AIArtHandle parent = nullptr;
  ThrowIfSdkError(HostCall(artSuite, &AIArtSuite::GetArtParent, art, &parent), "读取对象容器失败");
  if (parent != nullptr) {
    int16_t type = 0;
    ThrowIfSdkError(HostCall(artSuite, &AIArtSuite::GetArtType, parent, &type), "读取对象容器类型失败");
    RequireOrThrow(type == kAIGroupArt, "请选择完整对象或编组，不要选择复合路径中的子路径");
  }

  for (AIArtHandle node = art; node != nullptr;) {
    int32_t attr = 0;
    ThrowIfSdkError(HostCall(artSuite, &AIArtSuite::GetArtUserAttr, node, kArtLocked | kArtHidden, &attr),
                    "读取对象状态失败");
    RequireOrThrow((attr & (kArtLocked | kArtHidden)) == 0, "选中对象或所在编组被锁定或隐藏");
    AIArtHandle up = nullptr;
    ThrowIfSdkError(HostCall(artSuite, &AIArtSuite::GetArtParent, node, &up), "读取对象祖先失败");
    node = up;
  }

  AILayerHandle layer = nullptr;
  ThrowIfSdkError(HostCall(artSuite, &AIArtSuite::GetLayerOfArt, art, &layer), "读取所属图层失败");
  RequireLayerChainVisibleAndEditable(
      layerSuite, layer, {"读取图层显示状态失败", "读取图层锁定状态失败", "读取父图层失败", "选中对象所在图层被锁定或隐藏"});
}

void SelectArtTree(const AIArtSuite* artSuite, AIArtHandle art) {
  int32_t attr = 0;
  ThrowIfSdkError(HostCall(artSuite, &AIArtSuite::GetArtUserAttr, art, kArtLocked | kArtHidden, &attr),
                  "读取选择状态失败");
  if ((attr & (kArtLocked | kArtHidden)) != 0) return;
  ThrowIfSdkError(HostCall(artSuite, &AIArtSuite::SetArtUserAttr, art, kArtFullySelected, kArtFullySelected),
                  "选择对象失败");
  int16_t type = 0;
  ThrowIfSdkError(HostCall(artSuite, &AIArtSuite::GetArtType, art, &type), "读取选择对象类型失败");
  if (type != kAIGroupArt && type != kAICompoundPathArt) return;
  AIArtHandle child = nullptr;
  ThrowIfSdkError(HostCall(artSuite, &AIArtSuite::GetArtFirstChild, art, &child), "读取选择对象内容失败");
  while (child != nullptr) {
    SelectArtTree(artSuite, child);
    AIArtHandle next = nullptr;
    ThrowIfSdkError(HostCall(artSuite, &AIArtSuite::GetArtSibling, child, &next), "读取选择对象兄弟失败");
    child = next;
  }
}

}  // namespace pexa
