// One object of a document's art tree: a group (plain or clipping), a path or a compound path.
// Documents own their art; they hand out ids and look them up (simhost/document/document.h).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "simhost/document/appearance.h"
#include "simhost/document/geometry.h"
#include "simhost/document/path_style.h"
#include "simhost/document/placed.h"
#include "simhost/document/plugin_art.h"
#include "simhost/document/raster.h"
#include "simhost/document/text.h"

namespace simhost {

// Ids are never reused within a document, so an id of deleted art stays invalid.
enum class ArtId : uint64_t { None = 0 };
enum class LayerId : uint64_t { None = 0 };

enum class ArtKind { Group, Path, CompoundPath, TextFrame, Raster, Placed };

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

// A value held through a pointer but copied and compared as a value: lets a dictionary hold
// dictionaries.
template <class T>
class Boxed {
 public:
  Boxed() : value_(std::make_unique<T>()) {}
  Boxed(T value) : value_(std::make_unique<T>(std::move(value))) {}  // NOLINT: a value converts
  Boxed(const Boxed& other) : value_(std::make_unique<T>(*other.value_)) {}
  Boxed(Boxed&&) noexcept = default;
  Boxed& operator=(const Boxed& other) {
    *value_ = *other.value_;
    return *this;
  }
  Boxed& operator=(Boxed&&) noexcept = default;
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return value_.get(); }
  const T* operator->() const { return value_.get(); }
  bool operator==(const Boxed& other) const { return *value_ == *other.value_; }

 private:
  std::unique_ptr<T> value_;
};

// A value kept out of line and shared by its copies until one of them changes it (copy on
// write): copies of art, the undo history and the document itself share what none of them
// changed, and art of another kind holds nothing for it. Const access reads; non-const access is
// for changing and takes a copy of its own first when the value is shared.
template <class T>
class SharedValue {
 public:
  SharedValue() = default;  // the default value, nothing held
  SharedValue(T value) : value_(std::make_shared<T>(std::move(value))) {}  // NOLINT: a value converts
  const T& operator*() const { return value_ ? *value_ : Default(); }
  const T* operator->() const { return &**this; }
  T& Edit() {
    if (!value_)
      value_ = std::make_shared<T>();
    else if (value_.use_count() > 1)
      value_ = std::make_shared<T>(*value_);
    return *value_;
  }
  bool operator==(const SharedValue& other) const { return value_ == other.value_ || **this == *other; }

 private:
  static const T& Default() {
    static const T value{};
    return value;
  }
  std::shared_ptr<T> value_;
};

// Dictionary entries of art and of documents: booleans, integers, reals, UTF-8 texts and
// nested dictionaries.
struct DictionaryValue;
using Dictionary = std::map<std::string, DictionaryValue>;
struct DictionaryValue : std::variant<bool, int32_t, double, std::string, Boxed<Dictionary>> {
  using variant::variant;
  DictionaryValue(Dictionary d) : variant(Boxed<Dictionary>(std::move(d))) {}  // NOLINT
  DictionaryValue(const char* text) : variant(std::string(text)) {}           // NOLINT
  bool operator==(const DictionaryValue& other) const {
    return static_cast<const variant&>(*this) == static_cast<const variant&>(other);
  }
};

// An opacity mask: the luminosity of its art (a group kept outside every layer) sets how much of
// the masked art shows.
struct OpacityMask {
  ArtId art = ArtId::None;
  bool linked = true;     // moves with the masked art
  bool disabled = false;  // kept, but not applied
  bool inverted = false;  // light hides instead of showing
  bool clipping = true;   // outside the mask art nothing shows (else everything does)
  bool operator==(const OpacityMask&) const = default;
};

// The user attribute bits an art keeps as given (text wrap and the one set after mask transforms).
inline constexpr uint32_t kKeptAttributeBits = 0x10000 | 0x40000;

class Art {
 public:
  ArtId id() const { return id_; }
  ArtKind kind() const { return kind_; }
  // The containing art; None for a layer's own group.
  ArtId parent() const { return parent_; }
  // The layer whose own group this is; None for every other art (Document::LayerOf finds any
  // art's layer). A sublayer's group lies among its parent layer's art.
  LayerId layer() const { return layer_; }
  // Groups and compound paths: the children, front to back (the first is the topmost).
  const std::vector<ArtId>& children() const { return children_; }
  bool IsContainer() const { return kind_ == ArtKind::Group || kind_ == ArtKind::CompoundPath; }

  // Attributes every kind has. An empty name is the host's default name.
  std::string name;
  bool hidden = false;
  bool locked = false;
  bool selected = false;
  double opacity = 1;                    // 0 to 1
  int32_t blendMode = 0;                 // kAINormalBlendingMode and the others of the Blend Style suite
  bool isolatedBlending = false;
  bool knockout = false;
  std::optional<Dictionary> dictionary;  // absent until the art is given one
  std::optional<OpacityMask> mask;
  std::string note;
  // Text tags of the Tag suite, by name (copied with the art).
  std::map<std::string, std::string> tags;
  // User attribute bits the host keeps as given (text wrap 0x10000, 0x40000).
  uint32_t keptAttributes = 0;
  // Live effects (simhost/document/appearance.h).
  Appearance appearance;

  // Groups: a clip group shows its other children only inside its clipping children.
  bool clipped = false;
  bool maskLock = false;  // the clipping art stays in place when the group moves
  // Paths and compound paths: this art clips its clip group and is not painted itself.
  bool clip = false;

  // Paths. A compound path is painted as one shape, with the style of its backmost path.
  std::vector<Segment> segments;
  bool closed = false;
  bool guide = false;  // a guide: never painted
  // The style, shared with the art that has the same one until either changes it.
  const PathStyle& style() const { return *style_; }
  PathStyle& style() { return style_.Edit(); }
  // Takes the style of `other`, shared until either changes it.
  void ShareStyle(const Art& other) { style_ = other.style_; }

  // What art of one kind holds besides the above, kept out of line. Text frames: the story and
  // the frame's kind; area and path text flow in or along the frame's segments.
  const TextFrame& text() const { return *text_; }
  TextFrame& text() { return text_.Edit(); }
  // Raster art: its pixels and their place on the page.
  const RasterImage& raster() const { return *raster_; }
  RasterImage& raster() { return raster_.Edit(); }
  // Placed art: the linked or embedded file and its place on the page.
  const PlacedImage& placed() const { return *placed_; }
  PlacedImage& placed() { return placed_.Edit(); }
  // Plugin art: a group of a plug-in's plugin group whose two children are its edit group (first)
  // and its result group; the group's name and the data block (simhost/document/plugin_art.h).
  bool IsPluginArt() const { return pluginArt_; }
  const PluginArtData& plugin() const { return *plugin_; }
  PluginArtData& plugin() { return plugin_.Edit(); }

  bool operator==(const Art&) const = default;

 private:
  friend class Document;
  ArtId id_ = ArtId::None;
  ArtKind kind_ = ArtKind::Group;
  ArtId parent_ = ArtId::None;
  LayerId layer_ = LayerId::None;
  std::vector<ArtId> children_;
  SharedValue<PathStyle> style_;
  SharedValue<TextFrame> text_;
  SharedValue<RasterImage> raster_;
  SharedValue<PlacedImage> placed_;
  SharedValue<PluginArtData> plugin_;
  bool pluginArt_ = false;
};

}  // namespace simhost
