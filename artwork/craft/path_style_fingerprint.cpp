#include "artwork/craft/craft_suites.h"
#include "artwork/craft/fingerprint.h"
#include "core/errors.h"
#include "core/suites/host_call.h"

namespace pexa {
namespace {

// An unpainted side reads as no colour at all, whatever colour the style still holds.
PaintColor PaintOf(CraftSuites& suites, bool painted, const AIColor& color, std::string& fp) {
  PaintColor paint;
  if (painted) suites.ReadPaintColor(paint, color, fp, 0);
  return paint;
}

}  // namespace

AIPathStyle CraftSuites::FingerprintPathStyle(AIArtHandle art, ArtSnapshotItem* item, std::string& fp) {
  AIPathStyle style{};
  ASBoolean first = false;
  ASBoolean second = false;
  ThrowIfSdkError(HostCall(PathStyle(), &AIPathStyleSuite::GetPathStyle, art, &style, &first, &second), "读取路径样式");
  for (ASBoolean flag : {style.fillPaint, style.strokePaint, first, second, style.clip, style.evenodd}) {
    AppendFingerprintFlag(fp, flag != 0);
  }
  const PaintColor fill = PaintOf(*this, style.fillPaint != 0, style.fill.color, fp);
  const PaintColor stroke = PaintOf(*this, style.strokePaint != 0, style.stroke.color, fp);
  const AIStrokeStyle& s = style.stroke;
  AppendFingerprintFlag(fp, style.fill.overprint != 0);
  AppendFingerprintFlag(fp, s.overprint != 0);
  AppendFingerprintNumber(fp, s.width);
  AppendFingerprintValue(fp, s.cap);
  AppendFingerprintValue(fp, s.join);
  AppendFingerprintNumber(fp, s.miterLimit);
  RequireOrThrow(s.dash.length >= 0 && s.dash.length <= kMaxDashComponents, "描边虚线数据无效");
  AppendFingerprintValue(fp, s.dash.length);
  AppendFingerprintNumber(fp, static_cast<double>(s.dash.offset));
  for (int16_t i = 0; i < s.dash.length; ++i) AppendFingerprintNumber(fp, static_cast<double>(s.dash.array[i]));
  if (item != nullptr) {
    item->fill = fill;
    item->stroke = stroke;
    item->strokeWidth = s.width;
    item->cap = s.cap;
    item->join = s.join;
    item->miterLimit = s.miterLimit;
    item->dashOffset = s.dash.offset;
    item->dashArray.assign(s.dash.array, s.dash.array + s.dash.length);
  }
  return style;
}

}  // namespace pexa
