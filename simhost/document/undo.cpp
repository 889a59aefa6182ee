#include "simhost/document/undo.h"

#include <iterator>
#include <utility>

namespace simhost {
namespace {

// The document's objects of one kind, and a delta's.
ArtMap& Objects(DocumentState& s, ArtId) { return s.arts; }
std::map<StoryId, Story>& Objects(DocumentState& s, StoryId) { return s.stories; }
std::map<GradientId, Gradient>& Objects(DocumentState& s, GradientId) { return s.gradients; }
std::map<CustomColorId, CustomColor>& Objects(DocumentState& s, CustomColorId) { return s.customColors; }
template <class Id>
const auto& Objects(const DocumentState& s, Id id) {
  return Objects(const_cast<DocumentState&>(s), id);
}
auto& Kept(Delta& d, ArtId) { return d.arts; }
auto& Kept(Delta& d, StoryId) { return d.stories; }
auto& Kept(Delta& d, GradientId) { return d.gradients; }
auto& Kept(Delta& d, CustomColorId) { return d.customColors; }

// Calls `f(kept, objects)` for each kind of object.
template <class F>
void EachKind(Delta& d, DocumentState& now, F f) {
  f(d.arts, now.arts);
  f(d.stories, now.stories);
  f(d.gradients, now.gradients);
  f(d.customColors, now.customColors);
}

// Leaves out what is the same in `now`.
void Prune(Delta& d, DocumentState& now) {
  EachKind(d, now, [](auto& kept, const auto& objects) {
    for (auto it = kept.begin(); it != kept.end();) {
      auto current = objects.find(it->first);
      const bool same = it->second ? current != objects.end() && current->second == *it->second
                                   : current == objects.end();
      it = same ? kept.erase(it) : std::next(it);
    }
  });
  if (d.settings && *d.settings == static_cast<const DocumentSettings&>(now)) d.settings.reset();
}

// Exchanges the delta's objects with the document's: afterwards each holds what the other did.
void Swap(Delta& d, DocumentState& now) {
  EachKind(d, now, [](auto& kept, auto& objects) {
    for (auto& [id, value] : kept) {
      auto current = objects.find(id);
      if (value && current != objects.end()) {
        std::swap(current->second, *value);
      } else if (value) {
        objects.emplace(id, std::move(*value));
        value.reset();
      } else if (current != objects.end()) {
        value = std::move(current->second);
        objects.erase(current);
      }
    }
  });
  if (d.settings) std::swap(static_cast<DocumentSettings&>(now), *d.settings);
}

// Adds to `into` what it does not hold of `from`.
void Merge(const Delta& from, Delta& into) {
  for (const auto& [id, value] : from.arts) into.arts.try_emplace(id, value);
  for (const auto& [id, value] : from.stories) into.stories.try_emplace(id, value);
  for (const auto& [id, value] : from.gradients) into.gradients.try_emplace(id, value);
  for (const auto& [id, value] : from.customColors) into.customColors.try_emplace(id, value);
  if (from.settings && !into.settings) into.settings = from.settings;
}

}  // namespace

template <class F>
void UndoHistory::ForNeighbours(F f) {
  if (!undo_.empty()) f(undo_.back().changes);
  if (!redo_.empty()) f(redo_.back().changes);
}

void UndoHistory::Begin(DocumentState& now) {
  if (open_) End(now);
  open_ = true;
  pending_ = {};
  undoText_.clear();
  redoText_.clear();
}

void UndoHistory::SetTexts(std::string undoText, std::string redoText) {
  undoText_ = std::move(undoText);
  redoText_ = std::move(redoText);
}

bool UndoHistory::End(DocumentState& now) {
  if (!open_) return false;
  Prune(pending_, now);
  const bool changed = !pending_.Empty();
  if (changed) {
    undo_.push_back({std::move(pending_), std::move(undoText_), std::move(redoText_)});
    redo_.clear();
  }
  open_ = false;
  pending_ = {};
  undoText_.clear();
  redoText_.clear();
  return changed;
}

void UndoHistory::Drop() {
  if (open_) {
    open_ = false;
    ForNeighbours([this](Delta& next) { Merge(pending_, next); });
  }
  pending_ = {};
  undoText_.clear();
  redoText_.clear();
}

void UndoHistory::Revert(DocumentState& now) {
  if (!open_) return;
  Swap(pending_, now);
  pending_ = {};
}

bool UndoHistory::Undo(DocumentState& now) {
  End(now);
  if (undo_.empty()) return false;
  Entry entry = std::move(undo_.back());
  undo_.pop_back();
  Swap(entry.changes, now);
  redo_.push_back(std::move(entry));
  return true;
}

bool UndoHistory::Redo(DocumentState& now) {
  End(now);
  if (redo_.empty()) return false;
  Entry entry = std::move(redo_.back());
  redo_.pop_back();
  Swap(entry.changes, now);
  undo_.push_back(std::move(entry));
  return true;
}


template <class Id>
void UndoHistory::KeepObject(const DocumentState& now, Id id) {
  auto keep = [&](Delta& d) {
    auto& kept = Kept(d, id);
    if (kept.count(id) != 0) return;
    const auto& objects = Objects(now, id);
    auto current = objects.find(id);
    kept.emplace(id, current == objects.end() ? std::nullopt : std::make_optional(current->second));
  };
  if (open_) return keep(pending_);
  ForNeighbours(keep);
}

void UndoHistory::Keep(const DocumentState& now, ArtId id) { KeepObject(now, id); }
void UndoHistory::Keep(const DocumentState& now, StoryId id) { KeepObject(now, id); }
void UndoHistory::Keep(const DocumentState& now, GradientId id) { KeepObject(now, id); }
void UndoHistory::Keep(const DocumentState& now, CustomColorId id) { KeepObject(now, id); }

void UndoHistory::KeepSettings(const DocumentState& now) {
  auto keep = [&](Delta& d) {
    if (!d.settings) d.settings = static_cast<const DocumentSettings&>(now);
  };
  if (open_) return keep(pending_);
  ForNeighbours(keep);
}

}  // namespace simhost
