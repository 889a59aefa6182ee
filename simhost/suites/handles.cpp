/*
 * Turns what a suite caller passes in (host strings, matrices, paint orders) into document values,
 * and writes text back into host strings. Each function reports unusable input by returning false.
 * PaintTarget relies on PlaceOf for the place and then picks the art it refers to, so its place
 * may already be written when the target lookup fails.
 */
#include "simhost/suites/handles.h"

#include <cmath>
#include <utility>

#include "platform/utf8.h"
#include "simhost/suites/unicode_strings.h"

namespace simhost {

bool AssignHostString(AIUnicodeStringHandle target, const std::string& utf8) {
  UnicodeStrings& strings = Host::Current().Service<UnicodeStrings>();
  if (!strings.Valid(target)) return false;
  target->units = pexa_utf8::Utf8ToUtf16(utf8);
  return true;
}

bool ReadHostString(AIUnicodeStringHandle source, std::string* utf8) {
  UnicodeStrings& strings = Host::Current().Service<UnicodeStrings>();
  if (!strings.Valid(source)) return false;
  *utf8 = strings.Text(source);
  return true;
}

// The target of a paint order: above/below all means the current layer's group.
bool PaintTarget(Document& doc, int16_t paintOrder, AIArtHandle prep, Place* place, ArtId* target) {
  if (!PlaceOf(paintOrder, place)) return false;
  // Orders 5 and 6 ignore prep. Without a prep art, orders 1 and 2 fail because there is nothing
  // to be beside, while 3 and 4 fall back to the current layer's group.
  if (paintOrder == 5 || paintOrder == 6 || prep == nullptr) {
    if (paintOrder <= 2) return false;
    const Layer* l = std::as_const(doc).layer(doc.currentLayer());
    if (l == nullptr) return false;
    *target = l->group;
    return true;
  }
  if (std::as_const(doc).art(ArtIdOf(prep)) == nullptr) return false;
  *target = ArtIdOf(prep);
  return true;
}

bool ReadHostMatrix(const AIRealMatrix* in, Matrix* out) {
  if (in == nullptr) return false;
  for (double v : {in->a, in->b, in->c, in->d, in->tx, in->ty})
    if (!std::isfinite(v)) return false;
  *out = FromHostMatrix(*in);
  return true;
}

bool PlaceOf(int16_t paintOrder, Place* place) {
  switch (paintOrder) {
    case 1: *place = Place::Above; return true;
    case 2: *place = Place::Below; return true;
    // Orders 3 and 5 give the same place; they differ only in the target that PaintTarget picks.
    case 3: case 5: *place = Place::InsideTop; return true;
    case 4: case 6: *place = Place::InsideBottom; return true;
    default: return false;
  }
}

}  // namespace simhost
