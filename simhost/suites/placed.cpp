// "AI Placed Suite" 9, 10 and 11: placed images (sdk/suites/ai_placed.h).
#include "sdk/suites/ai_placed.h"

#include <cmath>

#include "simhost/suites/handles.h"
#include "simhost/suites/served.h"

namespace simhost {

namespace {

constexpr char kName[] = kAIPlacedSuite;

// Placed art, for reading or changing (its image is shared until changed).
Art* PlacedArt(AIArtHandle art) { return EditArtOf(art, ArtKind::Placed); }

ASErr GetPlacedFilePath(AIArtHandle art, AIUnicodeStringHandle path) {
  Art* a = PlacedArt(art);
  return a != nullptr && AssignHostString(path, a->placed().file) ? kNoErr : kBadParameterCode;
}

ASErr SetPlacedFilePath(AIArtHandle art, AIUnicodeStringHandle path) {
  Art* a = PlacedArt(art);
  std::string file;
  RasterImage image;
  if (a == nullptr || !ReadHostString(path, &file) || !ReadPngImage(file, &image)) return kBadParameterCode;
  a->placed().file = file;
  a->placed().embedded = false;
  a->placed().image = std::move(image);
  return kNoErr;
}

ASErr GetPlacedMatrix(AIArtHandle art, AIRealMatrix* matrix) {
  Art* a = PlacedArt(art);
  if (a == nullptr || matrix == nullptr) return kBadParameterCode;
  *matrix = ToHostMatrix(a->placed().matrix);
  return kNoErr;
}

ASErr SetPlacedMatrix(AIArtHandle art, const AIRealMatrix* matrix) {
  Art* a = PlacedArt(art);
  return a != nullptr && ReadHostMatrix(matrix, &a->placed().matrix) ? kNoErr : kBadParameterCode;
}

ASErr GetPlacedBoundingBox(AIArtHandle art, AIRealRect* bounds) {
  Art* a = PlacedArt(art);
  if (a == nullptr || bounds == nullptr) return kBadParameterCode;
  // The file's own frame: pixels from the top-left, y down.
  *bounds = {0, 0, static_cast<double>(a->placed().image.width), static_cast<double>(a->placed().image.height)};
  return kNoErr;
}

ASErr GetPlacedEmbedded(AIArtHandle art, ASBoolean* embedded) {
  Art* a = PlacedArt(art);
  if (a == nullptr || embedded == nullptr) return kBadParameterCode;
  *embedded = a->placed().embedded;
  return kNoErr;
}

ASErr EmbedPlaced(AIArtHandle art, AIArtHandle* raster) {
  Art* a = PlacedArt(art);
  if (a == nullptr || raster == nullptr || a->placed().image.pixels.empty()) return kBadParameterCode;
  Document& doc = *CurrentDocument();
  ArtId placed = a->id();
  ArtId made = doc.NewArt(ArtKind::Raster, Place::Above, placed);
  if (made == ArtId::None) return kBadParameterCode;
  const Art& from = *doc.art(placed);
  Art& to = *doc.art(made);
  to.raster() = from.placed().image;
  to.raster().matrix = from.placed().matrix;
  to.name = from.name;
  to.hidden = from.hidden;
  to.locked = from.locked;
  to.opacity = from.opacity;
  // The raster went in above it, so it has a container and can always go.
  static_cast<void>(doc.Delete(placed));
  *raster = ArtHandle(made);
  return kNoErr;
}

ASErr GetPlacedInfo(AIArtHandle art, AIRasterRecord* info, ASBoolean* isRaster) {
  Art* a = PlacedArt(art);
  if (a == nullptr || info == nullptr || isRaster == nullptr) return kBadParameterCode;
  const RasterImage& r = a->placed().image;
  *isRaster = !r.pixels.empty();
  *info = *isRaster ? AIRasterRecord{r.flags, {0, 0, r.width, r.height}, r.RowBytes(), r.colorSpace, r.bitsPerPixel,
                                     r.originalColorSpace}
                    : AIRasterRecord{0, {0, 0, 0, 0}, 0, 255, 0, 255};
  return kNoErr;
}

template <int32_t V>
std::vector<SPSuiteFn> PlacedTable() {
  return ServedTable<kName, V, AIPlacedSuite>()
      .template Put<&AIPlacedSuite::GetPlacedFilePath, GetPlacedFilePath>()
      .template Put<&AIPlacedSuite::SetPlacedFilePath, SetPlacedFilePath>()
      .template Put<&AIPlacedSuite::GetPlacedMatrix, GetPlacedMatrix>()
      .template Put<&AIPlacedSuite::SetPlacedMatrix, SetPlacedMatrix>()
      .template Put<&AIPlacedSuite::GetPlacedBoundingBox, GetPlacedBoundingBox>()
      .template Put<&AIPlacedSuite::GetPlacedEmbedded, GetPlacedEmbedded>()
      .template Put<&AIPlacedSuite::EmbedPlaced, EmbedPlaced>()
      .template Put<&AIPlacedSuite::GetPlacedInfo, GetPlacedInfo>()
      .Take();
}

}  // namespace

void InstallPlacedSuite(Host& host) {
  host.Suites().Offer(kName, 9, PlacedTable<9>());
  host.Suites().Offer(kName, 10, PlacedTable<10>());
  host.Suites().Offer(kName, 11, PlacedTable<11>());
}

}  // namespace simhost
