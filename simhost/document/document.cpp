#include "simhost/document/document.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace simhost {

uint64_t Document::FirstId() {
  static std::atomic<uint64_t> documents{0};
  return (documents.fetch_add(1) << 32) + 1;
}

std::unique_ptr<Document> Document::New() {
  auto doc = std::make_unique<Document>();
  doc->AddLayer("Layer 1", 0);
  doc->artboards().push_back({"Artboard 1", {0, 792, 612, 0}});
  doc->rulerOrigin() = {0, 792};
  return doc;
}

// ---- what changes

Art* Document::Find(ArtId id) { return state_.arts.Find(id); }

Art& Document::Edit(ArtId id) {
  Keep(id);
  return state_.arts.at(id);
}

Story& Document::EditStory(StoryId id) {
  Keep(id);
  return state_.stories.at(id);
}

DocumentSettings& Document::EditSettings() {
  ++revision_;
  history_.KeepSettings(state_);
  return state_;
}

DocumentSettings& Document::settings() { return EditSettings(); }

void Document::RevertTransaction() {
  ++revision_;
  history_.Revert(state_);
}

bool Document::Undo() {
  ++revision_;
  return history_.Undo(state_);
}

bool Document::Redo() {
  ++revision_;
  return history_.Redo(state_);
}

// ---- layers

Layer* Document::layer(LayerId id) {
  if (const_cast<const Document*>(this)->layer(id) == nullptr) return nullptr;
  return &EditSettings().layers[layerIndex_.at(id)];
}

const Layer* Document::layer(LayerId id) const {
  if (id == LayerId::None) return nullptr;
  auto hint = layerIndex_.find(id);
  if (hint != layerIndex_.end() && hint->second < state_.layers.size() && state_.layers[hint->second].id == id)
    return &state_.layers[hint->second];
  // The list changed (insertions, deletions, undo): index it again.
  layerIndex_.clear();
  for (size_t i = 0; i < state_.layers.size(); ++i) layerIndex_[state_.layers[i].id] = i;
  hint = layerIndex_.find(id);
  return hint == layerIndex_.end() ? nullptr : &state_.layers[hint->second];
}

LayerId Document::AddLayer(std::string name, size_t index, LayerId parent) {
  const Layer* above = parent == LayerId::None ? nullptr : std::as_const(*this).layer(parent);
  if (parent != LayerId::None && above == nullptr) return LayerId::None;
  ArtId parentGroup = above ? above->group : ArtId::None;
  Layer l;
  l.id = static_cast<LayerId>(NextId());
  l.name = std::move(name);
  l.parent = parent;
  Art& group = Create(ArtKind::Group);
  group.layer_ = l.id;
  l.group = group.id();
  DocumentSettings& settings = EditSettings();
  if (parentGroup != ArtId::None) {
    Link(l.group, parentGroup, std::min(index, Find(parentGroup)->children().size()));
    settings.layers.push_back(l);
  } else {
    // `index` counts top-level layers only.
    auto at = settings.layers.begin();
    for (size_t seen = 0; at != settings.layers.end(); ++at) {
      if (at->parent != LayerId::None) continue;
      if (seen++ == index) break;
    }
    settings.layers.insert(at, l);
  }
  if (settings.currentLayer == LayerId::None) settings.currentLayer = l.id;
  return l.id;
}

bool Document::DeleteLayer(LayerId id) {
  const Layer* l = std::as_const(*this).layer(id);
  if (l == nullptr) return false;
  ArtId group = l->group;
  if (Find(group)->parent() != ArtId::None) Unlink(group);
  EraseTree(group);
  ForgetErasedLayers();
  if (std::as_const(*this).layer(state_.currentLayer) == nullptr) {
    std::vector<LayerId> top = Sublayers(LayerId::None);
    EditSettings().currentLayer = top.empty() ? LayerId::None : top[0];
  }
  return true;
}

void Document::ForgetErasedLayers() {
  std::erase_if(EditSettings().layers, [&](const Layer& l) { return Find(l.group) == nullptr; });
}

std::vector<LayerId> Document::Sublayers(LayerId parent) const {
  std::vector<LayerId> out;
  if (parent == LayerId::None) {
    for (const Layer& l : state_.layers)
      if (l.parent == LayerId::None) out.push_back(l.id);
    return out;
  }
  const Layer* p = layer(parent);
  if (p == nullptr) return out;
  for (ArtId child : art(p->group)->children())
    if (const Art* a = art(child); a != nullptr && a->layer() != LayerId::None) out.push_back(a->layer());
  return out;
}

LayerId Document::LayerOfGroup(ArtId group) const {
  const Art* a = art(group);
  return a == nullptr ? LayerId::None : a->layer();
}

bool Document::SetCurrentLayer(LayerId id) {
  if (std::as_const(*this).layer(id) == nullptr) return false;
  if (state_.currentLayer != id) EditSettings().currentLayer = id;
  return true;
}

// ---- art

Art* Document::art(ArtId id) { return Find(id) == nullptr ? nullptr : &Edit(id); }

const Art* Document::art(ArtId id) const { return const_cast<Document*>(this)->Find(id); }

Art& Document::Create(ArtKind kind) {
  ArtId id = static_cast<ArtId>(NextId());
  Keep(id);
  Art& a = state_.arts[id];
  a.id_ = id;
  a.kind_ = kind;
  return a;
}

bool Document::Resolve(ArtKind kind, Place place, ArtId target, ArtId* container, size_t* index) const {
  if (target == ArtId::None) {
    const Layer* current = layer(state_.currentLayer);
    if (current == nullptr || (place != Place::InsideTop && place != Place::InsideBottom)) return false;
    target = current->group;
  }
  const Art* t = art(target);
  if (t == nullptr) return false;
  const Art* box = nullptr;
  if (place == Place::InsideTop || place == Place::InsideBottom) {
    box = t;
    *index = place == Place::InsideTop ? 0 : t->children().size();
  } else {
    box = art(t->parent());
    if (box == nullptr) return false;
    const auto& siblings = box->children();
    size_t at = static_cast<size_t>(std::find(siblings.begin(), siblings.end(), target) - siblings.begin());
    *index = place == Place::Above ? at : at + 1;
  }
  if (!box->IsContainer()) return false;
  if (box->kind() == ArtKind::CompoundPath && kind != ArtKind::Path) return false;
  *container = box->id();
  return true;
}

void Document::Link(ArtId id, ArtId container, size_t index) {
  Art& box = Edit(container);
  box.children_.insert(box.children_.begin() + static_cast<std::ptrdiff_t>(index), id);
  Edit(id).parent_ = container;
}

void Document::Unlink(ArtId id) {
  Art& a = Edit(id);
  if (Find(a.parent_) != nullptr) std::erase(Edit(a.parent_).children_, id);
  a.parent_ = ArtId::None;
}

ArtId Document::NewArt(ArtKind kind, Place place, ArtId target) {
  ArtId container;
  size_t index;
  if (!Resolve(kind, place, target, &container, &index)) return ArtId::None;
  ArtId id = Create(kind).id();
  Link(id, container, index);
  return id;
}

ArtId Document::NewPluginArt(Place place, ArtId target) {
  ArtId id = NewArt(ArtKind::Group, place, target);
  if (id == ArtId::None) return id;
  Edit(id).pluginArt_ = true;
  const ArtId result = NewArt(ArtKind::Group, Place::InsideTop, id);
  const ArtId edit = NewArt(ArtKind::Group, Place::InsideTop, id);
  if (result == ArtId::None || edit == ArtId::None) return ArtId::None;
  return id;
}

bool Document::Contains(ArtId outer, ArtId inner) const {
  for (const Art* a = art(inner); a != nullptr; a = art(a->parent()))
    if (a->id() == outer) return true;
  return false;
}

bool Document::Move(ArtId id, Place place, ArtId target) {
  const Art* a = Find(id);
  if (a == nullptr || IsLayerGroup(id) || Contains(id, target)) return false;
  ArtId container;
  size_t index;
  if (!Resolve(a->kind(), place, target, &container, &index)) return false;
  // Taking the art out first shifts the index when it sat before the place in the same container.
  if (a->parent() == container) {
    const auto& siblings = Find(container)->children();
    size_t at = static_cast<size_t>(std::find(siblings.begin(), siblings.end(), id) - siblings.begin());
    if (at < index) --index;
  }
  Unlink(id);
  Link(id, container, index);
  return true;
}

ArtId Document::CopyTree(ArtId id) {
  Art copy = *Find(id);
  ArtId madeId = Create(copy.kind()).id();
  copy.id_ = madeId;
  copy.parent_ = ArtId::None;
  copy.layer_ = LayerId::None;
  copy.children_.clear();
  if (copy.mask) copy.mask->art = CopyTree(copy.mask->art);
  if (copy.kind() == ArtKind::TextFrame) copy.text().story = CopyStory(copy.text().story, madeId);
  *Find(madeId) = std::move(copy);
  std::vector<ArtId> children = Find(id)->children();
  for (ArtId child : children) {
    ArtId c = CopyTree(child);
    Find(c)->parent_ = madeId;
    Find(madeId)->children_.push_back(c);
  }
  return madeId;
}

ArtId Document::Duplicate(ArtId id, Place place, ArtId target) {
  const Art* a = Find(id);
  if (a == nullptr || IsLayerGroup(id)) return ArtId::None;
  ArtId container;
  size_t index;
  if (!Resolve(a->kind(), place, target, &container, &index)) return ArtId::None;
  ArtId copy = CopyTree(id);
  Link(copy, container, index);
  return copy;
}

void Document::EraseTree(ArtId id) {
  const Art& a = *Find(id);
  std::vector<ArtId> children = a.children();
  ArtId maskArt = a.mask ? a.mask->art : ArtId::None;
  for (ArtId child : children) {
    if (Find(child) != nullptr && Find(child)->parent_ == id) EraseTree(child);  // not a shared child
  }
  if (maskArt != ArtId::None && Find(maskArt) != nullptr) EraseTree(maskArt);
  if (a.kind() == ArtKind::TextFrame) LeaveStory(id);
  Keep(id);
  state_.arts.erase(id);
}

bool Document::ShareLastChild(ArtId copy, ArtId source) {
  const Art* to = Find(copy);
  const Art* from = Find(source);
  if (to == nullptr || from == nullptr || to->children_.empty() || from->children_.empty()) return false;
  const ArtId copied = to->children_.back();
  const ArtId shared = from->children_.back();
  Unlink(copied);
  EraseTree(copied);
  Edit(copy).children_.push_back(shared);
  return true;
}

bool Document::Delete(ArtId id) {
  if (Find(id) == nullptr || IsLayerGroup(id)) return false;
  // The group of a mask goes with its mask only.
  if (Find(id)->parent() == ArtId::None) return false;
  Unlink(id);
  EraseTree(id);
  return true;
}

LayerId Document::LayerOf(ArtId id) const {
  const Art* a = art(id);
  while (a != nullptr && a->layer() == LayerId::None) a = art(a->parent());
  return a == nullptr ? LayerId::None : a->layer();
}

bool Document::IsLayerGroup(ArtId id) const {
  const Art* a = art(id);
  return a != nullptr && a->layer() != LayerId::None;
}

void Document::Walk(ArtId id, bool layerGroups, const std::function<void(const Art&)>& visit) const {
  const Art& a = *art(id);
  if (layerGroups || a.layer() == LayerId::None) visit(a);
  for (ArtId child : a.children()) Walk(child, layerGroups, visit);
}

void Document::ForEachArt(const std::function<void(const Art&)>& visit) const {
  for (LayerId l : Sublayers(LayerId::None)) Walk(layer(l)->group, false, visit);
}

void Document::ForEachArtAndLayerGroup(const std::function<void(const Art&)>& visit) const {
  for (LayerId l : Sublayers(LayerId::None)) Walk(layer(l)->group, true, visit);
}

// ---- opacity masks

bool Document::CreateMask(ArtId owner) {
  const Art* a = Find(owner);
  if (a == nullptr || a->mask || IsLayerGroup(owner)) return false;
  ArtId group = Create(ArtKind::Group).id();
  Edit(owner).mask = OpacityMask{group};
  return true;
}

bool Document::DeleteMask(ArtId owner) {
  const Art* a = Find(owner);
  if (a == nullptr || !a->mask) return false;
  ArtId group = a->mask->art;
  Edit(owner).mask.reset();
  if (state_.editingMask == owner) EditSettings().editingMask = ArtId::None;
  if (Find(group) != nullptr) EraseTree(group);
  return true;
}

bool Document::CopyMask(ArtId source, ArtId destination) {
  const Art* from = Find(source);
  const Art* to = Find(destination);
  if (from == nullptr || to == nullptr || IsLayerGroup(destination) || source == destination) return false;
  if (MaskOwnerOf(destination) == source) return false;  // would hold a copy of itself
  std::optional<OpacityMask> copy = from->mask;
  // Copied before the destination's mask goes: a duplicate may share its source's mask art.
  if (copy) copy->art = CopyTree(copy->art);
  to = Find(destination);
  if (to->mask) {
    const ArtId old = to->mask->art;
    bool shared = false;
    for (const auto& [owner, o] : state_.arts) shared = shared || (owner != destination && o.mask && o.mask->art == old);
    if (shared) {
      Edit(destination).mask.reset();
    } else {
      DeleteMask(destination);
    }
  }
  if (copy) Edit(destination).mask = copy;
  return true;
}

ArtId Document::MaskOwnerOf(ArtId id) const {
  const Art* a = art(id);
  while (a != nullptr && a->parent() != ArtId::None) a = art(a->parent());
  if (a == nullptr || a->layer() != LayerId::None) return ArtId::None;
  for (const auto& [owner, o] : state_.arts)
    if (o.mask && o.mask->art == a->id()) return owner;
  return ArtId::None;
}

std::vector<ArtId> Document::FindByName(std::string_view name) const {
  std::vector<ArtId> found;
  ForEachArt([&](const Art& a) {
    if (a.name == name) found.push_back(a.id());
  });
  return found;
}

// ---- selection

void Document::SetSelected(ArtId id, bool selected) {
  const Art* a = Find(id);
  if (a == nullptr) return;
  const uint16_t anchors = selected ? 1 : 0;
  const bool same = a->selected == selected && std::all_of(a->segments.begin(), a->segments.end(),
                                                           [&](const Segment& s) { return s.selection == anchors; });
  if (!same) {
    Art& changed = Edit(id);
    changed.selected = selected;
    for (Segment& s : changed.segments) s.selection = anchors;
  }
  for (ArtId child : a->children()) SetSelected(child, selected);
}

void Document::DeselectAll() {
  for (auto& [id, a] : state_.arts) {
    const bool any = a.selected || std::any_of(a.segments.begin(), a.segments.end(),
                                               [](const Segment& s) { return s.selection != 0; });
    if (!any) continue;
    Keep(id);
    a.selected = false;
    for (Segment& s : a.segments) s.selection = 0;
  }
}

// ---- custom colours

CustomColorId Document::AddCustomColor(CustomColor color) {
  auto id = static_cast<CustomColorId>(NextId());
  Keep(id);
  state_.customColors.emplace(id, std::move(color));
  return id;
}

CustomColor* Document::customColor(CustomColorId id) {
  auto it = state_.customColors.find(id);
  if (it == state_.customColors.end()) return nullptr;
  Keep(id);
  return &it->second;
}

const CustomColor* Document::customColor(CustomColorId id) const {
  auto it = state_.customColors.find(id);
  return it == state_.customColors.end() ? nullptr : &it->second;
}

bool Document::DeleteCustomColor(CustomColorId id) {
  if (state_.customColors.count(id) == 0) return false;
  Keep(id);
  state_.customColors.erase(id);
  return true;
}

CustomColorId Document::FindCustomColor(std::string_view name) const {
  for (const auto& [id, c] : state_.customColors)
    if (c.name == name) return id;
  return CustomColorId::None;
}

ArtId Document::NewTextFrame(TextType type, Place place, ArtId target, ArtId threadWith, bool append) {
  const Art* base = threadWith == ArtId::None ? nullptr : Find(threadWith);
  if (threadWith != ArtId::None &&
      (base == nullptr || base->kind() != ArtKind::TextFrame || base->text().type == TextType::Point ||
       type == TextType::Point))
    return ArtId::None;
  const StoryId story = base != nullptr ? base->text().story : static_cast<StoryId>(NextId());
  ArtId id = NewArt(ArtKind::TextFrame, place, target);
  if (id == ArtId::None) return id;
  TextFrame& frame = Edit(id).text();
  frame.type = type;
  frame.story = story;
  if (base != nullptr) {
    Story& s = EditStory(story);
    auto at = std::find(s.frames.begin(), s.frames.end(), threadWith);
    s.frames.insert(append ? at + 1 : at, id);
  } else {
    Keep(story);
    state_.stories[story].frames.push_back(id);
  }
  return id;
}

bool Document::Thread(ArtId frame, ArtId after) {
  const Art* f = Find(frame);
  const Art* a = Find(after);
  if (f == nullptr || a == nullptr || frame == after || f->kind() != ArtKind::TextFrame ||
      a->kind() != ArtKind::TextFrame || f->text().type == TextType::Point || a->text().type == TextType::Point)
    return false;
  StoryId target = a->text().story;
  LeaveStory(frame);
  Story& s = EditStory(target);
  s.frames.insert(std::find(s.frames.begin(), s.frames.end(), after) + 1, frame);
  Edit(frame).text().story = target;
  return true;
}

Story* Document::story(StoryId id) {
  if (state_.stories.count(id) == 0) return nullptr;
  return &EditStory(id);
}

const Story* Document::story(StoryId id) const {
  auto it = state_.stories.find(id);
  return it == state_.stories.end() ? nullptr : &it->second;
}

StoryId Document::CopyStory(StoryId id, ArtId frame) {
  auto made = static_cast<StoryId>(NextId());
  Story copy = state_.stories.count(id) != 0 ? state_.stories.at(id) : Story{};
  copy.frames = {frame};
  Keep(made);
  state_.stories[made] = std::move(copy);
  return made;
}

void Document::LeaveStory(ArtId frame) {
  const StoryId story = Find(frame)->text().story;
  if (state_.stories.count(story) == 0) return;
  Story& s = EditStory(story);
  std::erase(s.frames, frame);
  if (s.frames.empty()) state_.stories.erase(story);
}

GradientId Document::AddGradient(Gradient g) {
  auto id = static_cast<GradientId>(NextId());
  Keep(id);
  state_.gradients[id] = std::move(g);
  return id;
}

Gradient* Document::gradient(GradientId id) {
  auto it = state_.gradients.find(id);
  if (it == state_.gradients.end()) return nullptr;
  Keep(id);
  return &it->second;
}

const Gradient* Document::gradient(GradientId id) const {
  auto it = state_.gradients.find(id);
  return it == state_.gradients.end() ? nullptr : &it->second;
}

GradientId Document::FindGradient(std::string_view name) const {
  for (const auto& [id, g] : state_.gradients)
    if (g.name == name) return id;
  return GradientId::None;
}

bool Document::DeleteGradient(GradientId id) {
  if (state_.gradients.count(id) == 0) return false;
  Keep(id);
  state_.gradients.erase(id);
  return true;
}

}  // namespace simhost
