/*
 * Renders a view into a PNG in two layers that use different coordinate systems. WriteViewPng
 * paints a white image, draws the document under the view's zoom and origin, then drops that
 * transform and has Replay repeat the recorded annotator calls in pixels. Replay reads the
 * arguments back out of each call's recorded text and keeps the pen and font settings from call to
 * call, so the calls must run in recorded order.
 */
#include "simhost/render/view_png.h"

#include <cairo.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/utf8.h"
#include "sdk/suites/ai_annotator_drawer.h"
#include "simhost/host.h"
#include "simhost/render/renderer.h"
#include "simhost/suites/views.h"
#include "simhost/text/annotation_text.h"
#include "simhost/ui/annotators.h"

namespace simhost {
namespace {

// The numbers of a call's argument words, in order.
std::vector<double> Numbers(const std::string& words) {
  // A number starts at a digit, or at a minus sign directly before one; everything else is
  // skipped. "(10, -4)" gives 10 and -4. Since strtod starts on a number, it moves p forward and
  // the loop ends.
  std::vector<double> numbers;
  const char* p = words.c_str();
  while (*p != '\0') {
    if (std::isdigit(static_cast<unsigned char>(*p)) || (*p == '-' && std::isdigit(static_cast<unsigned char>(p[1])))) {
      char* end = nullptr;
      numbers.push_back(std::strtod(p, &end));
      p = end;
    } else {
      ++p;
    }
  }
  return numbers;
}

struct Pen {
  double r = 0, g = 0, b = 0;
  double width = 1;
  bool dashed = false;
};

// Paints the current path and clears it, as cairo's fill and stroke both do, so the next shape
// starts with an empty path. Width and dashes matter only for outlines.
void Stroke(cairo_t* cr, const Pen& pen, bool filled) {
  cairo_set_source_rgb(cr, pen.r, pen.g, pen.b);
  if (filled) {
    cairo_fill(cr);
    return;
  }
  const double dash[] = {4, 3};
  // cairo keeps its dash setting between strokes, so a solid pen must pass a count of 0 to switch
  // dashing off again.
  cairo_set_dash(cr, dash, pen.dashed ? 2 : 0, 0);
  cairo_set_line_width(cr, pen.width);
  cairo_stroke(cr);
}

// The glyph outlines of a laid-out text, filled, its baseline starting at (x, y).
void PaintText(cairo_t* cr, const AnnotationTextLayout& layout, double x, double y) {
  for (const AnnotationGlyph& g : layout.glyphs) {
    // Outlines are in em with y up; the view's y runs down.
    const double ox = x + g.x, oy = y + g.y, s = layout.size;
    for (const GlyphContour& contour : g.font->Outline(g.id)) {
      cairo_move_to(cr, ox + contour.start.x * s, oy - contour.start.y * s);
      // Each curve takes three points: two controls and an end. The bound leaves out an incomplete
      // group at the end.
      for (size_t k = 0; k + 2 < contour.cubics.size(); k += 3) {
        const Point* q = &contour.cubics[k];
        cairo_curve_to(cr, ox + q[0].x * s, oy - q[0].y * s, ox + q[1].x * s, oy - q[1].y * s, ox + q[2].x * s,
                       oy - q[2].y * s);
      }
      cairo_close_path(cr);
    }
  }
  // All glyphs form one path that is filled once. With the winding rule, overlapping contours of
  // the same direction stay filled while opposite inner contours cut holes.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr);
}

void Replay(cairo_t* cr, const std::vector<SuiteCall>& calls) {
  Pen pen;
  double fontSize = 12;  // the drawer's defaults
  std::string fontName;
  for (const SuiteCall& call : calls) {
    std::string words = call.arguments;
    std::string text;
    if (call.position == kAIAnnotatorDrawerTextPosition || call.position == kAIAnnotatorDrawerSetFontByNamePosition) {
      // The quoted text is cut out before the numbers are read, so its digits are not taken for
      // arguments: "A 12" 30 40 gives the text A 12 and the numbers 30 and 40. Searching for the
      // last quote keeps quotes inside the text. A call without a quoted part is skipped.
      const size_t open = words.find('"'), close = words.rfind('"');
      if (open == std::string::npos || close <= open) continue;
      text = words.substr(open + 1, close - open - 1);
      words = words.substr(close + 1);
    }
    const std::vector<double> n = Numbers(words);
    switch (call.position) {
      case kAIAnnotatorDrawerSetColorPosition:
        // Scales 16-bit components to cairo's 0..1, so 65535 becomes 1.
        if (n.size() >= 3) pen.r = n[0] / 65535, pen.g = n[1] / 65535, pen.b = n[2] / 65535;
        break;
      case kAIAnnotatorDrawerSetLineWidthPosition:
        if (!n.empty()) pen.width = n[0];
        break;
      case kAIAnnotatorDrawerSetLineDashedPosition:
        if (!n.empty()) pen.dashed = n[0] != 0;
        break;
      case kAIAnnotatorDrawerLinePosition:
        if (n.size() < 4) break;
        // The half-pixel shift centres a one-pixel line on a pixel row or column instead of
        // spreading it over two.
        cairo_move_to(cr, n[0] + 0.5, n[1] + 0.5);
        cairo_line_to(cr, n[2] + 0.5, n[3] + 0.5);
        Stroke(cr, pen, false);
        break;
      case kAIAnnotatorDrawerRectPosition:
        if (n.size() < 5) break;
        // The arguments are two corners, while cairo wants a size: 10, 20, 30, 50 becomes 20 wide
        // and 30 high.
        cairo_rectangle(cr, n[0] + 0.5, n[1] + 0.5, n[2] - n[0], n[3] - n[1]);
        Stroke(cr, pen, n[4] != 0);
        break;
      case kAIAnnotatorDrawerPolygonPosition: {
        if (n.size() < 2) break;
        // Two numbers follow the coordinates, the last being the fill flag. Eight numbers
        // therefore give three points.
        const size_t points = (n.size() - 2) / 2;
        for (size_t i = 0; i < points; ++i)
          i == 0 ? cairo_move_to(cr, n[0] + 0.5, n[1] + 0.5) : cairo_line_to(cr, n[2 * i] + 0.5, n[2 * i + 1] + 0.5);
        cairo_close_path(cr);
        Stroke(cr, pen, n.back() != 0);
        break;
      }
      case kAIAnnotatorDrawerPathPosition: {
        if (n.size() < 4) break;
        cairo_move_to(cr, n[0] + 0.5, n[1] + 0.5);
        // A start point, six numbers per curve and two trailing numbers: 16 numbers give (16 - 4)
        // / 6 = 2 curves.
        const size_t pieces = (n.size() - 4) / 6;
        for (size_t k = 0; k < pieces; ++k) {
          const double* q = &n[2 + 6 * k];
          cairo_curve_to(cr, q[0] + 0.5, q[1] + 0.5, q[2] + 0.5, q[3] + 0.5, q[4] + 0.5, q[5] + 0.5);
        }
        Stroke(cr, pen, n.back() != 0);
        break;
      }
      case kAIAnnotatorDrawerSetFontSizePosition:
        if (!n.empty()) fontSize = n[0];
        break;
      case kAIAnnotatorDrawerSetFontByNamePosition:
        fontName = text;
        break;
      case kAIAnnotatorDrawerTextPosition:
        if (n.size() < 2) break;
        cairo_set_source_rgb(cr, pen.r, pen.g, pen.b);
        PaintText(cr, LayOutAnnotationText(pexa_utf8::Utf8ToUtf16(text), fontName, fontSize), n[0], n[1]);
        break;
      default:
        break;
    }
  }
}

}  // namespace

bool WriteViewPng(Host& host, const std::string& path) {
  if (!host.HasDocument()) return false;
  AIDocumentViewHandle view = host.Service<Views>().Nth(0);
  if (view == nullptr || view->width <= 0 || view->height <= 0) return false;
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, view->width, view->height));
  cairo_t* cr = cairo_create(surface.get());
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_save(cr);
  // Points are translated first and scaled second, and the negative factor turns upward y into the
  // image's downward y. With zoom 2 and origin (100, 700), the artwork point (110, 690) lands on
  // pixel (20, 20).
  cairo_scale(cr, view->zoom, -view->zoom);
  cairo_translate(cr, -view->origin.h, -view->origin.v);
  DrawDocument(cr, host.CurrentDocument());
  cairo_restore(cr);
  // Each entry is replayed with a fresh pen and font, so settings from one drawing do not reach
  // the next.
  for (const auto& [key, calls] : host.Service<Annotators>().lastDrawing)
    if (key.first == view) Replay(cr, calls);
  cairo_destroy(cr);
  return cairo_surface_write_to_png(surface.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace simhost
