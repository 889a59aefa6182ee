#include "simhost/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>

#include "simhost/color/press.h"
#include "simhost/document/bounds.h"
#include "simhost/render/display_color.h"
#include "simhost/render/live_effects.h"
#include "simhost/text/layout.h"
#include "simhost/text/text_outlines.h"

namespace simhost {
namespace {

bool Finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Appends a path's outline to the current Cairo path; false when its geometry is not finite.
bool AddOutline(cairo_t* cr, const Art& path) {
  const auto& s = path.segments;
  if (s.empty()) return true;
  for (const Segment& seg : s)
    if (!Finite(seg.p) || !Finite(seg.in) || !Finite(seg.out)) return false;
  cairo_move_to(cr, s[0].p.x, s[0].p.y);
  size_t curves = path.closed ? s.size() : s.size() - 1;
  for (size_t i = 0; i < curves; ++i) {
    const Segment& a = s[i];
    const Segment& b = s[(i + 1) % s.size()];
    cairo_curve_to(cr, a.out.x, a.out.y, b.in.x, b.in.y, b.p.x, b.p.y);
  }
  if (path.closed) cairo_close_path(cr);
  return true;
}

// The outline of a path or compound path; false when nothing drawable came of it.
bool AddShape(cairo_t* cr, const Document& doc, const Art& a) {
  cairo_new_path(cr);
  if (a.kind() == ArtKind::Path) return AddOutline(cr, a);
  bool ok = true;
  for (ArtId id : a.children())
    if (const Art* child = doc.art(id); child != nullptr && child->kind() == ArtKind::Path)
      ok = AddOutline(cr, *child) && ok;
  return ok;
}

// While rasterising one ink plane, every colour paints as the gray of its ink on that plane; on
// the black-only plane, as the gray of the black-only ink it prints as light as.
thread_local int gInkPlane = kScreenColors;
// While rendering with overprint preview, overprinting paint multiplies with what lies below
// (inks add up) instead of covering it.
thread_local bool gOverprintPreview = false;
// While rasterising text that is not first made outlines, its glyphs keep smooth edges whatever
// the art's antialiasing, as type does.
thread_local bool gSmoothType = false;

// Strokes left out by the stroker's budget during one RenderDocument.
thread_local size_t gStrokesLeftOut = 0;

// A stroke whose edges would cross more pixel rows than this, in all, is left out: the
// stroker's work grows with them and beyond it runs for minutes (a scribble of a million
// segments, far denser than the pixels it covers).
constexpr double kMaxStrokeRows = 4e6;

// The pixel rows the stroke of the art's outline crosses, summed over its pieces: each piece's
// height on the device and the stroke's width (its joins and caps).
double StrokeRows(cairo_t* cr, const Document& doc, const Art& a, double width) {
  double wx = width, wy = 0;
  cairo_user_to_device_distance(cr, &wx, &wy);
  const double w = std::hypot(wx, wy);
  double rows = 0;
  auto add = [&](const Art& path) {
    double lastY = 0;
    bool first = true;
    for (const Segment& seg : path.segments) {
      double x = seg.p.x, y = seg.p.y;
      cairo_user_to_device(cr, &x, &y);
      rows += (first ? 0 : std::abs(y - lastY)) + w;
      lastY = y;
      first = false;
    }
  };
  if (a.kind() == ArtKind::Path) add(a);
  for (ArtId id : a.children())
    if (const Art* child = doc.art(id); child != nullptr && child->kind() == ArtKind::Path) add(*child);
  return rows;
}

std::optional<Rgb> PaintColor(const Document& doc, const Color& c) {
  if (gInkPlane == kScreenColors) return DisplayColor(doc, c);
  if (gInkPlane == kCoverage) {
    bool paints = c.kind != Color::Kind::None && (c.kind != Color::Kind::Custom || doc.customColor(c.custom) != nullptr);
    return paints ? std::optional<Rgb>(Rgb{0, 0, 0}) : std::nullopt;
  }
  if (gInkPlane == kMaskLuminosity) {
    if (c.kind == Color::Kind::Rgb) return DisplayColor(doc, c);
    auto ink = InkAmounts(doc, c);
    if (!ink) return DisplayColor(doc, c);
    // The device gray of the inks, as a luminosity group in a four-colour space has it.
    const double v = 1 - std::min(1.0, 0.30 * (*ink)[0] + 0.59 * (*ink)[1] + 0.11 * (*ink)[2] + (*ink)[3]);
    return Rgb{v, v, v};
  }
  if (gInkPlane == kBlackInkPlane) {
    auto black = BlackInkAmount(doc, c);
    if (!black) return std::nullopt;
    return Rgb{1 - *black, 1 - *black, 1 - *black};
  }
  auto ink = InkAmounts(doc, c);
  if (!ink) return std::nullopt;
  double v = (*ink)[static_cast<size_t>(gInkPlane)];
  return Rgb{v, v, v};
}

void SetColor(cairo_t* cr, const Rgb& c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// A gradient's ramp as a Cairo pattern in the page frame; null when it cannot be drawn. A stop's
// mid point becomes a stop of its own where its colour and the next one's mix evenly. The
// pattern's own frame is moved to the middle of what `cr` can show: pixman keeps a pattern's
// offset from the device in 16.16 fixed point, so a ramp tens of thousands of pixels from the
// tile drawn would show nothing.
cairo_pattern_t* GradientPattern(cairo_t* cr, const Document& doc, const Color& c) {
  const Gradient* g = doc.gradient(c.gradient);
  const Matrix& m = c.matrix;
  if (g == nullptr || g->stops.empty() || !std::isfinite(c.length) || c.length <= 0) return nullptr;
  cairo_matrix_t toPattern{m.a, m.b, m.c, m.d, m.tx, m.ty};
  if (cairo_matrix_invert(&toPattern) != CAIRO_STATUS_SUCCESS) return nullptr;
  double left, top, right, bottom;
  cairo_clip_extents(cr, &left, &top, &right, &bottom);
  double ox = (left + right) / 2, oy = (top + bottom) / 2;
  cairo_matrix_transform_point(&toPattern, &ox, &oy);
  if (!std::isfinite(ox) || !std::isfinite(oy)) ox = oy = 0;
  cairo_matrix_t shift;
  cairo_matrix_init_translate(&shift, -ox, -oy);
  cairo_matrix_multiply(&toPattern, &toPattern, &shift);
  const double x = c.origin.x - ox, y = c.origin.y - oy;
  double a = c.angle * M_PI / 180;
  cairo_pattern_t* p;
  if (g->type == Gradient::Type::Radial) {
    double h = c.hiliteAngle * M_PI / 180, r = c.hiliteLength * c.length;
    p = cairo_pattern_create_radial(x + r * std::cos(h), y + r * std::sin(h), 0, x, y, c.length);
  } else {
    p = cairo_pattern_create_linear(x, y, x + c.length * std::cos(a), y + c.length * std::sin(a));
  }
  cairo_pattern_set_matrix(p, &toPattern);
  auto add = [&](double at, const Rgb& rgb, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, std::clamp(at, 0.0, 1.0), rgb.r, rgb.g, rgb.b, std::clamp(alpha, 0.0, 1.0));
  };
  for (size_t i = 0; i < g->stops.size(); ++i) {
    const GradientStop& s = g->stops[i];
    Rgb rgb = PaintColor(doc, s.color).value_or(Rgb{1, 1, 1});
    add(s.rampPoint / 100, rgb, s.opacity);
    if (i + 1 < g->stops.size() && s.midPoint != 50) {
      const GradientStop& n = g->stops[i + 1];
      Rgb next = PaintColor(doc, n.color).value_or(Rgb{1, 1, 1});
      double at = (s.rampPoint + (n.rampPoint - s.rampPoint) * s.midPoint / 100) / 100;
      add(at, {(rgb.r + next.r) / 2, (rgb.g + next.g) / 2, (rgb.b + next.b) / 2}, (s.opacity + n.opacity) / 2);
    }
  }
  cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
  return p;
}

// Sets the source for painting in the colour; false when it paints nothing.
bool SetPaint(cairo_t* cr, const Document& doc, const Color& color) {
  if (color.kind == Color::Kind::Gradient) {
    cairo_pattern_t* p = GradientPattern(cr, doc, color);
    if (p == nullptr) return false;
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    return true;
  }
  auto rgb = PaintColor(doc, color);
  if (rgb) SetColor(cr, *rgb);
  return rgb.has_value();
}

void SetStroke(cairo_t* cr, const PathStyle& s) {
  cairo_set_line_width(cr, s.strokeWidth);
  cairo_set_line_cap(cr, s.cap == LineCap::Round        ? CAIRO_LINE_CAP_ROUND
                         : s.cap == LineCap::Projecting ? CAIRO_LINE_CAP_SQUARE
                                                        : CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, s.join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                          : s.join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                      : CAIRO_LINE_JOIN_MITER);
  cairo_set_miter_limit(cr, std::isfinite(s.miterLimit) && s.miterLimit > 1 ? s.miterLimit : 1);
  // Cairo refuses (and stops drawing on) negative or all-zero dashes; those draw solid here.
  double total = 0;
  bool valid = true;
  for (double v : s.dash.values) {
    valid = valid && std::isfinite(v) && v >= 0;
    total += v;
  }
  if (valid && total > 0 && std::isfinite(total) && std::isfinite(s.dash.offset))
    cairo_set_dash(cr, s.dash.values.data(), static_cast<int>(s.dash.values.size()), s.dash.offset);
  else
    cairo_set_dash(cr, nullptr, 0, 0);
}

void PaintCurrentPath(cairo_t* cr, const Document& doc, const PathStyle& s);

void PaintShape(cairo_t* cr, const Document& doc, const Art& a) {
  const PathStyle* style = PaintStyle(doc, a);
  if (style == nullptr || !AddShape(cr, doc, a)) return;
  if (style->Strokes() && StrokeRows(cr, doc, a, style->strokeWidth) > kMaxStrokeRows) {
    ++gStrokesLeftOut;
    PathStyle fillOnly = *style;
    fillOnly.strokePaint = false;
    PaintCurrentPath(cr, doc, fillOnly);
    return;
  }
  PaintCurrentPath(cr, doc, *style);
}

// Fills, then strokes, the current path by the style; the path is used up.
void PaintCurrentPath(cairo_t* cr, const Document& doc, const PathStyle& s) {
  cairo_set_fill_rule(cr, s.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  auto mode = [cr](bool overprint) {
    cairo_set_operator(cr, gOverprintPreview && overprint ? CAIRO_OPERATOR_MULTIPLY : CAIRO_OPERATOR_OVER);
  };
  // On an ink plane, overprinting paint without ink there leaves the plane's inks below as they are.
  auto leavesPlane = [&doc](const Color& c, bool overprint) {
    if (gInkPlane < 0 || gInkPlane > 3 || !overprint) return false;
    auto ink = InkAmounts(doc, c);
    return ink && (*ink)[static_cast<size_t>(gInkPlane)] <= 0;
  };
  if (s.fillPaint && !leavesPlane(s.fill, s.fillOverprint) && SetPaint(cr, doc, s.fill)) {
    mode(s.fillOverprint);
    cairo_fill_preserve(cr);
  }
  if (s.strokePaint && std::isfinite(s.strokeWidth) && s.strokeWidth > 0 &&
      !leavesPlane(s.stroke, s.strokeOverprint) && SetPaint(cr, doc, s.stroke)) {
    SetStroke(cr, s);
    mode(s.strokeOverprint);
    cairo_stroke_preserve(cr);
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_new_path(cr);
}

// Each glyph from the font's own outline, filled and stroked by its character's style.
void PaintText(cairo_t* cr, const Document& doc, const Art& frame) {
  std::optional<FrameLayout> layout = LayOutFrame(doc, frame.id(), MachineFonts());
  if (!layout) return;
  cairo_save(cr);
  if (gSmoothType) cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  for (const TextLine& line : layout->lines)
    for (const GlyphRun& run : line.runs) {
      PathStyle style = GlyphStyle(run.style);
      for (const PlacedGlyph& g : run.glyphs) {
        cairo_new_path(cr);
        bool ok = true;
        for (const auto& contour : GlyphOutline(g, *run.font)) {
          Art path;
          path.segments = contour;
          path.closed = true;
          ok = AddOutline(cr, path) && ok;
        }
        if (ok) PaintCurrentPath(cr, doc, style);
        cairo_new_path(cr);
      }
    }
  cairo_restore(cr);
}

// The value of channel `k` from `p` on, 0 to 1: one byte, or two low byte first.
double ChannelValue(const uint8_t* p, int k, int channelBytes) {
  if (channelBytes == 2) return (p[2 * k] | (p[2 * k + 1] << 8)) / 65535.0;
  return p[k] / 255.0;
}

// The screen colour of one pixel; `p` is its first colour channel (gray and Lab lightness full
// are white; inks full are full).
Rgb PixelColor(const Document& doc, const RasterImage& r, const uint8_t* p, int32_t x) {
  const int cb = r.ChannelBytes();
  auto u = [&](int k) { return ChannelValue(p, k, cb); };
  if (r.colorize && (r.colorSpace & ~0x10) == 0) {
    // A colourised gray image: its ink shows in the colour, toward paper where it has none.
    const double ink = r.bitsPerPixel == 1 ? ((p[x / 8] >> (7 - x % 8)) & 1 ? 0 : 1) : 1 - u(0);
    const Rgb full = PaintColor(doc, *r.colorize).value_or(Rgb{0, 0, 0});
    return {1 - ink * (1 - full.r), 1 - ink * (1 - full.g), 1 - ink * (1 - full.b)};
  }
  Color c;
  switch (r.colorSpace & ~0x10) {
    case 0:
      c = Color::Gray(r.bitsPerPixel == 1 ? ((p[x / 8] >> (7 - x % 8)) & 1 ? 0 : 1) : 1 - u(0));
      // Colourised: the ink shows in the colour, as a tint of it over white paper.
      if (r.colorize) {
        const Rgb full = PaintColor(doc, *r.colorize).value_or(Rgb{0, 0, 0});
        const double ink = c.values[0];
        return {1 - ink * (1 - full.r), 1 - ink * (1 - full.g), 1 - ink * (1 - full.b)};
      }
      break;
    case 1: c = Color::Rgb(u(0), u(1), u(2)); break;
    case 2: c = Color::Cmyk(u(0), u(1), u(2), u(3)); break;
    case 3: c = Color::Gray(1 - u(0)); break;
    default: c = Color::Gray(u(0)); break;  // a separation's tint of black
  }
  return PaintColor(doc, c).value_or(Rgb{1, 1, 1});
}

// The plates of raster pieces kept while a KeepSeparations lives.
struct PieceKey {
  const RasterImage* raster;
  int32_t x0, y0, w, h;
  auto operator<=>(const PieceKey&) const = default;
};
struct Separations {
  std::map<PieceKey, std::vector<uint8_t>> pieces;
  size_t bytes = 0;
};
thread_local Separations* gSeparations = nullptr;
constexpr size_t kMaxKeptSeparations = size_t{64} << 20;

// The colours of a piece's pixels, converted by the press in one call: four-colour pixels as
// screen RGB, or RGB pixels as their plates (kept for the other planes when asked); empty where
// the piece's colours come pixel by pixel.
std::vector<uint8_t> Converted(const RasterImage& r, int32_t x0, int32_t y0, int32_t w, int32_t h) {
  const int space = r.colorSpace & ~0x10;
  // The press converts 8-bit channels only; 16-bit ones come pixel by pixel.
  const bool eightBit = r.bitsPerPixel == 8 * r.Channels();
  const bool inksOnScreen = gInkPlane == kScreenColors && space == 2 && eightBit;
  const bool screenOnPlane = gInkPlane >= 0 && gInkPlane < 4 && space == 1 && eightBit;
  if (!inksOnScreen && !screenOnPlane) return {};
  const PieceKey key{&r, x0, y0, w, h};
  if (screenOnPlane && gSeparations != nullptr)
    if (auto it = gSeparations->pieces.find(key); it != gSeparations->pieces.end()) return it->second;
  const bool alpha = r.HasAlpha();
  const size_t channels = static_cast<size_t>(r.Channels()), colours = channels - (alpha ? 1 : 0);
  const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
  std::vector<uint8_t> in(count * colours), out(count * (inksOnScreen ? 3 : 4));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* p = r.pixels.data() + static_cast<size_t>(y0 + y) * static_cast<size_t>(r.RowBytes()) +
                         static_cast<size_t>(x0 + x) * channels + (alpha ? 1 : 0);
      std::copy_n(p, colours, in.begin() + static_cast<ptrdiff_t>((static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * colours));
    }
  if (!Press::Shared().ConvertPixels(inksOnScreen ? 4 : 2, in.data(), inksOnScreen ? 2 : 4, out.data(), count))
    return {};
  if (screenOnPlane && gSeparations != nullptr && gSeparations->bytes + out.size() <= kMaxKeptSeparations) {
    gSeparations->bytes += out.size();
    gSeparations->pieces.emplace(key, out);
  }
  return out;
}

// Pixels [x0, x0 + w) x [y0, y0 + h) of the raster as a Cairo image; null when Cairo cannot make it.
Surface RasterPiece(const Document& doc, const RasterImage& r, int32_t x0, int32_t y0, int32_t w, int32_t h) {
  Surface image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  const int channels = r.Channels(), cb = r.ChannelBytes();
  const bool alpha = r.HasAlpha();
  const std::vector<uint8_t> converted = Converted(r, x0, y0, w, h);
  const bool onScreen = gInkPlane == kScreenColors;
  unsigned char* out = cairo_image_surface_get_data(image.get());
  int stride = cairo_image_surface_get_stride(image.get());
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* row = r.pixels.data() + static_cast<size_t>(y0 + y) * static_cast<size_t>(r.RowBytes());
    auto* px = reinterpret_cast<uint32_t*>(out + static_cast<ptrdiff_t>(y) * stride);
    for (int32_t x = 0; x < w; ++x) {
      // Alpha comes first, then the colour.
      const uint8_t* p = r.bitsPerPixel == 1 ? row : row + static_cast<size_t>(x0 + x) * static_cast<size_t>(channels * cb);
      double a = alpha ? ChannelValue(p, 0, cb) : 1;
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
      Rgb c;
      if (converted.empty()) {
        c = PixelColor(doc, r, alpha ? p + cb : p, x0 + x);
      } else if (onScreen) {
        c = {converted[i * 3] / 255.0, converted[i * 3 + 1] / 255.0, converted[i * 3 + 2] / 255.0};
      } else {
        double v = converted[i * 4 + static_cast<size_t>(gInkPlane)] / 255.0;
        c = {v, v, v};
      }
      auto premultiplied = [a](double v) { return static_cast<uint32_t>(std::lround(v * a * 255)); };
      px[x] = (static_cast<uint32_t>(std::lround(a * 255)) << 24) | (premultiplied(c.r) << 16) |
              (premultiplied(c.g) << 8) | premultiplied(c.b);
    }
  }
  cairo_surface_mark_dirty(image.get());
  return image;
}

// Only the pixels the target can show are made into images, in pieces of at most kPiece a side,
// so a raster wider than Cairo's images, or drawn into a small tile, costs what is seen.
void PaintRaster(cairo_t* cr, const Document& doc, const RasterImage& r, const Matrix& m) {
  constexpr int32_t kPiece = 2048;
  double det = m.a * m.d - m.b * m.c;
  // A matrix Cairo cannot invert would stop all drawing: such an image shows nothing.
  if (!std::isfinite(det) || det == 0 || !std::isfinite(m.tx) || !std::isfinite(m.ty)) return;
  if (r.width <= 0 || r.height <= 0 || r.Channels() == 0 ||
      r.pixels.size() < static_cast<size_t>(r.RowBytes()) * static_cast<size_t>(r.height))
    return;
  cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
  cairo_save(cr);
  cairo_transform(cr, &cm);
  cairo_rectangle(cr, 0, 0, r.width, r.height);
  cairo_clip(cr);
  double left, top, right, bottom;
  cairo_clip_extents(cr, &left, &top, &right, &bottom);
  auto pixel = [](double v, int32_t size) {
    return static_cast<int32_t>(std::clamp(v, 0.0, static_cast<double>(size)));
  };
  int32_t x0 = pixel(std::floor(left) - 1, r.width), x1 = pixel(std::ceil(right) + 1, r.width);
  int32_t y0 = pixel(std::floor(top) - 1, r.height), y1 = pixel(std::ceil(bottom) + 1, r.height);
  // Each piece shows its own pixels only (nearest, nothing outside): pieces meet without a seam.
  for (int32_t py = y0; py < y1; py += kPiece)
    for (int32_t px = x0; px < x1; px += kPiece) {
      Surface piece = RasterPiece(doc, r, px, py, std::min(kPiece, x1 - px), std::min(kPiece, y1 - py));
      if (!piece) continue;
      cairo_set_source_surface(cr, piece.get(), px, py);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
      cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_NONE);
      cairo_paint(cr);
    }
  cairo_restore(cr);
}

void DrawChildren(cairo_t* cr, const Document& doc, const Art& a) {
  for (auto it = a.children().rbegin(); it != a.children().rend(); ++it) DrawArt(cr, doc, *it);
}

void DrawClipGroup(cairo_t* cr, const Document& doc, const Art& group) {
  cairo_push_group(cr);
  DrawChildren(cr, doc, group);
  cairo_pattern_t* content = cairo_pop_group(cr);
  cairo_push_group(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (ArtId id : group.children()) {
    const Art* clip = doc.art(id);
    if (clip == nullptr || !clip->clip || clip->kind() == ArtKind::Group) continue;
    const PathStyle* style = PaintStyle(doc, *clip);
    if (!AddShape(cr, doc, *clip)) continue;
    cairo_set_fill_rule(cr, style && style->evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
  }
  cairo_pattern_t* mask = cairo_pop_group(cr);
  cairo_set_source(cr, content);
  cairo_mask(cr, mask);
  cairo_pattern_destroy(mask);
  cairo_pattern_destroy(content);
}

cairo_operator_t BlendOperator(int32_t mode) {
  static constexpr cairo_operator_t kModes[] = {
      CAIRO_OPERATOR_OVER,        CAIRO_OPERATOR_MULTIPLY,    CAIRO_OPERATOR_SCREEN,    CAIRO_OPERATOR_OVERLAY,
      CAIRO_OPERATOR_SOFT_LIGHT,  CAIRO_OPERATOR_HARD_LIGHT,  CAIRO_OPERATOR_COLOR_DODGE, CAIRO_OPERATOR_COLOR_BURN,
      CAIRO_OPERATOR_DARKEN,      CAIRO_OPERATOR_LIGHTEN,     CAIRO_OPERATOR_DIFFERENCE, CAIRO_OPERATOR_EXCLUSION,
      CAIRO_OPERATOR_HSL_HUE,     CAIRO_OPERATOR_HSL_SATURATION, CAIRO_OPERATOR_HSL_COLOR, CAIRO_OPERATOR_HSL_LUMINOSITY,
  };
  return mode >= 0 && mode < 16 ? kModes[mode] : CAIRO_OPERATOR_OVER;
}

// The mask's art drawn over black (clipping: nothing shows outside it) or white, its luminosity
// (inverted when asked) made the alpha of the pattern returned. The mask is the luminosity of its
// inks, whatever plane the art it masks is drawn on.
cairo_pattern_t* LuminosityMask(cairo_t* cr, const Document& doc, const OpacityMask& mask) {
  cairo_push_group_with_content(cr, CAIRO_CONTENT_COLOR_ALPHA);
  double ground = mask.clipping ? 0 : 1;
  cairo_set_source_rgb(cr, ground, ground, ground);
  cairo_paint(cr);
  const int plane = gInkPlane;
  gInkPlane = kMaskLuminosity;
  DrawArt(cr, doc, mask.art);
  gInkPlane = plane;
  cairo_pattern_t* pattern = cairo_pop_group(cr);
  cairo_surface_t* surface = nullptr;
  if (cairo_pattern_get_surface(pattern, &surface) != CAIRO_STATUS_SUCCESS) return pattern;
  cairo_surface_t* image = cairo_surface_map_to_image(surface, nullptr);
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
  int stride = cairo_image_surface_get_stride(image);
  if (data != nullptr && cairo_image_surface_get_format(image) == CAIRO_FORMAT_ARGB32) {
    for (int y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
      for (int x = 0; x < width; ++x) {
        uint32_t p = row[x];
        double lum = 0.30 * ((p >> 16) & 0xFF) + 0.59 * ((p >> 8) & 0xFF) + 0.11 * (p & 0xFF);
        auto alpha = static_cast<uint32_t>(std::lround(mask.inverted ? 255 - lum : lum));
        row[x] = alpha << 24 | alpha << 16 | alpha << 8 | alpha;
      }
    }
  }
  cairo_surface_mark_dirty(image);
  cairo_surface_unmap_image(surface, image);
  return pattern;
}

// The shadows and glows of an appearance, in the order they apply; none when no colour shows in
// the plane drawn.
std::vector<EffectPaint> PaintedEffects(const Document& doc, const Appearance& fx) {
  std::vector<EffectPaint> out;
  for (const auto* list : {&fx.first, &fx.fill, &fx.stroke, &fx.second}) {
    for (const LiveEffect& e : *list) {
      const bool shadow = e.name == LiveEffect::DropShadow(0, 0, 0).name;
      const bool glow = e.name == LiveEffect::OuterGlow(0).name;
      if (!shadow && !glow) continue;
      const std::optional<Rgb> c = PaintColor(doc, e.color);
      if (!c) continue;
      out.push_back({shadow ? e.dx : 0, shadow ? e.dy : 0, e.radius, c->r, c->g, c->b, e.opacity, glow});
    }
  }
  return out;
}

}  // namespace

void DrawArt(cairo_t* cr, const Document& doc, ArtId id) {
  const Art* a = doc.art(id);
  if (a == nullptr || a->hidden || a->clip || !(a->opacity > 0)) return;
  if (const Layer* l = a->layer() != LayerId::None ? doc.layer(a->layer()) : nullptr; l != nullptr && l->hidden) return;
  if (a->kind() == ArtKind::Path && a->guide) return;
  const Art* maskArt = a->mask && !a->mask->disabled ? doc.art(a->mask->art) : nullptr;
  bool layered = a->opacity < 1 || a->blendMode != 0 || maskArt != nullptr;
  if (layered) cairo_push_group(cr);
  const std::vector<EffectPaint> effects = PaintedEffects(doc, a->appearance);
  if (!effects.empty()) cairo_push_group(cr);
  switch (a->kind()) {
    case ArtKind::Group:
      if (a->IsPluginArt()) {
        if (a->children().size() > 1) DrawArt(cr, doc, a->children()[1]);  // the result group alone
      } else if (ClipsContents(doc, *a))
        DrawClipGroup(cr, doc, *a);
      else
        DrawChildren(cr, doc, *a);
      break;
    case ArtKind::Path:
    case ArtKind::CompoundPath:
      PaintShape(cr, doc, *a);
      break;
    case ArtKind::TextFrame:
      PaintText(cr, doc, *a);
      break;
    case ArtKind::Raster:
      PaintRaster(cr, doc, a->raster(), a->raster().matrix);
      break;
    case ArtKind::Placed:
      PaintRaster(cr, doc, a->placed().image, a->placed().matrix);
      break;
  }
  if (!effects.empty()) {
    cairo_pattern_t* painted = cairo_pop_group(cr);
    PaintWithEffects(cr, painted, effects);
    cairo_pattern_destroy(painted);
  }
  if (!layered) return;
  cairo_pattern_t* content = cairo_pop_group(cr);
  if (maskArt != nullptr) {
    cairo_pattern_t* mask = LuminosityMask(cr, doc, *a->mask);
    cairo_push_group(cr);
    cairo_set_source(cr, content);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
    cairo_pattern_destroy(content);
    content = cairo_pop_group(cr);
  }
  cairo_save(cr);
  cairo_set_operator(cr, BlendOperator(a->blendMode));
  cairo_set_source(cr, content);
  cairo_paint_with_alpha(cr, a->opacity);
  cairo_restore(cr);
  cairo_pattern_destroy(content);
}

void DrawDocument(cairo_t* cr, const Document& doc) {
  std::vector<LayerId> layers = doc.Sublayers(LayerId::None);
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) DrawArt(cr, doc, doc.layer(*it)->group);
}

KeepSeparations::KeepSeparations() : owner_(gSeparations == nullptr) {
  if (owner_) gSeparations = new Separations;
}
KeepSeparations::~KeepSeparations() {
  if (!owner_) return;
  delete gSeparations;
  gSeparations = nullptr;
}

namespace {
// Ends drawing on `cr` and hands the surface over; throws when Cairo reports a failure.
Surface FinishRender(cairo_t* cr, Surface surface) {
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(std::string("rendering failed: ") + cairo_status_to_string(status));
  cairo_surface_flush(surface.get());
  return surface;
}
}  // namespace

namespace {
constexpr double kMaxSide = 16384, kMaxPixels = 1 << 26;  // 256 MB of ARGB at most

std::optional<Rect> RenderArea(const Document& doc, const RenderOptions& options) {
  std::optional<Rect> area = options.area;
  if (!area && !doc.artboards().empty()) area = doc.artboards().front().bounds;
  if (!area) {
    BoundsOptions visible;
    visible.stroke = true;
    visible.skipHidden = true;
    for (LayerId l : doc.Sublayers(LayerId::None))
      if (auto r = ArtBounds(doc, doc.layer(l)->group, visible)) Unite(area, *r);
  }
  return area;
}
}  // namespace

Surface RenderDocument(const Document& doc, const RenderOptions& options) {
  std::optional<Rect> area = RenderArea(doc, options);
  if (!area) throw std::runtime_error("nothing to render: no artboard and no visible art");
  double s = options.pixelsPerPoint;
  double w = area->Width() * s, h = area->Height() * s;
  if (!std::isfinite(s) || !(s > 0) || !std::isfinite(w) || !std::isfinite(h) || !(w > 0) || !(h > 0) ||
      !std::isfinite(area->left) || !std::isfinite(area->MaxY()))
    throw std::runtime_error("cannot render an empty or unbounded area");
  if (w > kMaxSide || h > kMaxSide || std::ceil(w) * std::ceil(h) > kMaxPixels)
    throw std::runtime_error("the rendered image would exceed 16384 pixels a side or 2^26 pixels");
  Surface surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h))));
  cairo_t* cr = cairo_create(surface.get());
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, s, -s);
  cairo_translate(cr, -area->left, -area->MaxY());
  bool saved = gOverprintPreview;
  gOverprintPreview = options.overprintPreview;
  size_t savedLeftOut = gStrokesLeftOut;
  gStrokesLeftOut = 0;
  DrawDocument(cr, doc);
  if (gStrokesLeftOut > 0 && options.notes != nullptr)
    options.notes->push_back("render: left out " + std::to_string(gStrokesLeftOut) +
                             " strokes whose edges cross more than " + std::to_string(int64_t(kMaxStrokeRows)) +
                             " pixel rows (the stroker would run for minutes)");
  gStrokesLeftOut = savedLeftOut;
  gOverprintPreview = saved;
  return FinishRender(cr, std::move(surface));
}

Surface RenderArts(const Document& doc, const std::vector<ArtId>& arts, const ArtsTile& tile) {
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tile.width, tile.height));
  cairo_t* cr = cairo_create(surface.get());
  if (!tile.antialias) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_translate(cr, -tile.left, -tile.top);
  cairo_scale(cr, tile.pixelsPerPoint, -tile.pixelsPerPoint);
  cairo_translate(cr, -tile.area.left, -tile.area.MaxY());
  // Painted back to front: the document's order of the art, front first, reversed.
  const std::unordered_set<ArtId> wanted(arts.begin(), arts.end());
  std::vector<ArtId> order;
  auto want = [&](const Art& a) {
    if (wanted.count(a.id()) != 0) order.push_back(a.id());
  };
  if (tile.layers)
    doc.ForEachArtAndLayerGroup(want);
  else
    doc.ForEachArt(want);
  const int savedPlane = gInkPlane;
  const bool savedType = gSmoothType;
  gInkPlane = tile.inkPlane;
  gSmoothType = !tile.textAsArt;
  for (auto it = order.rbegin(); it != order.rend(); ++it) DrawArt(cr, doc, *it);
  gInkPlane = savedPlane;
  gSmoothType = savedType;
  return FinishRender(cr, std::move(surface));
}

double ExportPng(const Document& doc, const std::string& path, const RenderOptions& options) {
  RenderOptions fitted = options;
  std::optional<Rect> area = RenderArea(doc, options);
  double s = options.pixelsPerPoint;
  if (area && std::isfinite(s) && s > 0 && area->Width() > 0 && area->Height() > 0 && std::isfinite(area->Width()) &&
      std::isfinite(area->Height())) {
    auto fits = [&](double k) {
      double w = std::ceil(area->Width() * k), h = std::ceil(area->Height() * k);
      return w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels;
    };
    if (!fits(s)) {
      s = std::min({s, kMaxSide / area->Width(), kMaxSide / area->Height(),
                    std::sqrt(kMaxPixels / (area->Width() * area->Height()))});
      while (s > 0 && !fits(s)) s *= 0.999;  // the rounding up of each side
      fitted.pixelsPerPoint = s;
    }
  }
  Surface surface = RenderDocument(doc, fitted);
  cairo_status_t status = cairo_surface_write_to_png(surface.get(), path.c_str());
  if (status != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + path + ": " + cairo_status_to_string(status));
  return fitted.pixelsPerPoint;
}

}  // namespace simhost
