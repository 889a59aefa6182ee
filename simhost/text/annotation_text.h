// Annotation texts as the host sets them for a drawer: one line from the given point on its
// baseline, in the drawer's font (DejaVu Sans when none was named) at its size in view pixels,
// shaped with HarfBuzz; a character the font lacks is set in a font that has it. The drawer's
// MeasureText and the view's painting both use this, so the measured box is where the text lands.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "simhost/text/fonts.h"

namespace simhost {

struct AnnotationGlyph {
  const Font* font = nullptr;
  uint32_t id = 0;
  double x = 0;  // pen position in view pixels from the text's point, y down
  double y = 0;
};

struct AnnotationTextLayout {
  std::vector<AnnotationGlyph> glyphs;
  double size = 0;
  double width = 0;    // the summed advances
  double ascent = 0;   // the largest of its fonts', in view pixels above the baseline
  double descent = 0;  // below the baseline
};

AnnotationTextLayout LayOutAnnotationText(const std::u16string& text, const std::string& fontName, double size);

}  // namespace simhost
