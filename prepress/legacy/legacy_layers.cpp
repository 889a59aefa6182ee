#include "prepress/legacy/legacy_layers.h"

#include <exception>
#include <string>

#include "core/strings/host_string.h"
#include "core/suites/host_call.h"

namespace pexa {
namespace {

bool TitleIs(const AILayerSuite* layers, AILayerHandle layer, std::string_view title) {
  try {
    HostString text;
    if (HostCall(layers, &AILayerSuite::GetLayerTitle, layer, text.get()) != kNoErr) return false;
    return text.Utf8() == title;
  } catch (const std::exception&) {
    return false;  // a title the host will not hand out is not this one
  }
}

}  // namespace

AILayerHandle FindTopLevelLayer(const AILayerSuite* layers, std::string_view title) {
  AILayerHandle layer = nullptr;
  if (HostCall(layers, &AILayerSuite::GetFirstLayer, &layer) != kNoErr) return nullptr;
  while (layer != nullptr) {
    if (TitleIs(layers, layer, title)) return layer;
    AILayerHandle next = nullptr;
    if (HostCall(layers, &AILayerSuite::GetNextLayer, layer, &next) != kNoErr) return nullptr;
    layer = next;
  }
  return nullptr;
}

ASErr InsertTitledLayer(const AILayerSuite* layers, AILayerHandle prep, int16_t paintOrder, std::string_view title,
                        AILayerHandle* made) {
  *made = nullptr;
  AILayerHandle layer = nullptr;
  const ASErr inserted = HostCall(layers, &AILayerSuite::InsertLayer, prep, paintOrder, &layer);
  if (inserted != kNoErr) return inserted;
  if (layer == nullptr) return kCantCode;
  ASErr titled = kNoErr;
  try {
    HostString text(title);
    titled = HostCall(layers, &AILayerSuite::SetLayerTitle, layer, text.get());
  } catch (const std::exception&) {
    titled = kBadParameterCode;  // the string suites would not make the title
  }
  if (titled != kNoErr) {
    // An untitled layer would not be found again: every later run would add one more.
    (void)HostCall(layers, &AILayerSuite::DeleteLayer, layer);
    return titled;
  }
  *made = layer;
  return kNoErr;
}

}  // namespace pexa
