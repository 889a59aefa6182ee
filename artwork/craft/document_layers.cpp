#include <string>

#include "artwork/craft/craft_host_context.h"
#include "artwork/craft/craft_limits.h"
#include "core/errors.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"

namespace pexa {
namespace {

class LayerWalk {
 public:
  LayerWalk(const AILayerSuite* layers, AILayerHandle current) : layers_(layers), current_(current) {}

  void Visit(AILayerHandle layer, const std::string& parentPath, bool parentExcluded, int depth) {
    RequireOrThrow(depth <= kMaxCraftNesting, "图层层级过深");
    while (layer != nullptr) {
      RequireOrThrow(records_.size() < kMaxSnapshotObjects, "文档图层过多");
      ASBoolean visible = 0;
      ThrowIfSdkError(HostCall(layers_, &AILayerSuite::GetLayerVisible, layer, &visible), "读取图层显示状态");
      ASBoolean editable = 0;
      ThrowIfSdkError(HostCall(layers_, &AILayerSuite::GetLayerEditable, layer, &editable), "读取图层锁定状态");
      HostString title;
      ThrowIfSdkError(HostCall(layers_, &AILayerSuite::GetLayerTitle, layer, title.get()), "读取图层名称");

      LayerRecord record;
      record.layer = layer;
      record.name = title.Utf8();
      record.path = parentPath + record.name;
      record.excluded = parentExcluded || visible == 0 || editable == 0;
      record.isCurrent = layer == current_;
      records_.push_back(record);

      AILayerHandle sublayer = nullptr;
      ThrowIfSdkError(HostCall(layers_, &AILayerSuite::GetLayerFirstChild, layer, &sublayer), "读取子图层");
      if (sublayer != nullptr) Visit(sublayer, record.path + " / ", record.excluded, depth + 1);

      AILayerHandle next = nullptr;
      ThrowIfSdkError(HostCall(layers_, &AILayerSuite::GetNextLayer, layer, &next), "读取下个图层");
      layer = next;
    }
  }

  std::vector<LayerRecord> Take() { return std::move(records_); }

 private:
  const AILayerSuite* layers_;
  AILayerHandle current_;
  std::vector<LayerRecord> records_;
};

}  // namespace

std::vector<LayerRecord> CollectDocumentLayers(const CraftSuites& suites) {
  const AILayerSuite* layers = suites.Layer();
  AILayerHandle current = nullptr;
  ThrowIfSdkError(HostCall(layers, &AILayerSuite::GetCurrentLayer, &current), "读取当前图层");
  AILayerHandle first = nullptr;
  ThrowIfSdkError(HostCall(layers, &AILayerSuite::GetFirstLayer, &first), "读取文档图层");
  LayerWalk walk(layers, current);
  walk.Visit(first, "", false, 0);
  return walk.Take();
}

}  // namespace pexa
