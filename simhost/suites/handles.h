// The opaque handles the artwork suites hand out, and how they lead back into the current
// document: a handle carries the id of its object, and ids are never reused, so the handle of a
// deleted object finds nothing and the function answers 'PARM'.
#pragma once
#include <cstdint>
#include <string>

#include "sdk/ai_art_types.h"
#include "sdk/suites/ai_document.h"
#include "sdk/suites/ai_unicode_string.h"
#include "simhost/document/document.h"
#include "simhost/host.h"

namespace simhost {

template <class Handle, class Id>
Handle HandleOf(Id id) {
  return reinterpret_cast<Handle>(static_cast<uintptr_t>(id));
}
template <class Id, class Handle>
Id IdOf(Handle h) {
  return static_cast<Id>(reinterpret_cast<uintptr_t>(h));
}

inline AIArtHandle ArtHandle(ArtId id) { return HandleOf<AIArtHandle>(id); }
inline ArtId ArtIdOf(AIArtHandle h) { return IdOf<ArtId>(h); }
inline AILayerHandle LayerHandle(LayerId id) { return HandleOf<AILayerHandle>(id); }
inline LayerId LayerIdOf(AILayerHandle h) { return IdOf<LayerId>(h); }
inline AICustomColorHandle CustomHandle(CustomColorId id) { return HandleOf<AICustomColorHandle>(id); }
inline CustomColorId CustomIdOf(AICustomColorHandle h) { return IdOf<CustomColorId>(h); }
inline AIGradientHandle GradientHandle(GradientId id) { return HandleOf<AIGradientHandle>(id); }
inline GradientId GradientIdOf(AIGradientHandle h) { return IdOf<GradientId>(h); }
// A mask is named by the art it belongs to.
inline AIMaskRef MaskHandle(ArtId owner) { return HandleOf<AIMaskRef>(owner); }
inline ArtId MaskOwnerOf(AIMaskRef h) { return IdOf<ArtId>(h); }

// The current document; null when none is open.
inline Document* CurrentDocument() {
  Host& host = Host::Current();
  return host.HasDocument() ? &host.CurrentDocument() : nullptr;
}

// The art a handle names in the current document, or null: Live... to read it, Edit... to
// change it (the document keeps it for the undo history first, so read through Live...).
inline const Art* LiveArt(AIArtHandle h) {
  const Document* doc = CurrentDocument();
  return doc == nullptr || h == nullptr ? nullptr : doc->art(ArtIdOf(h));
}
inline Art* EditArt(AIArtHandle h) {
  Document* doc = CurrentDocument();
  return doc == nullptr || h == nullptr ? nullptr : doc->art(ArtIdOf(h));
}
// The art a handle names when it is of that kind, or null.
inline const Art* LiveArtOf(AIArtHandle h, ArtKind kind) {
  const Art* a = LiveArt(h);
  return a != nullptr && a->kind() == kind ? a : nullptr;
}
inline Art* EditArtOf(AIArtHandle h, ArtKind kind) {
  return LiveArtOf(h, kind) != nullptr ? EditArt(h) : nullptr;
}
inline const Layer* LiveLayer(AILayerHandle h) {
  const Document* doc = CurrentDocument();
  return doc == nullptr || h == nullptr ? nullptr : doc->layer(LayerIdOf(h));
}
inline Layer* EditLayer(AILayerHandle h) {
  Document* doc = CurrentDocument();
  return doc == nullptr || h == nullptr ? nullptr : doc->layer(LayerIdOf(h));
}
// A mask's owner art while it keeps its mask, or null.
inline const Art* LiveMaskOwner(AIMaskRef h) {
  const Art* a = LiveArt(HandleOf<AIArtHandle>(MaskOwnerOf(h)));
  return a != nullptr && a->mask ? a : nullptr;
}
inline Art* EditMaskOwner(AIMaskRef h) {
  return LiveMaskOwner(h) != nullptr ? EditArt(HandleOf<AIArtHandle>(MaskOwnerOf(h))) : nullptr;
}

// Matrices between the host's record and the document's; reading refuses (false) a null
// pointer or a value that is not finite.
inline AIRealMatrix ToHostMatrix(const Matrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }
inline Matrix FromHostMatrix(const AIRealMatrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }
bool ReadHostMatrix(const AIRealMatrix* in, Matrix* out);

// Texts through host strings the caller made: false (the suite answers 'PARM') for an invalid one.
bool AssignHostString(AIUnicodeStringHandle target, const std::string& utf8);
bool ReadHostString(AIUnicodeStringHandle source, std::string* utf8);

// A paint order (kPlaceAbove ... kPlaceBelowAll) as a place; false for other numbers. Above all
// and below all are the current layer's front and back.
bool PlaceOf(int16_t paintOrder, Place* place);
// Where new art goes for a paint order and prep art: above and below all are the current
// layer's front and back, and inside orders without a prep art the current layer's group. False
// for an unknown order or a prep art that is gone.
bool PaintTarget(Document& doc, int16_t paintOrder, AIArtHandle prep, Place* place, ArtId* target);

}  // namespace simhost
