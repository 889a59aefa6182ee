#include "prepress/engine/outline_path_style.h"

#include "artwork/art/path_style.h"
#include "artwork/craft/craft_suites.h"
#include "core/errors.h"
#include "core/versioned_calls/suite_function.h"

namespace pexa {

AIPathStyle ReadOutlinePathStyle(const CraftSuites& suites, AIArtHandle art) {
  AIPathStyle style{};
  ResetPathStyle(style);
  ASBoolean fillRead = 0;
  ASBoolean strokeRead = 0;
  ThrowIfSdkError(SuiteFunction<AIPathStyleGetPathStyleFn>(suites.PathStyle(), 23)(art, &style, &fillRead, &strokeRead),
                  "读取路径样式");
  return style;
}

}  // namespace pexa
