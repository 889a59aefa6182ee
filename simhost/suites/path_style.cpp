// "AI Path Style Suite" 13 and 14 (sdk/suites/ai_path_style.h).
#include "sdk/suites/ai_path_style.h"

#include "simhost/document/bounds.h"
#include "simhost/document/attributes.h"
#include "simhost/suites/colors.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/path_write_faults.h"
#include "simhost/suites/served.h"

namespace simhost {
namespace {

constexpr char kName[] = kAIPathStyleSuite;

const Art* Painted(AIArtHandle h) {
  const Art* a = LiveArt(h);
  return a != nullptr && a->kind() != ArtKind::Group ? a : nullptr;
}

ASErr GetPathStyle(AIArtHandle art, AIPathStyle* style, ASBoolean* first, ASBoolean* second) {
  const Art* a = Painted(art);
  if (a == nullptr || style == nullptr) return kBadParameterCode;
  const Document& doc = *CurrentDocument();
  const PathStyle* s = PaintStyle(doc, *a);
  *style = HostStyle(s ? *s : PathStyle{}, a->clip);
  if (const Art* parent = doc.art(a->parent())) style->lockClip = a->clip && parent->maskLock;
  // The record holds the art's own fill and stroke: no appearance of several fills is modelled.
  if (first != nullptr) *first = 1;
  if (second != nullptr) *second = 1;
  return kNoErr;
}

ASErr SetStyle(AIArtHandle art, const AIPathStyle* style) {
  Art* a = Painted(art) != nullptr ? EditArt(art) : nullptr;
  if (a == nullptr || style == nullptr) return kBadParameterCode;
  Document& doc = *CurrentDocument();
  PathStyle s;
  if (!StyleOf(doc, *style, &s)) return kBadParameterCode;
  if (const PathWriteFaults* faults = CurrentPathWriteFaults(); faults != nullptr && faults->dropOverprint)
    s.fillOverprint = s.strokeOverprint = false;
  if (a->kind() == ArtKind::Path) {
    a->style() = s;
  } else {
    for (ArtId c : a->children()) doc.art(c)->style() = s;
  }
  a->clip = style->clip != 0;
  return kNoErr;
}

ASErr SetPathStyle(AIArtHandle art, const AIPathStyle* style, int32_t, int32_t) { return SetStyle(art, style); }

void PaintSide(PathStyle* s, const Color& c, bool stroke) {
  if (stroke) {
    s->stroke = c;
    s->strokePaint = true;
  } else {
    s->fill = c;
    s->fillPaint = true;
  }
}

ASErr PaintArt(AIArtHandle art, const AIColor* color, ASBoolean stroke) {
  Art* a = EditArt(art);
  Document* doc = CurrentDocument();
  Color c;
  if (a == nullptr || doc == nullptr || color == nullptr || !ColorOf(*doc, *color, &c)) return kBadParameterCode;
  switch (a->kind()) {
    case ArtKind::Path: PaintSide(&a->style(), c, stroke != 0); return kNoErr;
    case ArtKind::CompoundPath:
      for (ArtId child : a->children()) PaintSide(&doc->art(child)->style(), c, stroke != 0);
      return kNoErr;
    case ArtKind::TextFrame: {
      Story* story = doc->story(a->text().story);
      if (story == nullptr) return kBadParameterCode;
      for (CharFeatures& f : story->chars) {
        (stroke != 0 ? f.strokeColor : f.fillColor) = c;
        (stroke != 0 ? f.stroke : f.fill) = true;
      }
      return kNoErr;
    }
    case ArtKind::Raster: {
      const int16_t base = static_cast<int16_t>(a->raster().colorSpace & ~0x10);
      if (base == 0 || a->raster().bitsPerPixel == 1) a->raster().colorize = c;
      return kNoErr;
    }
    default: return kBadParameterCode;
  }
}

ASErr GetCurrentPathStyle(AIPathStyle* style, AIPathStyleMap* map, ASBoolean* first, ASBoolean* second) {
  const Document* doc = CurrentDocument();
  if (doc == nullptr || style == nullptr) return kBadParameterCode;
  const PathStyle* found = nullptr;
  doc->ForEachArt([&](const Art& a) {
    if (found == nullptr && a.kind() == ArtKind::Path && IsSelected(*doc, a)) found = &a.style();
  });
  PathStyle byDefault;
  byDefault.fillPaint = true;
  byDefault.fill = Color::Gray(0);  // white fill, black 1-point stroke
  byDefault.strokePaint = true;
  byDefault.stroke = Color::Gray(1);
  *style = HostStyle(found ? *found : byDefault, false);
  if (map != nullptr) *map = AIPathStyleMap{1, 1, 1, 1, 1, 1, 1, 1};
  if (first != nullptr) *first = 0;
  if (second != nullptr) *second = 0;
  return kNoErr;
}

template <int32_t V>
std::vector<SPSuiteFn> PathStyleTable() {
  return ServedTable<kName, V, AIPathStyleSuite>()
      .template Put<&AIPathStyleSuite::SetArtStyle, SetStyle>()
      .template Put<&AIPathStyleSuite::PaintArt, PaintArt>()
      .template Put<&AIPathStyleSuite::GetPathStyle, GetPathStyle>()
      .template Put<&AIPathStyleSuite::SetPathStyle, SetPathStyle>()
      .template Put<&AIPathStyleSuite::GetCurrentPathStyle, GetCurrentPathStyle>()
      .Take();
}

}  // namespace

void InstallPathStyleSuite(Host& host) {
  host.Suites().Offer(kAIPathStyleSuite, 13, PathStyleTable<13>());
  host.Suites().Offer(kAIPathStyleSuite, 14, PathStyleTable<14>());
}

}  // namespace simhost
