// A document of the simulated host: layers, their art trees, custom colours, artboards, the
// ruler origin and the undo history. Geometry is in the page frame, y pointing up.
//
// Handles: layers, art and custom colours are named by ids that are never reused within the
// document, nor by another document of the process. A lookup of an id whose object was deleted answers null, so suites validate a handle
// with art(id) != nullptr (a suite hands an id out as its opaque handle's value; None, 0, is no
// object). Pointers returned by lookups are valid until the next structural edit
// (new, move, duplicate, delete) or undo step: keep ids, not pointers.
//
// Changing: the non-const lookups (art, layer, story, ...) and settings() are for changing what
// they return; each keeps the object as it was for the undo history first, so read through a
// const Document. A pointer from a non-const lookup is for the change at hand: get it again
// after a transaction began or ended.
//
// Stacking: layers and the children of a container are listed front to back (the first is the
// topmost).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "simhost/document/changes.h"
#include "simhost/document/document_state.h"
#include "simhost/document/undo.h"

namespace simhost {

// Where new or moved art goes, relative to a target art.
enum class Place {
  Above,        // just in front of the target, in the target's container
  Below,        // just behind the target
  InsideTop,    // the target's frontmost child (the target is a container)
  InsideBottom  // the target's backmost child
};

class Document {
 public:
  // A bare document: no layers, no artboards, the ruler origin at 0, 0.
  Document() = default;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // What the host opens as a new document: the layer "Layer 1" and the letter-sized artboard
  // "Artboard 1" (0, 0 to 612, 792), with the ruler origin at its top left corner.
  static std::unique_ptr<Document> New();

  const DocumentState& state() const { return state_; }
  // The document-wide settings (units, scale, dictionary, key object, ...) for the suites to
  // change; layers and art are changed only through the functions below.
  DocumentSettings& settings();
  // Counts the document's changes: it moves on whenever something of it may have changed.
  uint64_t Revision() const { return revision_; }

  // Layers.
  const std::vector<Layer>& layers() const { return state_.layers; }
  Layer* layer(LayerId id);
  const Layer* layer(LayerId id) const;
  // Inserts a layer at `index` of the front-to-back list of top-level layers (at the back when
  // index is past it), or, with a parent, a sublayer whose group goes at `index` of the parent's
  // art. The first layer added becomes the current one. None when the parent does not exist.
  LayerId AddLayer(std::string name, size_t index, LayerId parent = LayerId::None);
  // Deletes the layer with its sublayers and art; the current layer moves to the frontmost
  // top-level one left.
  bool DeleteLayer(LayerId id);
  // The top-level layers, or a layer's sublayers, front to back.
  std::vector<LayerId> Sublayers(LayerId parent) const;
  // The layer a layer's group belongs to (None for other art).
  LayerId LayerOfGroup(ArtId group) const;
  LayerId currentLayer() const { return state_.currentLayer; }
  bool SetCurrentLayer(LayerId id);

  // Art.
  Art* art(ArtId id);
  const Art* art(ArtId id) const;
  // Creates art of `kind` at `place` relative to `target`; with no target, inside the current
  // layer's group. Compound paths hold only paths; a layer's group has no sibling. Answers None
  // when the place is not possible.
  ArtId NewArt(ArtKind kind, Place place, ArtId target = ArtId::None);
  // Plugin art: a group holding its edit group and its result group, both empty.
  ArtId NewPluginArt(Place place, ArtId target = ArtId::None);
  // Moves art (with its contents) to `place` relative to `target`, which must not lie inside it.
  [[nodiscard]] bool Move(ArtId id, Place place, ArtId target);
  // A deep copy, dictionary included, with ids of its own; None when the place is not possible.
  ArtId Duplicate(ArtId id, Place place, ArtId target);
  // Deletes art and everything inside it. A layer's own group goes only with its layer.
  [[nodiscard]] bool Delete(ArtId id);
  // A fault of a broken host's duplicate: the copy's last child is replaced by the source's own
  // last child, which stays the source's (deleting the copy leaves it alone). False unless both
  // have children.
  [[nodiscard]] bool ShareLastChild(ArtId copy, ArtId source);

  LayerId LayerOf(ArtId id) const;
  bool IsLayerGroup(ArtId id) const;
  // Visits every art but the layers' own groups, layers front to back and each container before
  // its children, children front to back. Art inside opacity masks is not visited.
  void ForEachArt(const std::function<void(const Art&)>& visit) const;
  // The same walk with the layers' (and sublayers') own groups, each before its contents.
  void ForEachArtAndLayerGroup(const std::function<void(const Art&)>& visit) const;

  // Opacity masks. The mask's art is a group of its own, outside every layer.
  bool CreateMask(ArtId owner);
  bool DeleteMask(ArtId owner);
  // Replaces the destination's mask with a deep copy of the source's (or removes it).
  bool CopyMask(ArtId source, ArtId destination);
  // The art whose mask holds `id` (directly or inside its mask group); None for other art.
  ArtId MaskOwnerOf(ArtId id) const;
  std::vector<ArtId> FindByName(std::string_view name) const;

  // Selection. Selecting art selects everything inside it and every anchor of its paths.
  void SetSelected(ArtId id, bool selected);
  void DeselectAll();

  // Text. A new text frame starts a story of its own, or joins the story of `threadWith` (an area
  // or path frame) after it (`append`) or before it. Deleting a frame takes it out of its
  // story's thread; the story goes with its last frame. A duplicated frame gets a copy of its
  // story, threaded to no other frame.
  ArtId NewTextFrame(TextType type, Place place, ArtId target, ArtId threadWith = ArtId::None, bool append = true);
  // Moves an area or path frame out of its story into `after`'s, just after it; its own story
  // goes when it was its last frame.
  bool Thread(ArtId frame, ArtId after);
  Story* story(StoryId id);
  const Story* story(StoryId id) const;
  const std::map<StoryId, Story>& stories() const { return state_.stories; }

  // Gradients, named uniquely.
  GradientId AddGradient(Gradient gradient);
  Gradient* gradient(GradientId id);
  const Gradient* gradient(GradientId id) const;
  GradientId FindGradient(std::string_view name) const;
  bool DeleteGradient(GradientId id);
  const std::map<GradientId, Gradient>& gradients() const { return state_.gradients; }

  // Custom colours.
  CustomColorId AddCustomColor(CustomColor color);
  CustomColor* customColor(CustomColorId id);
  const CustomColor* customColor(CustomColorId id) const;
  CustomColorId FindCustomColor(std::string_view name) const;
  const std::map<CustomColorId, CustomColor>& customColors() const { return state_.customColors; }
  bool DeleteCustomColor(CustomColorId id);

  std::vector<Artboard>& artboards() { return settings().artboards; }
  const std::vector<Artboard>& artboards() const { return state_.artboards; }
  Point& rulerOrigin() { return settings().rulerOrigin; }
  Point rulerOrigin() const { return state_.rulerOrigin; }

  // Undo. Changes made inside a transaction become one undo entry when it ends.
  void BeginTransaction() { history_.Begin(state_); }
  void SetUndoTexts(std::string undoText, std::string redoText) {
    history_.SetTexts(std::move(undoText), std::move(redoText));
  }
  bool EndTransaction() { return history_.End(state_); }
  // Closes the open transaction without an entry of its own: its changes stay and are undone
  // with the entry before it.
  void DropTransaction() { history_.Drop(); }
  void RevertTransaction();
  bool Undo();
  bool Redo();
  const UndoHistory& history() const { return history_; }
  // Told of every art about to change, before the change (the host's plugin-group notices).
  void SetArtEditObserver(std::function<void(ArtId)> observer) { artEditObserver_ = std::move(observer); }
  // What the open transaction changed so far (nothing when none is open).
  Changes TransactionChanges() const { return Compare(history_.Pending(), state_); }

 private:
  uint64_t NextId() { return nextId_++; }
  // Lookups that change nothing, and the same for changing (the object kept for undo first).
  Art* Find(ArtId id);
  Art& Edit(ArtId id);
  Story& EditStory(StoryId id);
  DocumentSettings& EditSettings();
  template <class Id>
  void Keep(Id id) {
    ++revision_;
    if constexpr (std::is_same_v<Id, ArtId>)
      if (artEditObserver_) artEditObserver_(id);
    history_.Keep(state_, id);
  }
  Art& Create(ArtKind kind);
  // The container and index where `place` relative to `target` puts art of `kind`.
  bool Resolve(ArtKind kind, Place place, ArtId target, ArtId* container, size_t* index) const;
  void Link(ArtId id, ArtId container, size_t index);
  void Unlink(ArtId id);
  ArtId CopyTree(ArtId id);
  StoryId CopyStory(StoryId id, ArtId frame);
  void LeaveStory(ArtId frame);
  void EraseTree(ArtId id);
  void ForgetErasedLayers();
  bool Contains(ArtId outer, ArtId inner) const;
  void Walk(ArtId id, bool layerGroups, const std::function<void(const Art&)>& visit) const;

  DocumentState state_;
  uint64_t revision_ = 0;
  // Outside the state, so that after an undo new art never reuses an id; each document numbers
  // from its own range, so a handle into one document finds nothing in another.
  uint64_t nextId_ = FirstId();
  static uint64_t FirstId();
  // Where each layer was last seen in the layer list, checked before use (layer() is called for
  // every layer handle a suite is given).
  mutable std::unordered_map<LayerId, size_t> layerIndex_;
  UndoHistory history_;
  std::function<void(ArtId)> artEditObserver_;
};

}  // namespace simhost
