// The one ink an Underbase Workflow or Bleed Outline writes with: process cyan or black, or a
// spot colour of the document found or created by name, with a default definition per craft so
// that each plate shows in a colour of its own.
//
// Throws "同名颜色不是专色，请使用其它专色名称", "工艺专色创建失败",
// "工艺专色定义未正确写入，已取消生成" and the host's stage texts.
#pragma once
#include "artwork/craft/craft_suites.h"
#include "prepress/params/underbase_params.h"
#include "sdk/ai_art_types.h"

namespace pexa {

// `createdSpot` is written as soon as the host hands a new colour back, before any later check,
// so that the caller can delete it; it is left alone otherwise.
AIColor ResolveCraftInk(const CraftSuites& suites, const UnderbaseParams& params, AICustomColorHandle& createdSpot);

}  // namespace pexa
