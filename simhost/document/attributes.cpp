/*
 * Translates between the flags stored on art and the attribute bits of a mask and value pair.
 * Reading derives the selection bits from the art's own flag, its anchors and its descendants;
 * writing changes the stored flags, and only deselection reaches down the tree. The optional cache
 * spares repeated walks over the same groups.
 */
#include "simhost/document/attributes.h"

#include <algorithm>

namespace simhost {

// One selected anchor or one selected descendant is enough, at whatever depth; the search stops at
// the first hit.
bool IsSelected(const Document& doc, const Art& a) {
  if (a.selected) return true;
  if (a.kind() == ArtKind::Path)
    return std::any_of(a.segments.begin(), a.segments.end(), [](const Segment& s) { return s.selection != 0; });
  return std::any_of(a.children().begin(), a.children().end(), [&](ArtId id) {
    const Art* c = doc.art(id);
    return c != nullptr && IsSelected(doc, *c);
  });
}

// Selected anchors alone do not make a path fully selected, only its own flag does. Cached answers
// hold only while selection, visibility, locks and the tree stay unchanged, so a cache must not
// outlive an edit.
bool IsFullySelected(const Document& doc, const Art& a, SelectionCache* cache) {
  if (a.selected) return true;
  if (a.kind() == ArtKind::Path || a.children().empty()) return false;
  if (cache != nullptr)
    if (auto it = cache->find(a.id()); it != cache->end()) return it->second;
  // Hidden and locked art cannot be selected: only the rest counts.
  bool any = false, all = true;
  for (ArtId id : a.children()) {
    const Art* c = doc.art(id);
    if (c == nullptr || c->hidden || c->locked) continue;
    any = true;
    if (!IsFullySelected(doc, *c, cache)) {
      all = false;
      break;
    }
  }
  // A group whose children are all hidden or locked has nothing to count and is not fully
  // selected.
  all = all && any;
  if (cache != nullptr) (*cache)[a.id()] = all;
  return all;
}

uint32_t UserAttributes(const Document& doc, const Art& a, uint32_t mask, SelectionCache* cache) {
  uint32_t bits = a.keptAttributes;
  // A layer's group shows only its own flags: the layer's lock and visibility are the Layer
  // suite's to answer, so a walk up the art tree never sees them.
  const bool layerGroup = a.layer() != LayerId::None;
  if (a.locked) bits |= kAttrLocked;
  if (a.hidden) bits |= kAttrHidden;
  if (a.clip) bits |= kAttrClipMask;
  if ((mask & kAttrSelected) && IsSelected(doc, a)) bits |= kAttrSelected;
  if (mask & (kAttrFullySelected | kAttrSelectedTopLevel)) {
    if (IsFullySelected(doc, a, cache)) {
      bits |= kAttrFullySelected;
      // Marks the highest fully selected art: a path in a fully selected group lacks this bit and
      // the group has it, unless that group is a layer's own.
      const Art* parent = (mask & kAttrSelectedTopLevel) ? doc.art(a.parent()) : nullptr;
      if ((mask & kAttrSelectedTopLevel) && !layerGroup &&
          (parent == nullptr || parent->layer() != LayerId::None || !IsFullySelected(doc, *parent, cache)))
        bits |= kAttrSelectedTopLevel;
    }
  }
  return bits & mask;
}

namespace {
void Deselect(Document& doc, ArtId id) {
  Art* a = doc.art(id);
  if (a == nullptr) return;
  a->selected = false;
  for (Segment& s : a->segments) s.selection = 0;
  std::vector<ArtId> children = a->children();
  for (ArtId c : children) Deselect(doc, c);
}
}  // namespace

void SetUserAttributes(Document& doc, ArtId id, uint32_t mask, uint32_t value) {
  Art* a = doc.art(id);
  if (a == nullptr) return;
  const bool layerGroup = a->layer() != LayerId::None;
  if (mask & kAttrLocked) a->locked = (value & kAttrLocked) != 0;
  if (mask & kAttrHidden) a->hidden = (value & kAttrHidden) != 0;
  if ((mask & kAttrClipMask) && !layerGroup) a->clip = (value & kAttrClipMask) != 0;
  // Only kept bits named in the mask change: with 0x50000 stored, mask 0x10000 and value 0 leave
  // 0x40000.
  a->keptAttributes = (a->keptAttributes & ~(mask & kKeptAttributeBits)) | (value & mask & kKeptAttributeBits);
  uint32_t selection = mask & (kAttrSelected | kAttrFullySelected);
  if (selection == 0) return;
  // Either selection bit set in the value selects. That marks this art and its anchors only, while
  // clearing also deselects every descendant.
  if ((value & selection) == 0) {
    Deselect(doc, id);
  } else {
    a->selected = true;
    for (Segment& s : a->segments) s.selection = 1;
  }
}

}  // namespace simhost
