/*
 * Fills the outline fields shared by two parsers, checking each value as it goes except the
 * offset's range.
 */
#include "prepress/params/outline_style.h"

#include "core/errors.h"
#include "prepress/params/craft_name.h"
#include "prepress/params/request_fields.h"

namespace pexa {

void ParseOutlineStyle(const JsonValue& object, UnderbaseParams& record) {
  // Both names are read before either is cleaned, so a missing "spot" is reported before a bad
  // "name".
  const std::string name = RequireStringField(object, "name");
  const std::string spot = RequireStringField(object, "spot");
  constexpr CraftNameTexts kTexts{"图层和专色名称必须为 1–80 字", "名称不能包含控制字符"};
  record.name = CleanCraftName(name, kTexts);
  record.spot = CleanCraftName(spot, kTexts);

  const double join = RequireNumberField(object, "join");
  // Tested before the cast, which would turn 1.5 into 1.
  RequireOrThrow(IsWholeInRange(join, 0, 2), "轮廓拐角参数无效");
  record.join = static_cast<int32_t>(join);

  record.miter = RequireNumberField(object, "miter");
  RequireOrThrow(InClosedRange(record.miter, 1, 100), "尖角限制应为 1–100");
  record.offset = RequireNumberField(object, "offset");
  record.overprint = RequireBoolField(object, "overprint");
}

}  // namespace pexa
