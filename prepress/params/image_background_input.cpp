/*
 * Reads the optional white-background member into a fresh record, returned untouched when the
 * member is absent.
 */
#include "prepress/params/image_background_input.h"

#include "core/errors.h"
#include "core/json/json_request.h"
#include "prepress/params/request_fields.h"

namespace pexa {

ImageBackgroundParams ParseImageBackgroundParams(const JsonValue& object) {
  ImageBackgroundParams params;
  if (!HasMember(object, "imageBackground")) return params;
  const JsonValue& member = RequireMember(object, "imageBackground");
  RequireOnlyKeys(member, "tolerance|mode");
  params.enabled = true;
  params.tolerance = RequireNumberField(member, "tolerance");
  params.mode = RequireStringField(member, "mode");
  // Both fields are read first, so a missing mode is reported before a tolerance out of range.
  RequireOrThrow(InClosedRange(params.tolerance, 0, 20) && (params.mode == "all" || params.mode == "edge"),
                 "图片白底容差或范围无效");
  return params;
}

}  // namespace pexa
