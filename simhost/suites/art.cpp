// "AI Art Suite" 19, 20 and 21 over the current document (sdk/suites/ai_art.h).
#include "sdk/suites/ai_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "simhost/document/attributes.h"
#include "simhost/document/bounds.h"
#include "simhost/document/effect_bounds.h"
#include "simhost/suites/dictionary_refs.h"
#include "simhost/suites/duplicate_faults.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/selection_faults.h"
#include "simhost/suites/served.h"
#include "simhost/suites/unicode_strings.h"

namespace simhost {

namespace {

// An array at namespace scope, so that it can serve as a template argument of ServedTable.
constexpr char kName[] = kAIArtSuite;

ASErr NewArt(int16_t type, int16_t paintOrder, AIArtHandle prep, AIArtHandle* newArt) {
  Document* doc = CurrentDocument();
  if (doc == nullptr || newArt == nullptr) return kBadParameterCode;
  ArtKind kind;
  if (type == kAIGroupArt) kind = ArtKind::Group;
  else if (type == kAIPathArt) kind = ArtKind::Path;
  else if (type == kAICompoundPathArt) kind = ArtKind::CompoundPath;
  else if (type == kAIRasterArt) kind = ArtKind::Raster;
  else if (type == kAIPlacedArt) kind = ArtKind::Placed;
  else if (type == kAIPluginArt) kind = ArtKind::Group;
  else return kBadParameterCode;
  Place place;
  ArtId target;
  // PaintTarget turns the paint order and the reference art into the document's own terms, a place
  // and a target. It runs before anything is created, so a pair it can't resolve leaves the
  // document unchanged.
  if (!PaintTarget(*doc, paintOrder, prep, &place, &target)) return kBadParameterCode;
  // Plug-in art is told apart by `type`, not by `kind`: its kind was set to Group above, the kind
  // such art reports later, and NewPluginArt isn't given it.
  ArtId id = type == kAIPluginArt ? doc->NewPluginArt(place, target) : doc->NewArt(kind, place, target);
  if (id == ArtId::None) return kBadParameterCode;
  *newArt = ArtHandle(id);
  return kNoErr;
}

ASErr DisposeArt(AIArtHandle art) {
  Document* doc = CurrentDocument();
  // The liveness test comes first, so `doc` is followed only once the handle has led to art in it.
  // Delete can still refuse, and that is answered with the same code.
  if (LiveArt(art) == nullptr || !doc->Delete(ArtIdOf(art))) return kBadParameterCode;
  return kNoErr;
}

ASErr ReorderArt(AIArtHandle art, int16_t paintOrder, AIArtHandle prep) {
  Document* doc = CurrentDocument();
  if (LiveArt(art) == nullptr) return kBadParameterCode;
  Place place;
  ArtId target;
  if (!PaintTarget(*doc, paintOrder, prep, &place, &target)) return kBadParameterCode;
  // The document has the last word: a place that PaintTarget resolved may still be refused by
  // Move.
  return doc->Move(ArtIdOf(art), place, target) ? kNoErr : kBadParameterCode;
}

ASErr DuplicateArt(AIArtHandle art, int16_t paintOrder, AIArtHandle prep, AIArtHandle* newArt) {
  Document* doc = CurrentDocument();
  if (LiveArt(art) == nullptr || newArt == nullptr) return kBadParameterCode;
  Place place;
  ArtId target;
  if (!PaintTarget(*doc, paintOrder, prep, &place, &target)) return kBadParameterCode;
  ArtId id = doc->Duplicate(ArtIdOf(art), place, target);
  if (id == ArtId::None) return kBadParameterCode;
  // Applied to the finished copy and before its handle is handed out, so the caller first sees the
  // copy with the configured faults already in it.
  Host::Current().Service<DuplicateFaults>().Apply(*doc, ArtIdOf(art), id);
  *newArt = ArtHandle(id);
  return kNoErr;
}

ASErr GetFirstArtOfLayer(AILayerHandle layer, AIArtHandle* group) {
  const Layer* l = LiveLayer(layer);
  if (l == nullptr || group == nullptr) return kBadParameterCode;
  *group = ArtHandle(l->group);
  return kNoErr;
}

ASErr GetLayerOfArt(AIArtHandle art, AILayerHandle* layer) {
  if (LiveArt(art) == nullptr || layer == nullptr) return kBadParameterCode;
  const Document& doc = *CurrentDocument();
  // Masks can nest, so the walk goes on from owner to owner. For art in the mask of B, where B
  // sits in the mask of C, `id` becomes B and then C, and the layer of C is the answer.
  ArtId id = ArtIdOf(art);
  // Art inside an opacity mask belongs to the layer of the art the mask belongs to.
  for (ArtId owner = doc.MaskOwnerOf(id); owner != ArtId::None; owner = doc.MaskOwnerOf(owner)) id = owner;
  *layer = LayerHandle(doc.LayerOf(id));
  return kNoErr;
}

ASErr GetArtType(AIArtHandle art, int16_t* type) {
  const Art* a = LiveArt(art);
  if (a == nullptr || type == nullptr) return kBadParameterCode;
  switch (a->kind()) {
    // Plug-in art is stored as a Group, so the kind alone can't tell the two apart and IsPluginArt
    // has to be asked.
    case ArtKind::Group: *type = a->IsPluginArt() ? kAIPluginArt : kAIGroupArt; break;
    case ArtKind::Path: *type = kAIPathArt; break;
    case ArtKind::CompoundPath: *type = kAICompoundPathArt; break;
    case ArtKind::TextFrame: *type = kAITextFrameArt; break;
    case ArtKind::Raster: *type = kAIRasterArt; break;
    case ArtKind::Placed: *type = kAIPlacedArt; break;
  }
  return kNoErr;
}

ASErr GetArtUserAttr(AIArtHandle art, int32_t mask, int32_t* attributes) {
  const Art* a = LiveArt(art);
  if (a == nullptr || attributes == nullptr) return kBadParameterCode;
  *attributes = static_cast<int32_t>(UserAttributes(*CurrentDocument(), *a, static_cast<uint32_t>(mask)));
  return kNoErr;
}

ASErr SetArtUserAttr(AIArtHandle art, int32_t mask, int32_t attributes) {
  if (LiveArt(art) == nullptr) return kBadParameterCode;
  // The fault hits a call that both names and sets one of the bits in 0x9. Mask 0x9 with
  // attributes 0x8 leaves 0x8 and fails; mask 0x1 with attributes 0 leaves 0 and goes through, so
  // clearing still works. It returns before SetUserAttributes, so no attribute of the call is
  // applied.
  if (const auto* faults = Host::Current().FindService<SelectionFaults>();
      faults != nullptr && faults->art == ArtIdOf(art) && (mask & attributes & 0x9) != 0) {
    return faults->code;
  }
  SetUserAttributes(*CurrentDocument(), ArtIdOf(art), static_cast<uint32_t>(mask), static_cast<uint32_t>(attributes));
  return kNoErr;
}

ASErr GetArtParent(AIArtHandle art, AIArtHandle* parent) {
  const Art* a = LiveArt(art);
  // The parent is looked up through LiveArt because it may be missing: `up` is then null and the
  // stored parent id is answered as it stands.
  if (a == nullptr || parent == nullptr) return kBadParameterCode;
  // A plugin art's edit and result groups hang below it, but have no parent of their own.
  const Art* up = LiveArt(ArtHandle(a->parent()));
  *parent = up != nullptr && up->IsPluginArt() ? nullptr : ArtHandle(a->parent());
  return kNoErr;
}

ASErr GetArtFirstChild(AIArtHandle art, AIArtHandle* child) {
  const Art* a = LiveArt(art);
  if (a == nullptr || child == nullptr) return kBadParameterCode;
  *child = a->children().empty() ? nullptr : ArtHandle(a->children().front());
  return kNoErr;
}

// Where art was last seen among its container's children, so that a walk along the siblings
// does not search each list again: checked before use, searched again when stale.
struct SiblingHints {
  // Keyed by art id alone. Entries aren't dropped when art moves or is deleted, so a stored index
  // is a guess to be checked against the list at hand.
  std::unordered_map<ArtId, size_t> at;
};

size_t IndexAmongSiblings(const std::vector<ArtId>& list, ArtId id) {
  auto& hints = Host::Current().Service<SiblingHints>().at;
  auto hint = hints.find(id);
  // The size is compared before the element is read, since the list may have shrunk since the hint
  // was stored. The id is compared because another art may now stand at that index.
  if (hint != hints.end() && hint->second < list.size() && list[hint->second] == id) return hint->second;
  // The slow way, a search from the front; the result replaces the stale hint. An id that isn't in
  // the list gives list.size(), so callers pass the list of the art's own parent.
  auto index = static_cast<size_t>(std::find(list.begin(), list.end(), id) - list.begin());
  hints[id] = index;
  return index;
}

// The sibling `step` places behind (1) or in front (-1).
ASErr Sibling(AIArtHandle art, AIArtHandle* sibling, int step) {
  const Art* a = LiveArt(art);
  if (a == nullptr || sibling == nullptr) return kBadParameterCode;
  *sibling = nullptr;
  const Art* parent = CurrentDocument()->art(a->parent());
  // Having no parent isn't an error: the art simply has no siblings, and the answer is the null
  // written above together with kNoErr. Running off either end of the list is answered the same
  // way.
  if (parent == nullptr) return kNoErr;
  const auto& list = parent->children();
  // Worked out in a signed type, because a step of -1 from index 0 must give -1 and not wrap to a
  // huge index. With 3 children, index 2 and step 1 give 3, which the range test below turns down.
  auto next = static_cast<std::ptrdiff_t>(IndexAmongSiblings(list, a->id())) + step;
  if (next >= 0 && next < static_cast<std::ptrdiff_t>(list.size())) {
    ArtId found = list[static_cast<size_t>(next)];
    // The neighbour's index is known at this point, so it is stored for the next step. A walk
    // along n siblings then searches the list at most once, for its first art, instead of at every
    // step.
    Host::Current().Service<SiblingHints>().at[found] = static_cast<size_t>(next);
    *sibling = ArtHandle(found);
  }
  return kNoErr;
}
ASErr GetArtSibling(AIArtHandle art, AIArtHandle* sibling) { return Sibling(art, sibling, 1); }
ASErr GetArtPriorSibling(AIArtHandle art, AIArtHandle* sibling) { return Sibling(art, sibling, -1); }

// Both bounds functions of the suite come through here. It turns the flag bits into options and
// picks the measuring function.
ASErr Bounds(AIArtHandle art, const AIRealMatrix* matrix, int32_t flags, AIRealRect* bounds) {
  if (LiveArt(art) == nullptr || bounds == nullptr) return kBadParameterCode;
  BoundsOptions o;
  // The flag switches strokes off, so the option is its opposite: strokes count unless
  // kNoStrokeBounds is set.
  o.stroke = (flags & kNoStrokeBounds) == 0;
  o.skipHidden = (flags & kNoHiddenBounds) != 0;
  o.skipGuides = (flags & kNoGuideBounds) != 0;
  // Declared outside the `if` because the options hold its address, which must still be good when
  // the bounds are measured below. Without a matrix, o.transform is left at its default.
  Matrix m;
  if (matrix != nullptr) {
    m = {matrix->a, matrix->b, matrix->c, matrix->d, matrix->tx, matrix->ty};
    o.transform = &m;
  }
  // Empty art answers a finite inverted box, so that it stays a number wherever it is written.
  constexpr double far = 10'000'000;
  // What shows includes what live effects paint around the art.
  const bool visible = (flags & kVisibleBounds) == kVisibleBounds && o.stroke;
  // Effects are counted when every bit of kVisibleBounds is set and strokes aren't switched off. A
  // caller who adds kNoStrokeBounds gets the plain ArtBounds. Without a box the answer has left
  // 10,000,000 and right -10,000,000, so left greater than right marks it as empty.
  std::optional<Rect> r = visible ? BoundsWithEffects(*CurrentDocument(), ArtIdOf(art), o)
                                  : ArtBounds(*CurrentDocument(), ArtIdOf(art), o);
  *bounds = r ? AIRealRect{r->left, r->top, r->right, r->bottom} : AIRealRect{far, -far, -far, far};
  return kNoErr;
}
// No matrix and flags of 0 mean untransformed bounds with strokes, hidden art and guides left in.
ASErr GetArtBounds(AIArtHandle art, AIRealRect* bounds) { return Bounds(art, nullptr, 0, bounds); }
ASErr GetArtTransformBounds(AIArtHandle art, const AIRealMatrix* matrix, int32_t flags, AIRealRect* bounds) {
  return Bounds(art, matrix, flags, bounds);
}

// Just a check of the handle: Bounds asks the document anew at each call, so this suite holds no
// box that would need refreshing.
ASErr UpdateArtBounds(AIArtHandle art) { return LiveArt(art) ? kNoErr : kBadParameterCode; }

ASBoolean ValidArt(AIArtHandle art, ASBoolean) { return LiveArt(art) != nullptr; }

// The art and its containers up to the top (a layer's or a mask's group), top first.
std::vector<ArtId> Chain(const Document& doc, ArtId id) {
  // The art itself is part of its chain, so a live art gives at least one entry; GetArtOrder
  // relies on that when it reads the first element of each chain.
  std::vector<ArtId> chain;
  for (const Art* a = doc.art(id); a != nullptr; a = doc.art(a->parent())) chain.push_back(a->id());
  std::reverse(chain.begin(), chain.end());
  return chain;
}

// Finds how far the two chains run together from the top. For {L, G, P} and {L, G, Q} the common
// length is 2, and the places of P and Q among the children of G decide. For {L, G, P} and {L, G}
// it is 2 as well, which is the whole second chain, so the first art lies inside the second.
ASErr GetArtOrder(AIArtHandle first, AIArtHandle second, int16_t* order) {
  if (LiveArt(first) == nullptr || LiveArt(second) == nullptr || order == nullptr) return kBadParameterCode;
  const Document& doc = *CurrentDocument();
  std::vector<ArtId> a = Chain(doc, ArtIdOf(first)), b = Chain(doc, ArtIdOf(second));
  size_t common = 0;
  while (common < a.size() && common < b.size() && a[common] == b[common]) ++common;
  *order = kUnknownOrder;
  if (common == a.size() && common == b.size()) return kNoErr;  // the same art
  // These two tests must come before the sibling case: there a[common] and b[common] are both
  // read, and one of them would lie past the end of its chain.
  if (common == b.size()) {
    *order = kFirstInsideSecond;
  } else if (common == a.size()) {
    *order = kSecondInsideFirst;
  } else if (common > 0) {
    // The last shared entry is the nearest common container, and the next entry of each chain is
    // the child of it that leads to the art. An earlier child counts as before a later one.
    const auto& list = doc.art(a[common - 1])->children();
    auto ia = std::find(list.begin(), list.end(), a[common]), ib = std::find(list.begin(), list.end(), b[common]);
    *order = ia < ib ? kFirstBeforeSecond : kSecondBeforeFirst;
  } else {
    // Different top-level layers: their order; art outside every layer has none.
    std::vector<LayerId> layers = doc.Sublayers(LayerId::None);
    // Nothing is shared, so the tops of the chains are compared by the layers they belong to. If
    // either layer isn't in the top-level list, the order stays kUnknownOrder and the call still
    // answers kNoErr.
    auto ia = std::find(layers.begin(), layers.end(), doc.art(a[0])->layer());
    auto ib = std::find(layers.begin(), layers.end(), doc.art(b[0])->layer());
    if (ia != layers.end() && ib != layers.end()) *order = ia < ib ? kFirstBeforeSecond : kSecondBeforeFirst;
  }
  return kNoErr;
}

ASErr GetKeyArt(AIArtHandle* art) {
  const Document* doc = CurrentDocument();
  if (doc == nullptr || art == nullptr) return kBadParameterCode;
  // The stored id is checked again at each reading. If the key art has since been deleted or
  // deselected, the answer is null with kNoErr, and the stored id is left alone, so selecting the
  // art again makes it the key art again.
  const Art* key = doc->art(doc->state().keyArt);
  *art = key != nullptr && IsSelected(*doc, *key) ? ArtHandle(key->id()) : nullptr;
  return kNoErr;
}

ASErr SetKeyArt(AIArtHandle art) {
  Document* doc = CurrentDocument();
  if (doc == nullptr) return kBadParameterCode;
  // Null is a request to clear the key art, so it has to be handled before LiveArt, which would
  // lead to a refusal.
  if (art == nullptr) {
    doc->settings().keyArt = ArtId::None;
    return kNoErr;
  }
  const Art* a = LiveArt(art);
  // Art must be selected to become the key art, which matches the check GetKeyArt makes when
  // reading.
  if (a == nullptr || !IsSelected(*doc, *a)) return kBadParameterCode;
  doc->settings().keyArt = a->id();
  return kNoErr;
}

ASErr GetDictionary(AIArtHandle art, AIDictionaryRef* dictionary) {
  if (LiveArt(art) == nullptr || dictionary == nullptr) return kBadParameterCode;
  *dictionary = Host::Current().Service<DictionaryRefs>().Open(ArtIdOf(art));
  return kNoErr;
}

ASBoolean HasDictionary(AIArtHandle art) {
  const Art* a = LiveArt(art);
  // A dictionary that exists but holds nothing answers false, just like none at all.
  return a != nullptr && a->dictionary && !a->dictionary->empty();
}

ASErr SetArtName(AIArtHandle art, AIUnicodeStringHandle name) {
  Art* a = EditArt(art);
  std::string text;
  // The text is read into a local first, so a string that can't be read leaves the old name in
  // place. An empty string is accepted, and GetArtName then goes back to the default name.
  if (a == nullptr || !ReadHostString(name, &text)) return kBadParameterCode;
  a->name = text;
  return kNoErr;
}

std::string DefaultName(const Document& doc, const Art& a) {
  // The group of a layer goes by the layer's name, so this comes before the names by kind.
  if (a.layer() != LayerId::None) return doc.layer(a.layer())->name;
  switch (a.kind()) {
    case ArtKind::Group: return a.clipped ? "<Clip Group>" : "<Group>";
    case ArtKind::Path: return a.guide ? "<Guide>" : "<Path>";
    case ArtKind::CompoundPath: return "<Compound Path>";
    case ArtKind::TextFrame: return "<Text>";
    case ArtKind::Raster: return "<Image>";
    case ArtKind::Placed: return "<Linked File>";
  }
  return "";
}

ASErr GetArtName(AIArtHandle art, AIUnicodeStringHandle name, ASBoolean* isDefault) {
  const Art* a = LiveArt(art);
  if (a == nullptr) return kBadParameterCode;
  // An empty stored name is what marks a default; there is no separate flag. The caller may pass
  // null for isDefault if it doesn't want to know.
  bool byDefault = a->name.empty();
  if (!AssignHostString(name, byDefault ? DefaultName(*CurrentDocument(), *a) : a->name)) return kBadParameterCode;
  if (isDefault != nullptr) *isDefault = byDefault;
  return kNoErr;
}

// Among art, it is the group standing for a layer that carries a layer id of its own; other art
// has LayerId::None here and finds its layer through LayerOf.
ASErr IsArtLayerGroup(AIArtHandle art, ASBoolean* yes) {
  const Art* a = LiveArt(art);
  if (a == nullptr || yes == nullptr) return kBadParameterCode;
  *yes = a->layer() != LayerId::None;
  return kNoErr;
}

// The signature has no room for an error code, so a dead handle answers false, the same as live
// art that doesn't clip.
ASBoolean IsArtClipping(AIArtHandle art) {
  const Art* a = LiveArt(art);
  return a != nullptr && a->clip;
}

ASErr TransferAttributes(AIArtHandle source, AIArtHandle destination, uint32_t which) {
  const Art* from = LiveArt(source);
  Art* to = EditArt(destination);
  // The group of a layer is refused as the destination, whichever parts are asked for, though it
  // may be the source.
  if (from == nullptr || to == nullptr || to->layer() != LayerId::None) return kBadParameterCode;
  if (which & kTransferName) to->name = from->name;
  // The whole dictionary is replaced, not merged: entries found only in the destination are lost,
  // and a source without a dictionary leaves the destination without one.
  if (which & kTransferDictionary) to->dictionary = from->dictionary;
  if (which & kTransferOpacity) {
    to->opacity = from->opacity;
    to->blendMode = from->blendMode;
  }
  if (which & kTransferNote) to->note = from->note;
  // The mask goes through the document by id, since its contents are art and not a plain field. It
  // comes last, so if it is refused the parts copied above stay copied.
  if ((which & kTransferMask) && !CurrentDocument()->CopyMask(ArtIdOf(source), ArtIdOf(destination)))
    return kBadParameterCode;
  return kNoErr;
}

ASErr SetNote(AIArtHandle art, AIUnicodeStringHandle note) {
  Art* a = EditArt(art);
  std::string text;
  // Read into a local for the same reason as in SetArtName. Storing an empty text makes HasNote
  // answer false again.
  if (a == nullptr || !ReadHostString(note, &text)) return kBadParameterCode;
  a->note = text;
  return kNoErr;
}

ASErr GetNote(AIArtHandle art, AIUnicodeStringHandle note) {
  const Art* a = LiveArt(art);
  if (a == nullptr || !AssignHostString(note, a->note)) return kBadParameterCode;
  return kNoErr;
}

ASBoolean HasNote(AIArtHandle art) {
  const Art* a = LiveArt(art);
  return a != nullptr && !a->note.empty();
}

// FNV-1a over what the art and its contents hold.
struct Stamp {
  uint64_t h = 1469598103934665603ull;
  void Add(const void* data, size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    // Each byte is mixed into the result of those before it, so the order of adding counts:
    // swapping two lines in StampArt changes the stamps of unchanged art.
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  // Takes the bytes of the object itself, which suits numbers, flags and plain structs. A string
  // or vector passed here would add its pointers and not its contents.
  template <class T>
  void Value(const T& v) { Add(&v, sizeof v); }
  // The length goes in first so that neighbouring texts can't run together: "ab" then "c" differs
  // from "a" then "bc".
  void Text(const std::string& s) { Value(s.size()); Add(s.data(), s.size()); }
  void Placement(const Matrix& m) {
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) Value(v);
  }
};

// Walks the art, its mask and its children depth first, adding to one running hash. A change to a
// child therefore also changes the stamp of the groups around it. A new field of Art that should
// count as content has to be added here by hand.
void StampArt(const Document& doc, const Art& a, Stamp& s) {
  s.Value(a.kind());
  s.Text(a.name);
  s.Value(a.hidden); s.Value(a.locked); s.Value(a.selected); s.Value(a.opacity); s.Value(a.blendMode);
  s.Value(a.clip); s.Value(a.clipped); s.Value(a.closed); s.Value(a.guide); s.Value(a.keptAttributes);
  s.Text(a.note);
  for (const Segment& seg : a.segments) {
    s.Value(seg.p); s.Value(seg.in); s.Value(seg.out); s.Value(seg.corner); s.Value(seg.selection);
  }
  const PathStyle& st = a.style();
  s.Value(st.fillPaint); s.Value(st.fill.kind); s.Value(st.fill.values); s.Value(st.fill.custom); s.Value(st.fill.tint);
  s.Value(st.strokePaint); s.Value(st.stroke.kind); s.Value(st.stroke.values); s.Value(st.stroke.custom);
  s.Value(st.stroke.tint); s.Value(st.strokeWidth); s.Value(st.cap); s.Value(st.join); s.Value(st.miterLimit);
  s.Value(st.evenOdd); s.Value(st.fillOverprint); s.Value(st.strokeOverprint); s.Value(st.dash.offset);
  for (double d : st.dash.values) s.Value(d);
  // SIZE_MAX stands for no dictionary, which keeps that apart from an empty one, whose size is 0.
  s.Value(a.dictionary.has_value() ? a.dictionary->size() : SIZE_MAX);
  const Appearance& fx = a.appearance;
  for (const auto* list : {&fx.first, &fx.second, &fx.fill, &fx.stroke}) {
    // The size of each of the four lists is added before its effects, so an effect that moves from
    // the fill list to the stroke list changes the stamp: the sizes go from 1, 0 to 0, 1.
    s.Value(list->size());
    for (const LiveEffect& e : *list) {
      s.Text(e.name); s.Value(e.dx); s.Value(e.dy); s.Value(e.radius); s.Value(e.opacity);
      s.Value(e.color.kind); s.Value(e.color.values); s.Value(e.color.custom); s.Value(e.color.tint);
    }
  }
  s.Value(fx.unsafe);
  if (a.mask) {
    s.Value(a.mask->linked); s.Value(a.mask->disabled); s.Value(a.mask->inverted); s.Value(a.mask->clipping);
    // The mask's art isn't among the children, so it has to be followed from here or edits inside
    // a mask would go unnoticed. The flags above count even when the mask's art can't be found.
    if (const Art* m = doc.art(a.mask->art)) StampArt(doc, *m, s);
  }
  if (a.kind() == ArtKind::Placed) {
    for (char c : a.placed().file) s.Value(c);
    s.Value(a.placed().embedded);
    s.Placement(a.placed().matrix);
    for (uint8_t byte : a.placed().image.pixels) s.Value(byte);
  }
  // raster() is read under the kind test, as placed() is above. The pixels go in byte by byte, so
  // the cost of a stamp grows with the size of the image.
  if (a.kind() == ArtKind::Raster) {
    const RasterImage& r = a.raster();
    s.Value(r.width); s.Value(r.height); s.Value(r.colorSpace); s.Value(r.bitsPerPixel); s.Value(r.overprint);
    s.Placement(r.matrix);
    for (uint8_t byte : r.pixels) s.Value(byte);
  }
  // The count makes the nesting part of the hash: a group holding P followed by a sibling Q
  // differs from a group holding both P and Q.
  s.Value(a.children().size());
  for (ArtId c : a.children())
    if (const Art* child = doc.art(c)) StampArt(doc, *child, s);
}

// The stamp is a hash and not a clock reading: two stamps can be compared for equality, but a
// larger one isn't a later one. Nothing is cached, so each call walks the whole subtree. The
// middle argument has no effect.
ASErr GetContentTimeStamp(AIArtHandle art, int32_t, uint64_t* stamp) {
  const Art* a = LiveArt(art);
  if (a == nullptr || stamp == nullptr) return kBadParameterCode;
  Stamp s;
  StampArt(*CurrentDocument(), *a, s);
  *stamp = s.h;
  return kNoErr;
}

template <int32_t V>
std::vector<SPSuiteFn> ArtTable() {
  // Each Put ties a member of the suite struct to the function that serves it, so the position
  // follows from the member and not from the order of these lines. Some names differ on the two
  // sides: Function12 is served by GetArtPriorSibling and Function52 by HasNote, and IsArtClipping
  // serves two members. The word `template` is needed because the table's type depends on V.
  return ServedTable<kName, V, AIArtSuite>()
      .template Put<&AIArtSuite::NewArt, NewArt>()
      .template Put<&AIArtSuite::DisposeArt, DisposeArt>()
      .template Put<&AIArtSuite::ReorderArt, ReorderArt>()
      .template Put<&AIArtSuite::DuplicateArt, DuplicateArt>()
      .template Put<&AIArtSuite::GetFirstArtOfLayer, GetFirstArtOfLayer>()
      .template Put<&AIArtSuite::GetLayerOfArt, GetLayerOfArt>()
      .template Put<&AIArtSuite::GetArtType, GetArtType>()
      .template Put<&AIArtSuite::GetArtUserAttr, GetArtUserAttr>()
      .template Put<&AIArtSuite::SetArtUserAttr, SetArtUserAttr>()
      .template Put<&AIArtSuite::GetArtParent, GetArtParent>()
      .template Put<&AIArtSuite::GetArtFirstChild, GetArtFirstChild>()
      .template Put<&AIArtSuite::GetArtSibling, GetArtSibling>()
      .template Put<&AIArtSuite::Function12, GetArtPriorSibling>()
      .template Put<&AIArtSuite::GetArtBounds, GetArtBounds>()
      .template Put<&AIArtSuite::UpdateArtBounds, UpdateArtBounds>()
      .template Put<&AIArtSuite::GetArtBoundsWithOptions, GetArtTransformBounds>()
      .template Put<&AIArtSuite::ValidArt, ValidArt>()
      .template Put<&AIArtSuite::GetArtOrder, GetArtOrder>()
      .template Put<&AIArtSuite::GetKeyArt, GetKeyArt>()
      .template Put<&AIArtSuite::SetKeyArt, SetKeyArt>()
      .template Put<&AIArtSuite::GetDictionary, GetDictionary>()
      .template Put<&AIArtSuite::HasDictionary, HasDictionary>()
      .template Put<&AIArtSuite::SetArtName, SetArtName>()
      .template Put<&AIArtSuite::GetArtName, GetArtName>()
      .template Put<&AIArtSuite::IsContainerType, IsArtLayerGroup>()
      .template Put<&AIArtSuite::IsArtClipping, IsArtClipping>()
      .template Put<&AIArtSuite::IsClippingObject, IsArtClipping>()
      .template Put<&AIArtSuite::TransferAttributes, TransferAttributes>()
      .template Put<&AIArtSuite::SetNote, SetNote>()
      .template Put<&AIArtSuite::GetNote, GetNote>()
      .template Put<&AIArtSuite::Function52, HasNote>()
      .template Put<&AIArtSuite::GetContentTimeStamp, GetContentTimeStamp>()
      .Take();
}

}  // namespace

// The three versions share the functions above, and so the same document and sibling hints. Just
// the table is instantiated for each, with its version built in.
void InstallArtSuite(Host& host) {
  host.Suites().Offer(kAIArtSuite, 19, ArtTable<19>());
  host.Suites().Offer(kAIArtSuite, 20, ArtTable<20>());
  host.Suites().Offer(kAIArtSuite, 21, ArtTable<21>());
}

}  // namespace simhost
