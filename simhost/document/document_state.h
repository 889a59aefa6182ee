// Everything a document holds, as one value: what undo snapshots and restores.
#pragma once
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "simhost/document/art.h"
#include "simhost/document/color.h"
#include "simhost/document/geometry.h"

namespace simhost {

struct Layer {
  LayerId id = LayerId::None;  // kept by the document
  std::string name;
  bool locked = false;
  bool hidden = false;
  bool printable = true;
  ArtId group = ArtId::None;  // the layer's own group, which holds its art; kept by the document
  bool operator==(const Layer&) const = default;
};

struct Artboard {
  std::string name;
  Rect bounds;
  bool operator==(const Artboard&) const = default;
};

struct DocumentState {
  std::vector<Layer> layers;  // front to back: the first layer is the topmost
  LayerId currentLayer = LayerId::None;
  std::unordered_map<ArtId, Art> arts;
  std::map<CustomColorId, CustomColor> customColors;  // in the order they were added
  std::vector<Artboard> artboards;
  // The user frame's origin in the page frame: user (x, y) is page (x + origin.x, origin.y - y).
  Point rulerOrigin;
  bool operator==(const DocumentState&) const = default;
};

}  // namespace simhost
