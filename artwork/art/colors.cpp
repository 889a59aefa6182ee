#include "artwork/art/colors.h"

#include <stdexcept>

#include "core/strings/host_string.h"
#include "core/suites/host_call.h"

namespace pexa {
bool SameColor(const AIColor& a, const AIColor& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case kCustomColor:
      return a.c.c.color == b.c.c.color && a.c.c.tint == b.c.c.tint;
    case kFourColor:
      return a.c.f.cyan == b.c.f.cyan && a.c.f.magenta == b.c.f.magenta && a.c.f.yellow == b.c.f.yellow &&
             a.c.f.black == b.c.f.black;
    case kNoneColor:
      return true;
    default:
      return false;
  }
}

ASErr ReadSpotColorName(const AICustomColorSuite* customColorSuite, const AIColor& color, bool* isSpot,
                        std::string* name) {
  *isSpot = false;
  if (name != nullptr) name->clear();
  if (color.kind != kCustomColor || color.c.c.color == nullptr) return kNoErr;
  AICustomColor definition{};
  if (ASErr code = HostCall(customColorSuite, &AICustomColorSuite::GetCustomColor, color.c.c.color, &definition);
      code != kNoErr)
    return code;
  if ((definition.flag & kCustomSpotColor) == 0) return kNoErr;
  *isSpot = true;
  if (name == nullptr) return kNoErr;
  // Host strings throw where this code answers codes: a refused string becomes 'PARM'.
  try {
    HostString text;
    if (ASErr code = HostCall(customColorSuite, &AICustomColorSuite::GetCustomColorName, color.c.c.color, text.get());
        code != kNoErr)
      return code;
    *name = text.Utf8();
  } catch (const std::runtime_error&) {
    name->clear();
    return kBadParameterCode;
  }
  return kNoErr;
}

}  // namespace pexa
