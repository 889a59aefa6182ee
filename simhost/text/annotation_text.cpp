#include "simhost/text/annotation_text.h"

#include <hb.h>

#include <algorithm>

namespace simhost {
namespace {

constexpr char kDefaultFont[] = "DejaVu Sans";

char32_t CodePoint(const std::u16string& text, size_t at, size_t* units) {
  const char16_t c = text[at];
  if (c >= 0xD800 && c < 0xDC00 && at + 1 < text.size() && text[at + 1] >= 0xDC00 && text[at + 1] < 0xE000) {
    *units = 2;
    return 0x10000 + ((char32_t{c} - 0xD800) << 10) + (char32_t{text[at + 1]} - 0xDC00);
  }
  *units = 1;
  return c;
}

}  // namespace

AnnotationTextLayout LayOutAnnotationText(const std::u16string& text, const std::string& fontName, double size) {
  AnnotationTextLayout layout;
  layout.size = size;
  FontLibrary& fonts = MachineFonts();
  const Font& named = fonts.Find(fontName.empty() ? kDefaultFont : fontName);
  layout.ascent = named.ascent() * size;
  layout.descent = named.descent() * size;
  for (size_t at = 0; at < text.size();) {
    // A run of characters set in one font.
    size_t units = 0;
    const Font* font = &fonts.ForCharacter(named, CodePoint(text, at, &units));
    size_t end = at + units;
    while (end < text.size() && &fonts.ForCharacter(named, CodePoint(text, end, &units)) == font) end += units;
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()),  // UTF-16 units as HarfBuzz takes them
                        static_cast<unsigned>(at), static_cast<int>(end - at));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font->shaper(), buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    const double em = size / font->unitsPerEm();
    for (unsigned i = 0; i < count; ++i) {
      layout.glyphs.push_back({font, info[i].codepoint, layout.width + pos[i].x_offset * em, -pos[i].y_offset * em});
      layout.width += pos[i].x_advance * em;
    }
    hb_buffer_destroy(buffer);
    layout.ascent = std::max(layout.ascent, font->ascent() * size);
    layout.descent = std::max(layout.descent, font->descent() * size);
    at = end;
  }
  return layout;
}

}  // namespace simhost
