#include "prepress/barcode/barcode_text_search.h"

#include "artwork/craft/craft_host_context.h"
#include "artwork/craft/craft_limits.h"
#include "core/errors.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"

namespace pexa {

std::string ReadArtName(const AIArtSuite* art, AIArtHandle handle, const char* stage) {
  HostString name;
  ASBoolean isDefault = 0;
  ThrowIfSdkError(HostCall(art, &AIArtSuite::GetArtName, handle, name.get(), &isDefault), stage);
  return name.Utf8();
}

void BarcodeTextSearch::SearchDocument() {
  for (const LayerRecord& layer : CollectDocumentLayers(suites_)) {
    AIArtHandle group = nullptr;
    ThrowIfSdkError(HostCall(suites_.Art(), &AIArtSuite::GetFirstArtOfLayer, layer.layer, &group), "读取条码文字图层");
    if (group != nullptr) FindBarcodeTextFrame(group, 0);
  }
}

void BarcodeTextSearch::FindBarcodeTextFrame(AIArtHandle art, int depth) {
  RequireOrThrow(depth < kMaxCraftNesting && visited_.size() < kMaxBarcodeSearchObjects, "条码文字查找范围过大");
  if (!visited_.insert(art).second) return;
  const AIArtSuite* arts = suites_.Art();
  int16_t type = 0;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtType, art, &type), "读取条码文字类型");
  if (type == kAITextFrameArt) {
    if (ReadArtName(arts, art, "读取条码文字标识") != token_) return;
    RequireOrThrow(found_ == nullptr, "条码文字标识重复");
    found_ = art;
  } else if (type == kAIGroupArt) {
    for (AIArtHandle child : suites_.ListChildArt(art)) FindBarcodeTextFrame(child, depth + 1);
  }
}

}  // namespace pexa
