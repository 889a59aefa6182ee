#include "simhost/document/document.h"

#include <algorithm>
#include <atomic>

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

// ---- layers

Layer* Document::layer(LayerId id) {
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

const Layer* Document::layer(LayerId id) const { return const_cast<Document*>(this)->layer(id); }

LayerId Document::AddLayer(std::string name, size_t index, LayerId parent) {
  const Layer* above = parent == LayerId::None ? nullptr : layer(parent);
  if (parent != LayerId::None && above == nullptr) return LayerId::None;
  ArtId parentGroup = above ? above->group : ArtId::None;
  Layer l;
  l.id = static_cast<LayerId>(NextId());
  l.name = std::move(name);
  l.parent = parent;
  Art& group = Create(ArtKind::Group);
  group.layer_ = l.id;
  l.group = group.id();
  if (parentGroup != ArtId::None) {
    Link(l.group, parentGroup, std::min(index, art(parentGroup)->children().size()));
    state_.layers.push_back(l);
  } else {
    // `index` counts top-level layers only.
    auto at = state_.layers.begin();
    for (size_t seen = 0; at != state_.layers.end(); ++at) {
      if (at->parent != LayerId::None) continue;
      if (seen++ == index) break;
    }
    state_.layers.insert(at, l);
  }
  if (state_.currentLayer == LayerId::None) state_.currentLayer = l.id;
  return l.id;
}

bool Document::DeleteLayer(LayerId id) {
  const Layer* l = layer(id);
  if (l == nullptr) return false;
  ArtId group = l->group;
  if (art(group)->parent() != ArtId::None) Unlink(group);
  EraseTree(group);
  ForgetErasedLayers();
  if (layer(state_.currentLayer) == nullptr) {
    std::vector<LayerId> top = Sublayers(LayerId::None);
    state_.currentLayer = top.empty() ? LayerId::None : top[0];
  }
  return true;
}

void Document::ForgetErasedLayers() {
  std::erase_if(state_.layers, [&](const Layer& l) { return art(l.group) == nullptr; });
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
  if (layer(id) == nullptr) return false;
  state_.currentLayer = id;
  return true;
}

// ---- art

Art* Document::art(ArtId id) {
  auto it = state_.arts.find(id);
  return it == state_.arts.end() ? nullptr : &it->second;
}

const Art* Document::art(ArtId id) const { return const_cast<Document*>(this)->art(id); }

Art& Document::Create(ArtKind kind) {
  ArtId id = static_cast<ArtId>(NextId());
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
  Art& box = *art(container);
  box.children_.insert(box.children_.begin() + static_cast<std::ptrdiff_t>(index), id);
  art(id)->parent_ = container;
}

void Document::Unlink(ArtId id) {
  Art& a = *art(id);
  if (Art* box = art(a.parent_)) std::erase(box->children_, id);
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

bool Document::Contains(ArtId outer, ArtId inner) const {
  for (const Art* a = art(inner); a != nullptr; a = art(a->parent()))
    if (a->id() == outer) return true;
  return false;
}

bool Document::Move(ArtId id, Place place, ArtId target) {
  const Art* a = art(id);
  if (a == nullptr || IsLayerGroup(id) || Contains(id, target)) return false;
  ArtId container;
  size_t index;
  if (!Resolve(a->kind(), place, target, &container, &index)) return false;
  // Taking the art out first shifts the index when it sat before the place in the same container.
  if (a->parent() == container) {
    const auto& siblings = art(container)->children();
    size_t at = static_cast<size_t>(std::find(siblings.begin(), siblings.end(), id) - siblings.begin());
    if (at < index) --index;
  }
  Unlink(id);
  Link(id, container, index);
  return true;
}

ArtId Document::CopyTree(ArtId id) {
  Art copy = *art(id);
  ArtId madeId = Create(copy.kind()).id();
  copy.id_ = madeId;
  copy.parent_ = ArtId::None;
  copy.layer_ = LayerId::None;
  copy.children_.clear();
  if (copy.mask) copy.mask->art = CopyTree(copy.mask->art);
  if (copy.kind() == ArtKind::TextFrame) copy.text.story = CopyStory(copy.text.story, madeId);
  *art(madeId) = std::move(copy);
  std::vector<ArtId> children = art(id)->children();
  for (ArtId child : children) {
    ArtId c = CopyTree(child);
    art(c)->parent_ = madeId;
    art(madeId)->children_.push_back(c);
  }
  return madeId;
}

ArtId Document::Duplicate(ArtId id, Place place, ArtId target) {
  const Art* a = art(id);
  if (a == nullptr || IsLayerGroup(id)) return ArtId::None;
  ArtId container;
  size_t index;
  if (!Resolve(a->kind(), place, target, &container, &index)) return ArtId::None;
  ArtId copy = CopyTree(id);
  Link(copy, container, index);
  return copy;
}

void Document::EraseTree(ArtId id) {
  const Art& a = *art(id);
  std::vector<ArtId> children = a.children();
  ArtId maskArt = a.mask ? a.mask->art : ArtId::None;
  for (ArtId child : children) {
    if (art(child) != nullptr && art(child)->parent_ == id) EraseTree(child);  // not a shared child
  }
  if (maskArt != ArtId::None && art(maskArt) != nullptr) EraseTree(maskArt);
  if (a.kind() == ArtKind::TextFrame) LeaveStory(id);
  state_.arts.erase(id);
}

bool Document::ShareLastChild(ArtId copy, ArtId source) {
  Art* to = art(copy);
  const Art* from = art(source);
  if (to == nullptr || from == nullptr || to->children_.empty() || from->children_.empty()) return false;
  const ArtId copied = to->children_.back();
  Unlink(copied);
  EraseTree(copied);
  art(copy)->children_.push_back(from->children_.back());
  return true;
}

bool Document::Delete(ArtId id) {
  if (art(id) == nullptr || IsLayerGroup(id)) return false;
  // The group of a mask goes with its mask only.
  if (art(id)->parent() == ArtId::None) return false;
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
  Art* a = art(owner);
  if (a == nullptr || a->mask || IsLayerGroup(owner)) return false;
  ArtId group = Create(ArtKind::Group).id();
  art(owner)->mask = OpacityMask{group};
  return true;
}

bool Document::DeleteMask(ArtId owner) {
  Art* a = art(owner);
  if (a == nullptr || !a->mask) return false;
  ArtId group = a->mask->art;
  a->mask.reset();
  if (state_.editingMask == owner) state_.editingMask = ArtId::None;
  if (art(group) != nullptr) EraseTree(group);
  return true;
}

bool Document::CopyMask(ArtId source, ArtId destination) {
  const Art* from = art(source);
  Art* to = art(destination);
  if (from == nullptr || to == nullptr || IsLayerGroup(destination) || source == destination) return false;
  if (MaskOwnerOf(destination) == source) return false;  // would hold a copy of itself
  std::optional<OpacityMask> copy = from->mask;
  // Copied before the destination's mask goes: a duplicate may share its source's mask art.
  if (copy) copy->art = CopyTree(copy->art);
  to = art(destination);
  if (to->mask) {
    const ArtId old = to->mask->art;
    bool shared = false;
    for (const auto& [owner, o] : state_.arts) shared = shared || (owner != destination && o.mask && o.mask->art == old);
    if (shared) {
      to->mask.reset();
    } else {
      DeleteMask(destination);
    }
  }
  if (copy) art(destination)->mask = copy;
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
  Art* a = art(id);
  if (a == nullptr) return;
  a->selected = selected;
  for (Segment& s : a->segments) s.selection = selected ? 1 : 0;
  std::vector<ArtId> children = a->children();
  for (ArtId child : children) SetSelected(child, selected);
}

void Document::DeselectAll() {
  for (auto& [id, a] : state_.arts) {
    a.selected = false;
    for (Segment& s : a.segments) s.selection = 0;
  }
}

// ---- custom colours

CustomColorId Document::AddCustomColor(CustomColor color) {
  auto id = static_cast<CustomColorId>(NextId());
  state_.customColors.emplace(id, std::move(color));
  return id;
}

CustomColor* Document::customColor(CustomColorId id) {
  auto it = state_.customColors.find(id);
  return it == state_.customColors.end() ? nullptr : &it->second;
}

const CustomColor* Document::customColor(CustomColorId id) const {
  return const_cast<Document*>(this)->customColor(id);
}

CustomColorId Document::FindCustomColor(std::string_view name) const {
  for (const auto& [id, c] : state_.customColors)
    if (c.name == name) return id;
  return CustomColorId::None;
}

ArtId Document::NewTextFrame(TextType type, Place place, ArtId target, ArtId threadWith, bool append) {
  const Art* base = threadWith == ArtId::None ? nullptr : art(threadWith);
  if (threadWith != ArtId::None &&
      (base == nullptr || base->kind() != ArtKind::TextFrame || base->text.type == TextType::Point ||
       type == TextType::Point))
    return ArtId::None;
  ArtId id = NewArt(ArtKind::TextFrame, place, target);
  if (id == ArtId::None) return id;
  Art& frame = *art(id);
  frame.text.type = type;
  if (base != nullptr) {
    frame.text.story = base->text.story;
    Story& s = state_.stories.at(base->text.story);
    auto at = std::find(s.frames.begin(), s.frames.end(), threadWith);
    s.frames.insert(append ? at + 1 : at, id);
  } else {
    frame.text.story = static_cast<StoryId>(NextId());
    state_.stories[frame.text.story].frames.push_back(id);
  }
  return id;
}

bool Document::Thread(ArtId frame, ArtId after) {
  Art* f = art(frame);
  const Art* a = art(after);
  if (f == nullptr || a == nullptr || frame == after || f->kind() != ArtKind::TextFrame ||
      a->kind() != ArtKind::TextFrame || f->text.type == TextType::Point || a->text.type == TextType::Point)
    return false;
  StoryId target = a->text.story;
  LeaveStory(frame);
  Story& s = state_.stories.at(target);
  s.frames.insert(std::find(s.frames.begin(), s.frames.end(), after) + 1, frame);
  art(frame)->text.story = target;
  return true;
}

Story* Document::story(StoryId id) {
  auto it = state_.stories.find(id);
  return it == state_.stories.end() ? nullptr : &it->second;
}

const Story* Document::story(StoryId id) const { return const_cast<Document*>(this)->story(id); }

StoryId Document::CopyStory(StoryId id, ArtId frame) {
  auto made = static_cast<StoryId>(NextId());
  Story copy = state_.stories.count(id) != 0 ? state_.stories.at(id) : Story{};
  copy.frames = {frame};
  state_.stories[made] = std::move(copy);
  return made;
}

void Document::LeaveStory(ArtId frame) {
  Art* a = art(frame);
  auto it = state_.stories.find(a->text.story);
  if (it == state_.stories.end()) return;
  std::erase(it->second.frames, frame);
  if (it->second.frames.empty()) state_.stories.erase(it);
}

GradientId Document::AddGradient(Gradient g) {
  auto id = static_cast<GradientId>(NextId());
  state_.gradients[id] = std::move(g);
  return id;
}

Gradient* Document::gradient(GradientId id) {
  auto it = state_.gradients.find(id);
  return it == state_.gradients.end() ? nullptr : &it->second;
}

const Gradient* Document::gradient(GradientId id) const { return const_cast<Document*>(this)->gradient(id); }

GradientId Document::FindGradient(std::string_view name) const {
  for (const auto& [id, g] : state_.gradients)
    if (g.name == name) return id;
  return GradientId::None;
}

bool Document::DeleteGradient(GradientId id) { return state_.gradients.erase(id) != 0; }

}  // namespace simhost
