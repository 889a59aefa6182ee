// Everything a document holds, as one value.
#pragma once
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "simhost/document/art.h"
#include "simhost/document/color.h"
#include "simhost/document/geometry.h"
#include "simhost/document/gradient.h"

namespace simhost {

struct Layer {
  LayerId id = LayerId::None;  // kept by the document
  std::string name;
  bool locked = false;
  bool hidden = false;
  bool printable = true;
  ArtId group = ArtId::None;  // the layer's own group, which holds its art; kept by the document
  LayerId parent = LayerId::None;  // the layer a sublayer belongs to; kept by the document
  bool operator==(const Layer&) const = default;
};

struct Artboard {
  std::string name;
  Rect bounds;
  bool operator==(const Artboard&) const = default;
};

// The document-wide part of a document: everything but its art, stories, gradients and custom
// colours, which the undo history keeps one by one.
struct DocumentSettings {
  // Every layer; the top-level ones in this order front to back (the first is the topmost),
  // sublayers in the order of their groups among their parent's art.
  std::vector<Layer> layers;
  LayerId currentLayer = LayerId::None;
  std::vector<Artboard> artboards;
  // The user frame's origin in the page frame: user (x, y) is page (x + origin.x, origin.y - y).
  Point rulerOrigin;
  int16_t rulerUnits = 0;   // kPointsUnits and the others of the Document suite
  int16_t colorModel = 2;   // CMYK
  double scale = 1;         // artwork units x scale = points
  bool modified = false;
  Dictionary dictionary;    // the document's own
  ArtId keyArt = ArtId::None;        // the key (alignment) object; only while it is selected
  ArtId isolatedArt = ArtId::None;   // the group in isolation mode
  bool isolationHidesOthers = false;
  ArtId editingMask = ArtId::None;   // the art whose opacity mask is being edited
  bool operator==(const DocumentSettings&) const = default;
};

struct DocumentState : DocumentSettings {
  std::unordered_map<ArtId, Art> arts;
  std::map<CustomColorId, CustomColor> customColors;  // in the order they were added
  std::map<StoryId, Story> stories;  // in the order they were made
  std::map<GradientId, Gradient> gradients;  // in the order they were added
  bool operator==(const DocumentState&) const = default;
};

}  // namespace simhost
