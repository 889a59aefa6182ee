#include "simhost/text/text_outlines.h"

#include "simhost/text/layout.h"

namespace simhost {

PathStyle GlyphStyle(const CharStyle& c) {
  PathStyle s;
  s.fillPaint = c.fill;
  s.fill = c.fill ? c.fillColor : Color::None();
  s.fillOverprint = c.fillOverprint;
  s.strokePaint = c.stroke;
  s.stroke = c.stroke ? c.strokeColor : Color::None();
  s.strokeOverprint = c.strokeOverprint;
  s.strokeWidth = c.lineWidth;
  return s;
}

ArtId OutlineText(Document& doc, ArtId frame, Place place, ArtId target, FontLibrary& fonts) {
  std::optional<FrameLayout> layout = LayOutFrame(doc, frame, fonts);
  if (!layout) return ArtId::None;
  struct Glyph {
    std::vector<std::vector<Segment>> contours;
    PathStyle style;
  };
  std::vector<Glyph> glyphs;
  for (const TextLine& line : layout->lines)
    for (const GlyphRun& run : line.runs)
      for (const PlacedGlyph& g : run.glyphs) {
        auto contours = GlyphOutline(g, *run.font);
        if (!contours.empty()) glyphs.push_back({std::move(contours), GlyphStyle(run.style)});
      }
  if (glyphs.empty()) return ArtId::None;
  ArtId group = doc.NewArt(ArtKind::Group, place, target);
  if (group == ArtId::None) return group;
  // Children are listed front to back: later glyphs go in front of earlier ones.
  for (const Glyph& g : glyphs) {
    ArtId compound = doc.NewArt(ArtKind::CompoundPath, Place::InsideTop, group);
    for (const auto& contour : g.contours) {
      ArtId path = doc.NewArt(ArtKind::Path, Place::InsideBottom, compound);
      Art& p = *doc.art(path);
      p.segments = contour;
      p.closed = true;
      p.style() = g.style;
    }
  }
  return group;
}

}  // namespace simhost
