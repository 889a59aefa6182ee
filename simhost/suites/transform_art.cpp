// "AI Transform Art Suite" 3 (sdk/suites/ai_transform_art.h): matrices in the user frame applied to
// the geometry kept in the internal frame.
#include "sdk/suites/ai_transform_art.h"
#include "sdk/suites/ai_path.h"

#include <cmath>

#include "simhost/document/frames.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/served.h"
#include "simhost/suites/transform_faults.h"

namespace simhost {
namespace {

constexpr char kName[] = kAITransformArtSuite;
constexpr int32_t kVersion = kAITransformArtSuiteVersion;

void Transform(Document& doc, ArtId id, const Matrix& m, double lineScale, int32_t flags) {
  Art* a = doc.art(id);
  if (a == nullptr) return;
  if (flags & kTransformObjects) {
    for (Segment& s : a->segments) {
      if ((flags & kTransformSelectionOnly) && s.selection != kSegmentPointSelected) continue;
      s.p = m.Apply(s.p);
      s.in = m.Apply(s.in);
      s.out = m.Apply(s.out);
    }
  }
  if (flags & kTransformObjects) {
    // What places text, images and gradients moves with the art.
    auto then = [&m](Matrix& placed) { placed = Multiply(placed, m); };
    if (a->kind() == ArtKind::TextFrame && a->text().type == TextType::Point) then(a->text().matrix);
    if (a->kind() == ArtKind::Raster) then(a->raster().matrix);
    if (a->kind() == ArtKind::Placed) then(a->placed().matrix);
    for (Color* c : {&a->style().fill, &a->style().stroke})
      if (c->kind == Color::Kind::Gradient) then(c->matrix);
  }
  if ((flags & kScaleLines) && a->kind() == ArtKind::Path) {
    a->style().strokeWidth *= lineScale;
    for (double& d : a->style().dash.values) d *= lineScale;
    a->style().dash.offset *= lineScale;
  }
  if (flags & kTransformChildren) {
    std::vector<ArtId> children = a->children();
    for (ArtId c : children) Transform(doc, c, m, lineScale, flags);
  }
  a = doc.art(id);
  if (a->mask && !(flags & kTransformNoMasks) && (a->mask->linked || (flags & kTransformLinkedMasks)))
    Transform(doc, a->mask->art, m, lineScale, flags | kTransformChildren);  // the whole mask
}

ASErr TransformArt(AIArtHandle art, const AIRealMatrix* matrix, double lineScale, int32_t flags) {
  if (LiveArt(art) == nullptr || matrix == nullptr || !std::isfinite(lineScale)) return kBadParameterCode;
  if (auto* faults = Host::Current().FindService<TransformFaults>(); faults != nullptr && faults->failAt > 0) {
    if (++faults->calls == faults->failAt) return faults->code;
  }
  for (double v : {matrix->a, matrix->b, matrix->c, matrix->d, matrix->tx, matrix->ty})
    if (!std::isfinite(v)) return kBadParameterCode;
  Document& doc = *CurrentDocument();
  Matrix m = HardenMatrix({matrix->a, matrix->b, matrix->c, matrix->d, matrix->tx, matrix->ty}, doc.rulerOrigin());
  Transform(doc, ArtIdOf(art), m, lineScale, flags);
  return kNoErr;
}

}  // namespace

void InstallTransformArtSuite(Host& host) {
  host.Suites().Offer(kAITransformArtSuite, kVersion,
                      ServedTable<kName, kVersion, AITransformArtSuite>().Put<&AITransformArtSuite::TransformArt, TransformArt>().Take());
}

}  // namespace simhost
