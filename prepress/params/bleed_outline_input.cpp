/*
 * Reads a Bleed Outline request by refusing unknown keys, filling the shared style, then applying
 * this craft's own ranges.
 */
#include "prepress/params/bleed_outline_input.h"

#include "core/errors.h"
#include "core/json/json_request.h"
#include "prepress/params/outline_style.h"
#include "prepress/params/request_fields.h"

namespace pexa {

UnderbaseParams ParseBleedOutlineParams(const JsonValue& input) {
  RequireOnlyKeys(input, "name|spot|offset|width|join|miter|overprint|maxSizeMm");
  UnderbaseParams params;
  ParseOutlineStyle(input, params);
  params.width = RequireNumberField(input, "width");
  // Ranges come after both reads, so a missing width is reported before a bad offset.
  RequireOrThrow(InClosedRange(params.offset, 0, 20), "出血线外扩距离应为 0–20 mm");
  RequireOrThrow(InClosedRange(params.width, 0.01, 10), "出血线线宽应为 0.01–10 mm");
  return params;
}

}  // namespace pexa
