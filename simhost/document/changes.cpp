#include "simhost/document/changes.h"

namespace simhost {
namespace {

bool SameSelection(const Art& a, const Art& b) {
  if (a.selected != b.selected || a.segments.size() != b.segments.size()) return false;
  for (size_t i = 0; i < a.segments.size(); ++i)
    if (a.segments[i].selection != b.segments[i].selection) return false;
  return true;
}

Art WithoutSelection(Art a) {
  a.selected = false;
  for (Segment& s : a.segments) s.selection = 0;
  return a;
}

template <class Kept, class Objects>
bool SameObjects(const Kept& kept, const Objects& objects) {
  for (const auto& [id, value] : kept) {
    auto current = objects.find(id);
    if (value ? current == objects.end() || !(current->second == *value) : current != objects.end()) return false;
  }
  return true;
}

}  // namespace

Changes Compare(const Delta& before, const DocumentState& now) {
  Changes c;
  const ArtId keyBefore = before.settings ? before.settings->keyArt : now.keyArt;
  c.key = keyBefore != now.keyArt;
  // The selection: the key object, the art and anchors of art present on both sides, and art
  // that came selected.
  c.selection = c.key;
  bool art = !SameObjects(before.stories, now.stories) || !SameObjects(before.gradients, now.gradients) ||
             !SameObjects(before.customColors, now.customColors);
  if (before.settings) {
    DocumentSettings settings = *before.settings;
    settings.keyArt = now.keyArt;
    art = art || !(settings == static_cast<const DocumentSettings&>(now));
  }
  for (const auto& [id, value] : before.arts) {
    auto current = now.arts.find(id);
    if (!value) {
      if (current == now.arts.end()) continue;
      art = true;
      c.selection = c.selection || current->second.selected;
    } else if (current == now.arts.end()) {
      art = true;  // gone: an art change
    } else if (!(current->second == *value)) {
      const bool sameSelection = SameSelection(*value, current->second);
      c.selection = c.selection || !sameSelection;
      art = art || sameSelection || !(WithoutSelection(*value) == WithoutSelection(current->second));
    }
  }
  c.art = art;
  return c;
}

}  // namespace simhost
