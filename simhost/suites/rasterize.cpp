// "AI Rasterize Suite" 11 and 12: art sets rendered into new raster art (sdk/suites/ai_rasterize.h).
#include "sdk/suites/ai_rasterize.h"

#include "simhost/document/bounds.h"
#include "simhost/render/rasterize.h"
#include "simhost/suites/art_sets.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/raster_hooks.h"
#include "simhost/suites/served.h"

namespace simhost {

namespace {

constexpr char kName[] = kAIRasterizeSuite;

// The live art of a set; false for a set the host did not hand out.
bool ArtOf(AIArtSet set, std::vector<ArtId>* arts) {
  std::vector<ArtId>* s = Host::Current().Service<ArtSets>().Find(set);
  const Document* doc = CurrentDocument();
  if (s == nullptr || doc == nullptr) return false;
  arts->clear();
  for (ArtId id : *s)
    if (doc->art(id) != nullptr) arts->push_back(id);
  return true;
}

std::optional<Rect> VisibleBounds(const Document& doc, const std::vector<ArtId>& arts) {
  BoundsOptions visible;
  visible.stroke = true;
  visible.skipHidden = true;
  std::optional<Rect> box;
  for (ArtId id : arts)
    if (auto r = ArtBounds(doc, id, visible)) Unite(box, *r);
  return box;
}

ASErr GetRasterizeBounds(AIArtSet set, AIRealRect* bounds, ASBoolean) {
  std::vector<ArtId> arts;
  if (bounds == nullptr || !ArtOf(set, &arts)) return kBadParameterCode;
  Rect r = VisibleBounds(*CurrentDocument(), arts).value_or(Rect{});
  *bounds = {r.left, r.top, r.right, r.bottom};
  return kNoErr;
}

ASErr Rasterize(AIArtSet set, const AIRasterizeSettings* settings, const AIRealRect* bounds, int16_t paintOrder,
                AIArtHandle prep, AIArtHandle* raster, void*) {
  std::vector<ArtId> arts;
  Document* doc = CurrentDocument();
  if (settings == nullptr || raster == nullptr || !ArtOf(set, &arts) || settings->preserveSpotColors) return kBadParameterCode;
  std::optional<Rect> area;
  if (bounds != nullptr) area = Rect{bounds->left, bounds->top, bounds->right, bounds->bottom};
  else area = VisibleBounds(*doc, arts);
  Place place;
  ArtId target;
  RasterImage image;
  RasterizeRequest request;
  request.type = settings->type;
  request.ppi = settings->resolution == 0 ? 72 : settings->resolution;
  request.antialias = settings->antialiasing >= 2;
  request.layers = (settings->options & kRasterizeOptionsDoLayers) != 0;
  request.alignAt72 = (settings->options & kRasterizeOptionsDontAlign) == 0;
  request.textAsArt = (settings->options & kRasterizeOptionsOutlineText) != 0;
  RasterizeHooks& hooks = Host::Current().Service<RasterizeHooks>();
  if (paintOrder == 0) paintOrder = kPlaceAboveAll;  // the default order puts the raster in front
  if (hooks.refuseType && *hooks.refuseType == settings->type) {
    hooks.refuseType.reset();
    return kBadParameterCode;
  }
  if (!area || !PaintTarget(*doc, paintOrder, prep, &place, &target)) return kBadParameterCode;
  Host::Current().Service<RasterizeLog>().calls.push_back(
      {*settings, bounds != nullptr ? *bounds : AIRealRect{}, paintOrder});
  if (hooks.nextSize) {
    image.width = hooks.nextSize->width;
    image.height = hooks.nextSize->height;
    image.colorSpace = 17;
    image.bitsPerPixel = 32;
    image.pixels.assign(static_cast<size_t>(image.RowBytes()) * static_cast<size_t>(image.height), 0);
    image.matrix = {72 / request.ppi, 0, 0, -72 / request.ppi, area->left, area->top};
  } else if (!RasterizeArts(*doc, arts, *area, request, &image)) {
    return kBadParameterCode;
  }
  if (hooks.nextFormat) {
    image.colorSpace = hooks.nextFormat->colorSpace;
    image.bitsPerPixel = hooks.nextFormat->bitsPerPixel;
    image.pixels.assign(static_cast<size_t>(image.RowBytes()) * static_cast<size_t>(image.height), 0);
  }
  if (hooks.nextOutside) {
    place = Place::Above;
    if (target == ArtId::None) return kBadParameterCode;
  }
  ArtId made = doc->NewArt(ArtKind::Raster, place, target);
  if (made == ArtId::None) return kBadParameterCode;
  doc->art(made)->raster() = std::move(image);
  *raster = ArtHandle(made);
  hooks = {};
  return kNoErr;
}

template <int32_t V>
std::vector<SPSuiteFn> RasterizeTable() {
  return ServedTable<kName, V, AIRasterizeSuite>()
      .template Put<&AIRasterizeSuite::GetRasterizeBounds, GetRasterizeBounds>()
      .template Put<&AIRasterizeSuite::Rasterize, Rasterize>()
      .Take();
}

}  // namespace

void InstallRasterizeSuite(Host& host) {
  host.Suites().Offer(kName, 11, RasterizeTable<11>());
  host.Suites().Offer(kName, 12, RasterizeTable<12>());
}

}  // namespace simhost
