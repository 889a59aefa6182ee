#include "artwork/art/path_style.h"

#include "artwork/geometry/primitives.h"
#include "core/suites/host_call.h"

namespace pexa {

void ResetPathStyle(AIPathStyle& style) {
  style.fillPaint = 0;
  style.strokePaint = 0;
  style.fill.color.kind = kNoneColor;
  style.fill.overprint = 0;
  style.stroke.color.kind = kNoneColor;
  style.stroke.overprint = 0;
  style.stroke.width = 0.0;
  style.stroke.dash.length = 0;
  style.stroke.dash.offset = 0.0;
  style.stroke.cap = 0;
  style.stroke.join = 0;
  style.stroke.miterLimit = 0.0;
  style.clip = 0;
  style.lockClip = 0;
  style.evenodd = 0;
  style.resolution = 800.0;
}

bool ReadSolidFillColor(const AIPathStyleSuite* pathStyleSuite, AIArtHandle art, AIColor* color) {
  AIPathStyle style{};
  ResetPathStyle(style);
  ASBoolean first = 0;
  ASBoolean second = 0;
  if (HostCall(pathStyleSuite, &AIPathStyleSuite::GetPathStyle, art, &style, &first, &second) != kNoErr) return false;
  if (style.fillPaint == 0 || first == 0 || !IsSolidColorKind(style.fill.color.kind)) return false;
  *color = style.fill.color;
  return true;
}

}  // namespace pexa
