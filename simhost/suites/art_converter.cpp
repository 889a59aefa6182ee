// "AI Art Converter Suite" 3 (sdk/suites/ai_art_converter.h).
#include "sdk/suites/ai_art_converter.h"

#include "simhost/document/outline_art.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/served.h"

namespace simhost {

namespace {

constexpr char kName[] = kAIArtConverterSuite;

int PartsOf(int32_t flags) {
  return (flags & kConvertText ? kOutlineText : 0) | (flags & kConvertStrokes ? kOutlineStrokes : 0) |
         (flags & kConvertFills ? kOutlineFills : 0);
}

ASErr InPlace(AIArtHandle* art, ArtKind kind, int parts) {
  const Art* a = art == nullptr ? nullptr : LiveArt(*art);
  bool shape = a != nullptr && (a->kind() == ArtKind::Path || a->kind() == ArtKind::CompoundPath);
  if (a == nullptr || (kind == ArtKind::TextFrame ? a->kind() != kind : !shape)) return kBadParameterCode;
  ArtId made = OutlineInPlace(*CurrentDocument(), a->id(), parts);
  if (made == ArtId::None) return kBadParameterCode;
  *art = ArtHandle(made);
  return kNoErr;
}

ASErr ConvertTextToOutlines(AIArtHandle* art) { return InPlace(art, ArtKind::TextFrame, kOutlineText); }
ASErr OutlineStroke(AIArtHandle* art) { return InPlace(art, ArtKind::Path, kOutlineStrokes | kOutlineFills); }

ASErr OutlineCopy(AIArtHandle art, int16_t paintOrder, AIArtHandle prep, int32_t flags, AIArtHandle* copy) {
  Document* doc = CurrentDocument();
  Place place;
  ArtId target;
  if (LiveArt(art) == nullptr || copy == nullptr || !PaintTarget(*doc, paintOrder, prep, &place, &target))
    return kBadParameterCode;
  ArtId made = OutlinedCopy(*doc, ArtIdOf(art), PartsOf(flags), place, target);
  if (made == ArtId::None) return kBadParameterCode;
  *copy = ArtHandle(made);
  return kNoErr;
}

}  // namespace

void InstallArtConverterSuite(Host& host) {
  constexpr int32_t V = kAIArtConverterSuiteVersion;
  host.Suites().Offer(kName, V,
                      ServedTable<kName, V, AIArtConverterSuite>()
                          .Put<&AIArtConverterSuite::ConvertTextToOutlines, ConvertTextToOutlines>()
                          .Put<&AIArtConverterSuite::OutlineCopy, OutlineCopy>()
                          .Put<&AIArtConverterSuite::OutlineStroke, OutlineStroke>()
                          .Take());
}

}  // namespace simhost
