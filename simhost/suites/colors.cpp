/*
 * Translates colours and path styles between the document's own types and the structs that suites
 * exchange with plug-ins. HostColor and HostStyle go outward without failing; ColorOf and StyleOf
 * come inward, check what they are given and return false on bad input. The style functions use
 * the colour functions for both fill and stroke.
 */
#include "simhost/suites/colors.h"

#include <cmath>

#include "simhost/suites/handles.h"

namespace simhost {

// `kind` decides which member of `c` is filled, so a reader must look at `kind` first. Custom
// colours and gradients go out as handles made from their ids.
AIColor HostColor(const Color& c) {
  AIColor h{};
  const auto& v = c.values;
  switch (c.kind) {
    case Color::Kind::None: h.kind = kNoneColor; break;
    case Color::Kind::Gray: h.kind = kGrayColor; h.c.g.gray = v[0]; break;
    case Color::Kind::Cmyk: h.kind = kFourColor; h.c.f = {v[0], v[1], v[2], v[3]}; break;
    case Color::Kind::Rgb: h.kind = kThreeColor; h.c.rgb = {v[0], v[1], v[2]}; break;
    case Color::Kind::Custom: h.kind = kCustomColor; h.c.c = {CustomHandle(c.custom), c.tint}; break;
    case Color::Kind::Gradient: {
      h.kind = kGradient;
      h.c.b = {GradientHandle(c.gradient), {c.origin.x, c.origin.y}, c.angle, c.length, ToHostMatrix(c.matrix),
               c.hiliteAngle, c.hiliteLength};
      break;
    }
  }
  return h;
}

bool ColorOf(const Document& doc, const AIColor& in, Color* out) {
  switch (in.kind) {
    case kNoneColor: *out = Color::None(); return true;
    case kGrayColor: *out = Color::Gray(in.c.g.gray); return true;
    case kFourColor: *out = Color::Cmyk(in.c.f.cyan, in.c.f.magenta, in.c.f.yellow, in.c.f.black); return true;
    case kThreeColor: *out = Color::Rgb(in.c.rgb.red, in.c.rgb.green, in.c.rgb.blue); return true;
    case kCustomColor:
      // The handle must lead to a custom colour of this very document; otherwise the style would
      // refer to something the document can't look up.
      if (doc.customColor(CustomIdOf(in.c.c.color)) == nullptr) return false;
      *out = Color::Custom(CustomIdOf(in.c.c.color), in.c.c.tint);
      return true;
    case kGradient: {
      const AIGradientStyle& b = in.c.b;
      const AIRealMatrix& m = b.matrix;
      if (doc.gradient(GradientIdOf(b.gradient)) == nullptr) return false;
      // One NaN or infinity among the twelve numbers refuses the gradient before `out` is written.
      for (double v : {b.gradientOrigin.h, b.gradientOrigin.v, b.gradientAngle, b.gradientLength, m.a, m.b, m.c, m.d,
                       m.tx, m.ty, b.hiliteAngle, b.hiliteLength})
        if (!std::isfinite(v)) return false;
      Color c = Color::Gradient(GradientIdOf(b.gradient), {b.gradientOrigin.h, b.gradientOrigin.v}, b.gradientAngle,
                                b.gradientLength);
      c.matrix = FromHostMatrix(m);
      c.hiliteAngle = b.hiliteAngle;
      c.hiliteLength = b.hiliteLength;
      *out = c;
      return true;
    }
    default: return false;
  }
}

AIPathStyle HostStyle(const PathStyle& s, bool clip) {
  AIPathStyle h{};
  h.fillPaint = s.fillPaint;
  h.strokePaint = s.strokePaint;
  h.fill.color = HostColor(s.fill);
  h.fill.overprint = s.fillOverprint;
  h.stroke.color = HostColor(s.stroke);
  h.stroke.overprint = s.strokeOverprint;
  h.stroke.width = s.strokeWidth;
  // The host struct has a fixed dash array, so entries beyond kMaxDashComponents are cut off.
  size_t n = std::min<size_t>(s.dash.values.size(), kMaxDashComponents);
  h.stroke.dash.length = static_cast<int16_t>(n);
  h.stroke.dash.offset = s.dash.offset;
  for (size_t i = 0; i < n; ++i) h.stroke.dash.array[i] = s.dash.values[i];
  h.stroke.cap = static_cast<int32_t>(s.cap);
  h.stroke.join = static_cast<int32_t>(s.join);
  h.stroke.miterLimit = s.miterLimit;
  h.clip = clip;
  h.evenodd = s.evenOdd;
  h.resolution = 800;
  return h;
}

// Builds the style in a local and moves it to `out` only at the end, so a refusal at any point
// leaves the caller's style unchanged. The incoming `clip` and `resolution` are not read.
bool StyleOf(const Document& doc, const AIPathStyle& in, PathStyle* out) {
  PathStyle s;
  if (!ColorOf(doc, in.fill.color, &s.fill) || !ColorOf(doc, in.stroke.color, &s.stroke)) return false;
  const AIStrokeStyle& k = in.stroke;
  // The dash length is checked before the loop below uses it to index the fixed array, and cap and
  // join must be 0 to 2 before they are cast to enums.
  if (k.dash.length < 0 || k.dash.length > kMaxDashComponents || k.cap < 0 || k.cap > 2 || k.join < 0 ||
      k.join > 2 || !std::isfinite(k.width) || k.width < 0 || !std::isfinite(k.miterLimit) ||
      !std::isfinite(k.dash.offset))
    return false;
  for (int i = 0; i < k.dash.length; ++i) {
    // A dash entry of 0 is accepted; negative or non-finite ones refuse the whole style.
    if (!std::isfinite(k.dash.array[i]) || k.dash.array[i] < 0) return false;
    s.dash.values.push_back(k.dash.array[i]);
  }
  s.fillPaint = in.fillPaint != 0;
  s.fillOverprint = in.fill.overprint != 0;
  s.strokePaint = in.strokePaint != 0;
  s.strokeOverprint = k.overprint != 0;
  s.strokeWidth = k.width;
  s.cap = static_cast<LineCap>(k.cap);
  s.join = static_cast<LineJoin>(k.join);
  s.miterLimit = k.miterLimit;
  s.dash.offset = k.dash.offset;
  s.evenOdd = in.evenodd != 0;
  *out = std::move(s);
  return true;
}

}  // namespace simhost
