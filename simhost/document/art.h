// One object of a document's art tree: a group (plain or clipping), a path or a compound path.
// Documents own their art; they hand out ids and look them up (simhost/document/document.h).
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "simhost/document/geometry.h"
#include "simhost/document/path_style.h"

namespace simhost {

// Ids are never reused within a document, so an id of deleted art stays invalid.
enum class ArtId : uint64_t { None = 0 };
enum class LayerId : uint64_t { None = 0 };

enum class ArtKind { Group, Path, CompoundPath };

// One anchor of a path. `in` is the handle on the side of the previous anchor, `out` the one
// towards the next; a handle equal to p is retracted. The curve from anchor i to i + 1 is the
// cubic p[i], out[i], in[i + 1], p[i + 1]; a closed path also joins the last anchor to the first.
struct Segment {
  Point p;
  Point in;
  Point out;
  bool corner = false;     // the handles may point in different directions
  uint16_t selection = 0;  // 0 not selected, 1 anchor selected; other values are kept as given
  bool operator==(const Segment&) const = default;

  static Segment Corner(Point p) { return {p, p, p, true}; }
};

// Per-art dictionary entries.
using DictionaryValue = std::variant<bool, int32_t, double, std::string>;
using Dictionary = std::map<std::string, DictionaryValue>;

class Art {
 public:
  ArtId id() const { return id_; }
  ArtKind kind() const { return kind_; }
  // The containing art; None for a layer's own group.
  ArtId parent() const { return parent_; }
  // The layer whose own group this is; None for every other art (Document::LayerOf finds any
  // art's layer).
  LayerId layer() const { return layer_; }
  // Groups and compound paths: the children, front to back (the first is the topmost).
  const std::vector<ArtId>& children() const { return children_; }
  bool IsContainer() const { return kind_ != ArtKind::Path; }

  // Attributes every kind has. An empty name is the host's default name.
  std::string name;
  bool hidden = false;
  bool locked = false;
  bool selected = false;
  double opacity = 1;                    // 0 to 1
  std::optional<Dictionary> dictionary;  // absent until the art is given one

  // Groups: a clip group shows its other children only inside its clipping children.
  bool clipped = false;
  // Paths and compound paths: this art clips its clip group and is not painted itself.
  bool clip = false;

  // Paths. A compound path is painted as one shape, with the style of its backmost path.
  std::vector<Segment> segments;
  bool closed = false;
  PathStyle style;

  bool operator==(const Art&) const = default;

 private:
  friend class Document;
  ArtId id_ = ArtId::None;
  ArtKind kind_ = ArtKind::Group;
  ArtId parent_ = ArtId::None;
  LayerId layer_ = LayerId::None;
  std::vector<ArtId> children_;
};

}  // namespace simhost
