// "AI Layer Suite" 13 (sdk/suites/ai_layer.h) over the current document's layers and sublayers.
#include "sdk/suites/ai_layer.h"

#include <algorithm>

#include "simhost/document/attributes.h"
#include "simhost/suites/flag_functions.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/served.h"

namespace simhost {
namespace {

constexpr char kName[] = kAILayerSuite;
constexpr int32_t kVersion = kAILayerSuiteVersion;

// Counts top layers only; sublayers are reached through GetLayerFirstChild and GetNextLayer.
ASErr CountLayers(int32_t* count) {
  const Document* doc = CurrentDocument();
  if (doc == nullptr || count == nullptr) return kBadParameterCode;
  *count = static_cast<int32_t>(doc->Sublayers(LayerId::None).size());
  return kNoErr;
}

ASErr GetNthLayer(int32_t n, AILayerHandle* layer) {
  const Document* doc = CurrentDocument();
  if (doc == nullptr || layer == nullptr) return kBadParameterCode;
  std::vector<LayerId> top = doc->Sublayers(LayerId::None);
  // n counts from 0, so three top layers accept 0 to 2. The sign is tested before the cast to an
  // unsigned type.
  if (n < 0 || static_cast<size_t>(n) >= top.size()) return kBadParameterCode;
  *layer = LayerHandle(top[static_cast<size_t>(n)]);
  return kNoErr;
}

ASErr GetCurrentLayer(AILayerHandle* layer) {
  const Document* doc = CurrentDocument();
  if (doc == nullptr || layer == nullptr) return kBadParameterCode;
  *layer = LayerHandle(doc->currentLayer());
  return kNoErr;
}

ASErr SetCurrentLayer(AILayerHandle layer) {
  // Finding the layer also proves that a document is open, so CurrentDocument can be used below
  // without a test of its own.
  if (LiveLayer(layer) == nullptr) return kBadParameterCode;
  CurrentDocument()->SetCurrentLayer(LayerIdOf(layer));
  return kNoErr;
}

ASErr GetFirstLayer(AILayerHandle* layer) {
  const Document* doc = CurrentDocument();
  if (doc == nullptr || layer == nullptr) return kBadParameterCode;
  // A document without top layers answers a null layer and kNoErr.
  std::vector<LayerId> top = doc->Sublayers(LayerId::None);
  *layer = top.empty() ? nullptr : LayerHandle(top.front());
  return kNoErr;
}

// The layer `step` places from `layer` among its parent's layers.
ASErr Neighbour(AILayerHandle layer, AILayerHandle* out, int step) {
  const Layer* l = LiveLayer(layer);
  if (l == nullptr || out == nullptr) return kBadParameterCode;
  // The list is that of the layer's own parent, so stepping stays on one level: top layers lead to
  // top layers and sublayers to their siblings.
  std::vector<LayerId> list = CurrentDocument()->Sublayers(l->parent);
  // The position is signed so that stepping back from the first layer gives -1 instead of
  // wrapping. In a list of three, -1 and 3 both fall outside and answer null with kNoErr, which is
  // how a caller's walk ends.
  auto at = std::find(list.begin(), list.end(), l->id) - list.begin() + step;
  *out = at >= 0 && at < static_cast<std::ptrdiff_t>(list.size()) ? LayerHandle(list[static_cast<size_t>(at)]) : nullptr;
  return kNoErr;
}
ASErr GetNextLayer(AILayerHandle layer, AILayerHandle* next) { return Neighbour(layer, next, 1); }
ASErr GetPrevLayer(AILayerHandle layer, AILayerHandle* prev) { return Neighbour(layer, prev, -1); }

// Starts one past the number of layers, sublayers included, and goes up until no layer has the
// name. With two layers called "Layer 1" and "Layer 3", it tries "Layer 3", finds it taken and
// returns "Layer 4". It must end, as only finitely many names are in use.
std::string FreshTitle(const Document& doc) {
  for (size_t n = doc.layers().size() + 1;; ++n) {
    std::string title = "Layer " + std::to_string(n);
    if (std::none_of(doc.layers().begin(), doc.layers().end(), [&](const Layer& l) { return l.name == title; }))
      return title;
  }
}

ASErr InsertLayer(AILayerHandle prep, int16_t paintOrder, AILayerHandle* layer) {
  Document* doc = CurrentDocument();
  if (doc == nullptr || layer == nullptr) return kBadParameterCode;
  LayerId made = LayerId::None;
  std::string title = FreshTitle(*doc);
  if (prep == nullptr) {
    // Without a reference layer only the front or back of the whole document makes sense, so the
    // relative orders are refused.
    if (paintOrder != kPlaceAboveAll && paintOrder != kPlaceBelowAll) return kBadParameterCode;
    // Index 0 is the front. SIZE_MAX is larger than any real position and asks for the back
    // without counting the layers first.
    made = doc->AddLayer(title, paintOrder == kPlaceAboveAll ? 0 : SIZE_MAX);
  } else {
    const Layer* ref = LiveLayer(prep);
    if (ref == nullptr) return kBadParameterCode;
    // The ids are copied and ref is last read before AddLayer is called, so nothing here depends
    // on the pointer surviving the insertion.
    LayerId refId = ref->id, parent = ref->parent;
    if (paintOrder == kPlaceInsideOnTop || paintOrder == kPlaceInsideOnBottom) {
      made = doc->AddLayer(title, paintOrder == kPlaceInsideOnTop ? 0 : SIZE_MAX, refId);
    } else if (paintOrder == kPlaceAbove || paintOrder == kPlaceBelow) {
      size_t index;
      // The index has a different meaning on each level. Top layers are counted among themselves,
      // but a sublayer's position is counted among all children of its parent's group, which can
      // hold ordinary art too. With two paths in front of the reference layer its index is 2,
      // although it may be the first sublayer.
      if (parent == LayerId::None) {
        std::vector<LayerId> top = doc->Sublayers(LayerId::None);
        index = static_cast<size_t>(std::find(top.begin(), top.end(), refId) - top.begin());
      } else {
        const auto& siblings = doc->art(doc->layer(parent)->group)->children();
        index = static_cast<size_t>(std::find(siblings.begin(), siblings.end(), ref->group) - siblings.begin());
      }
      // Inserting at the reference's own index pushes it back and puts the new layer above it; one
      // further puts the new layer below. For index 2 these are 2 and 3.
      made = doc->AddLayer(title, paintOrder == kPlaceAbove ? index : index + 1, parent);
    } else {
      // With a reference layer, the above all and below all orders end here too: they are accepted
      // only without one.
      return kBadParameterCode;
    }
  }
  if (made == LayerId::None) return kBadParameterCode;
  *layer = LayerHandle(made);
  return kNoErr;
}

ASErr DeleteLayer(AILayerHandle layer) {
  if (LiveLayer(layer) == nullptr) return kBadParameterCode;
  // The document may refuse the deletion, and the caller gets the same code as for a dead handle.
  return CurrentDocument()->DeleteLayer(LayerIdOf(layer)) ? kNoErr : kBadParameterCode;
}

ASErr GetLayerTitle(AILayerHandle layer, AIUnicodeStringHandle title) {
  const Layer* l = LiveLayer(layer);
  return l != nullptr && AssignHostString(title, l->name) ? kNoErr : kBadParameterCode;
}

ASErr SetLayerTitle(AILayerHandle layer, AIUnicodeStringHandle title) {
  Layer* l = EditLayer(layer);
  std::string text;
  if (l == nullptr || !ReadHostString(title, &text)) return kBadParameterCode;
  // The name changes only after the host string was read in full, so an invalid string leaves the
  // old title.
  l->name = text;
  return kNoErr;
}

// The layer stores hidden and locked while the suite speaks of visible and editable, so those
// pairs are installed with Inverted true: hidden false is answered as visible true. Printable has
// the same sense on both sides and uses false.
template <bool Layer::*Field, bool Inverted>
constexpr auto GetFlag = ReadFlag<LiveLayer, Field, AILayerHandle, Inverted>;
template <bool Layer::*Field, bool Inverted>
constexpr auto SetFlag = WriteFlag<EditLayer, Field, AILayerHandle, Inverted>;

ASErr GetLayerFirstChild(AILayerHandle layer, AILayerHandle* child) {
  const Layer* l = LiveLayer(layer);
  if (l == nullptr || child == nullptr) return kBadParameterCode;
  // A layer without sublayers answers a null child and kNoErr. Ordinary art in the layer does not
  // count.
  std::vector<LayerId> subs = CurrentDocument()->Sublayers(l->id);
  *child = subs.empty() ? nullptr : LayerHandle(subs.front());
  return kNoErr;
}

ASErr GetLayerParent(AILayerHandle layer, AILayerHandle* parent) {
  const Layer* l = LiveLayer(layer);
  if (l == nullptr || parent == nullptr) return kBadParameterCode;
  *parent = LayerHandle(l->parent);
  return kNoErr;
}

// Walks all art together with the layers' groups and keeps only art that carries a layer id, which
// only a layer's group does. The result holds layers and sublayers in the order of that walk, and
// the two functions below share it so that they agree on the order.
std::vector<LayerId> PreorderLayers(const Document& doc) {
  std::vector<LayerId> walk;
  doc.ForEachArtAndLayerGroup([&](const Art& a) {
    if (a.layer() != LayerId::None) walk.push_back(a.layer());
  });
  return walk;
}

ASErr GetLayerByTitle(AILayerHandle* layer, AIUnicodeStringHandle title) {
  const Document* doc = CurrentDocument();
  std::string text;
  if (doc == nullptr || layer == nullptr || !ReadHostString(title, &text)) return kBadParameterCode;
  *layer = nullptr;
  // When several layers share a title, the first in preorder is returned. No match is not an
  // error: the answer is null with kNoErr.
  for (LayerId id : PreorderLayers(*doc))
    if (doc->layer(id)->name == text) {
      *layer = LayerHandle(id);
      break;
    }
  return kNoErr;
}

ASErr GetNextPreorderLayer(AILayerHandle layer, AILayerHandle* next) {
  if (LiveLayer(layer) == nullptr || next == nullptr) return kBadParameterCode;
  // The walk is made afresh at each call, so layers added or removed between two steps are taken
  // into account, at the price of going through the whole document each time. The last layer
  // answers null.
  std::vector<LayerId> walk = PreorderLayers(*CurrentDocument());
  auto it = std::find(walk.begin(), walk.end(), LayerIdOf(layer));
  *next = it + 1 < walk.end() ? LayerHandle(*(it + 1)) : nullptr;
  return kNoErr;
}

ASErr LayerHasSelectedArt(AILayerHandle layer, ASBoolean* selected) {
  const Layer* l = LiveLayer(layer);
  if (l == nullptr || selected == nullptr) return kBadParameterCode;
  // The question is put to the layer's group, since the group is what holds the layer's art.
  const Document& doc = *CurrentDocument();
  *selected = IsSelected(doc, *doc.art(l->group));
  return kNoErr;
}

}  // namespace

void InstallLayerSuite(Host& host) {
  host.Suites().Offer(kAILayerSuite, kVersion,
                      ServedTable<kName, kVersion, AILayerSuite>()
                          .Put<&AILayerSuite::CountLayers, CountLayers>()
                          .Put<&AILayerSuite::GetNthLayer, GetNthLayer>()
                          .Put<&AILayerSuite::GetCurrentLayer, GetCurrentLayer>()
                          .Put<&AILayerSuite::SetCurrentLayer, SetCurrentLayer>()
                          .Put<&AILayerSuite::GetFirstLayer, GetFirstLayer>()
                          .Put<&AILayerSuite::GetNextLayer, GetNextLayer>()
                          .Put<&AILayerSuite::InsertLayer, InsertLayer>()
                          .Put<&AILayerSuite::DeleteLayer, DeleteLayer>()
                          .Put<&AILayerSuite::GetLayerTitle, GetLayerTitle>()
                          .Put<&AILayerSuite::SetLayerTitle, SetLayerTitle>()
                          .Put<&AILayerSuite::GetLayerVisible, GetFlag<&Layer::hidden, true>>()
                          .Put<&AILayerSuite::SetLayerVisible, SetFlag<&Layer::hidden, true>>()
                          .Put<&AILayerSuite::GetLayerEditable, GetFlag<&Layer::locked, true>>()
                          .Put<&AILayerSuite::SetLayerEditable, SetFlag<&Layer::locked, true>>()
                          .Put<&AILayerSuite::GetLayerPrintable, GetFlag<&Layer::printable, false>>()
                          .Put<&AILayerSuite::SetLayerPrintable, SetFlag<&Layer::printable, false>>()
                          .Put<&AILayerSuite::GetPrevLayer, GetPrevLayer>()
                          .Put<&AILayerSuite::GetLayerFirstChild, GetLayerFirstChild>()
                          .Put<&AILayerSuite::GetLayerParent, GetLayerParent>()
                          .Put<&AILayerSuite::GetLayerByTitle, GetLayerByTitle>()
                          .Put<&AILayerSuite::GetNextPreorderLayer, GetNextPreorderLayer>()
                          .Put<&AILayerSuite::LayerHasSelectedArt, LayerHasSelectedArt>()
                          .Take());
}

}  // namespace simhost
