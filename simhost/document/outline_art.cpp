#include "simhost/document/outline_art.h"

#include "simhost/document/bounds.h"
#include "simhost/document/stroke_outline.h"
#include "simhost/text/fonts.h"
#include "simhost/text/text_outlines.h"

namespace simhost {

namespace {

// The stroke's outline as a compound path filled with the stroke's colour.
ArtId StrokeShape(Document& doc, const std::vector<const Art*>& paths, const PathStyle& style, Place place,
                  ArtId target) {
  std::vector<std::vector<Segment>> outline;
  for (const Art* p : paths) {
    auto part = StrokeOutline(p->segments, p->closed, style);
    outline.insert(outline.end(), part.begin(), part.end());
  }
  if (outline.empty()) return ArtId::None;
  ArtId compound = doc.NewArt(ArtKind::CompoundPath, place, target);
  if (compound == ArtId::None) return compound;
  PathStyle filled;
  filled.fillPaint = true;
  filled.fill = style.stroke;
  filled.fillOverprint = style.strokeOverprint;
  for (auto& contour : outline) {
    ArtId path = doc.NewArt(ArtKind::Path, Place::InsideBottom, compound);
    Art& a = *doc.art(path);
    a.segments = std::move(contour);
    a.closed = true;
    a.style() = filled;
  }
  return compound;
}

// The path itself, or a compound path's paths. Taken just before use: making art may move them.
std::vector<const Art*> StrokedPaths(const Document& doc, ArtId id) {
  const Art& a = *doc.art(id);
  if (a.kind() == ArtKind::Path) return {&a};
  std::vector<const Art*> paths;
  for (ArtId c : a.children())
    if (const Art* child = doc.art(c); child != nullptr && child->kind() == ArtKind::Path) paths.push_back(child);
  return paths;
}

ArtId OutlineShape(Document& doc, ArtId id, int parts, Place place, ArtId target) {
  const Art& a = *doc.art(id);
  const PathStyle* style = PaintStyle(doc, a);
  if (!(parts & kOutlineStrokes) || style == nullptr || a.clip || !style->Strokes())
    return doc.Duplicate(id, place, target);
  PathStyle s = *style;
  bool keepFill = (parts & kOutlineFills) && s.Fills();
  if (!keepFill) return StrokeShape(doc, StrokedPaths(doc, id), s, place, target);
  ArtId group = doc.NewArt(ArtKind::Group, place, target);
  if (group == ArtId::None) return group;
  ArtId fill = doc.Duplicate(id, Place::InsideTop, group);
  // The fill copy paints no stroke: the outline above it does.
  Art& f = *doc.art(fill);
  if (f.kind() == ArtKind::Path) f.style().strokePaint = false;
  for (ArtId c : f.children())
    if (Art* child = doc.art(c)) child->style().strokePaint = false;
  StrokeShape(doc, StrokedPaths(doc, id), s, Place::InsideTop, group);
  return group;
}

}  // namespace

ArtId OutlinedCopy(Document& doc, ArtId id, int parts, Place place, ArtId target) {
  const Art* a = doc.art(id);
  if (a == nullptr) return ArtId::None;
  switch (a->kind()) {
    case ArtKind::Group: {
      ArtId group = doc.NewArt(ArtKind::Group, place, target);
      if (group == ArtId::None) return group;
      Art& g = *doc.art(group);
      const Art& source = *doc.art(id);
      g.name = source.name;
      g.opacity = source.opacity;
      g.clipped = source.clipped;
      std::vector<ArtId> children = source.children();
      for (ArtId c : children) OutlinedCopy(doc, c, parts, Place::InsideBottom, group);
      return group;
    }
    case ArtKind::Path:
    case ArtKind::CompoundPath:
      return OutlineShape(doc, id, parts, place, target);
    case ArtKind::TextFrame: {
      if (!(parts & kOutlineText)) return doc.Duplicate(id, place, target);
      ArtId glyphs = OutlineText(doc, id, place, target, MachineFonts());
      if (glyphs == ArtId::None || !(parts & kOutlineStrokes)) return glyphs;
      // Each glyph's stroke outlined as well.
      std::vector<ArtId> children = doc.art(glyphs)->children();
      // A glyph that cannot be outlined is a child of the new group, so it can always go.
      for (ArtId c : children)
        if (OutlineInPlace(doc, c, parts) == ArtId::None) static_cast<void>(doc.Delete(c));
      return glyphs;
    }
    case ArtKind::Raster:
    case ArtKind::Placed:
      return doc.Duplicate(id, place, target);
  }
  return ArtId::None;
}

ArtId OutlineInPlace(Document& doc, ArtId id, int parts) {
  if (doc.art(id) == nullptr || doc.IsLayerGroup(id)) return ArtId::None;
  ArtId made = OutlinedCopy(doc, id, parts, Place::Above, id);
  if (made == ArtId::None) return made;
  // The copy went in above it, so it has a container and can always go.
  static_cast<void>(doc.Delete(id));
  return made;
}

}  // namespace simhost
