#include <string>

#include "artwork/craft/craft_host_context.h"
#include "artwork/craft/craft_limits.h"
#include "core/errors.h"
#include "core/strings/host_string.h"

namespace pexa {
namespace {

// One Layer suite call; a function the host left out answers '!IMP'.
template <class Fn, class... Args>
void Call(const char* stage, Fn fn, Args... args) {
  ThrowIfSdkError(fn == nullptr ? kUnimplementedCode : fn(args...), stage);
}

class LayerWalk {
 public:
  LayerWalk(const AILayerSuite* layers, AILayerHandle current) : layers_(layers), current_(current) {}

  void Visit(AILayerHandle layer, const std::string& parentPath, bool parentExcluded, int depth) {
    RequireOrThrow(depth <= kMaxCraftNesting, "图层层级过深");
    while (layer != nullptr) {
      RequireOrThrow(records_.size() < kMaxSnapshotObjects, "文档图层过多");
      ASBoolean visible = 0;
      Call("读取图层显示状态", layers_->GetLayerVisible, layer, &visible);
      ASBoolean editable = 0;
      Call("读取图层锁定状态", layers_->GetLayerEditable, layer, &editable);
      HostString title;
      Call("读取图层名称", layers_->GetLayerTitle, layer, title.get());

      LayerRecord record;
      record.layer = layer;
      record.name = title.Utf8();
      record.path = parentPath + record.name;
      record.excluded = parentExcluded || visible == 0 || editable == 0;
      record.isCurrent = layer == current_;
      records_.push_back(record);

      AILayerHandle sublayer = nullptr;
      Call("读取子图层", layers_->GetLayerFirstChild, layer, &sublayer);
      if (sublayer != nullptr) Visit(sublayer, record.path + " / ", record.excluded, depth + 1);

      AILayerHandle next = nullptr;
      Call("读取下个图层", layers_->GetNextLayer, layer, &next);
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
  Call("读取当前图层", layers->GetCurrentLayer, &current);
  AILayerHandle first = nullptr;
  Call("读取文档图层", layers->GetFirstLayer, &first);
  LayerWalk walk(layers, current);
  walk.Visit(first, "", false, 0);
  return walk.Take();
}

}  // namespace pexa
