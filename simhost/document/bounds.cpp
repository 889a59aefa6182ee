#include "simhost/document/bounds.h"

#include <algorithm>

#ifndef _WIN32
#include "simhost/text/layout.h"
#endif

namespace simhost {
namespace {

Point Map(const BoundsOptions& o, Point p) { return o.transform ? o.transform->Apply(p) : p; }

// The style of clipping paths, which are never painted.
const PathStyle kUnpainted{};

std::optional<Rect> Measure(const Document& doc, const Art& a, const BoundsOptions& o, const PathStyle* paint);

std::optional<Rect> Children(const Document& doc, const Art& a, const BoundsOptions& o, bool clipsOnly,
                             const PathStyle* paint) {
  std::optional<Rect> box;
  for (ArtId id : a.children()) {
    const Art* child = doc.art(id);
    if (child == nullptr || (clipsOnly && !child->clip)) continue;
    if (auto r = Measure(doc, *child, o, paint)) Unite(box, *r);
  }
  return box;
}

// The corners of an image's pixels as the matrix places them.
Rect ImageBounds(const RasterImage& r, const Matrix& m, const BoundsOptions& o) {
  Rect box = Rect::At(Map(o, m.Apply({0, 0})));
  for (Point p : {Point{double(r.width), 0}, Point{0, double(r.height)}, Point{double(r.width), double(r.height)}})
    box.Include(Map(o, m.Apply(p)));
  return box;
}

// Area and path text measure their path; point text the em boxes of its glyphs, or its origin
// when it has none.
std::optional<Rect> TextBounds(const Document& doc, const Art& a, const BoundsOptions& o) {
  if (a.text().type != TextType::Point) return OutlineBounds(a.segments, a.closed, o);
#ifdef _WIN32
  // No text engine on the Windows build: point text measures as its origin.
  (void)doc;
  std::vector<Point> corners;
#else
  std::optional<FrameLayout> layout = LayOutFrame(doc, a.id(), MachineFonts());
  std::vector<Point> corners = layout ? GlyphBoxCorners(*layout) : std::vector<Point>{};
#endif
  if (corners.empty()) corners.push_back(a.text().matrix.Apply({0, 0}));
  Rect box = Rect::At(Map(o, corners[0]));
  for (Point p : corners) box.Include(Map(o, p));
  return box;
}

std::optional<Rect> Measure(const Document& doc, const Art& a, const BoundsOptions& o, const PathStyle* paint) {
  if (o.skipHidden && a.hidden) return std::nullopt;
  if (o.skipHidden && a.layer() != LayerId::None)
    if (const Layer* l = doc.layer(a.layer()); l != nullptr && l->hidden) return std::nullopt;
  if (o.skipGuides && a.kind() == ArtKind::Path && a.guide) return std::nullopt;
  switch (a.kind()) {
    case ArtKind::Group:
      // Plugin art shows its result group; the edit group is for editing only.
      if (a.IsPluginArt()) {
        const Art* result = a.children().size() > 1 ? doc.art(a.children()[1]) : nullptr;
        return result != nullptr ? Measure(doc, *result, o, nullptr) : std::nullopt;
      }
      return Children(doc, a, o, ClipsContents(doc, a), nullptr);
    case ArtKind::CompoundPath:
      return Children(doc, a, o, false, a.clip ? &kUnpainted : PaintStyle(doc, a));
    case ArtKind::Path: {
      auto box = OutlineBounds(a.segments, a.closed, o);
      if (paint == nullptr) paint = a.clip ? &kUnpainted : &a.style();
      if (box && o.stroke && paint->Strokes() && paint->strokeWidth > 0) box = box->Outset(paint->strokeWidth / 2);
      return box;
    }
    case ArtKind::TextFrame:
      return TextBounds(doc, a, o);
    case ArtKind::Raster:
      return ImageBounds(a.raster(), a.raster().matrix, o);
    case ArtKind::Placed:
      return ImageBounds(a.placed().image, a.placed().matrix, o);
  }
  return std::nullopt;
}

}  // namespace

std::optional<Rect> OutlineBounds(const std::vector<Segment>& segments, bool closed, const BoundsOptions& o) {
  if (segments.empty()) return std::nullopt;
  Rect box = Rect::At(Map(o, segments[0].p));
  size_t curves = closed ? segments.size() : segments.size() - 1;
  for (size_t i = 0; i < curves; ++i) {
    const Segment& s = segments[i];
    const Segment& e = segments[(i + 1) % segments.size()];
    Point p0 = Map(o, s.p), p1 = Map(o, s.out), p2 = Map(o, e.in), p3 = Map(o, e.p);
    if (o.controlPoints) {
      box.Include(p1);
      box.Include(p2);
      box.Include(p3);
    } else {
      box.Include(CubicBounds(p0, p1, p2, p3));
    }
  }
  return box;
}

bool ClipsContents(const Document& doc, const Art& group) {
  return group.kind() == ArtKind::Group && group.clipped &&
         std::any_of(group.children().begin(), group.children().end(), [&](ArtId id) {
           const Art* c = doc.art(id);
           return c != nullptr && c->clip;
         });
}

const PathStyle* PaintStyle(const Document& doc, const Art& a) {
  if (a.kind() == ArtKind::Path) return &a.style();
  if (a.kind() != ArtKind::CompoundPath) return nullptr;
  for (auto it = a.children().rbegin(); it != a.children().rend(); ++it)
    if (const Art* c = doc.art(*it); c != nullptr && c->kind() == ArtKind::Path) return &c->style();
  return nullptr;
}

std::optional<Rect> ArtBounds(const Document& doc, ArtId id, const BoundsOptions& options) {
  const Art* a = doc.art(id);
  if (a == nullptr) return std::nullopt;
  return Measure(doc, *a, options, nullptr);
}

}  // namespace simhost
