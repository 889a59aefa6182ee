// Tool suite calls whose position or text form depends on the version the handle obtained.
// Texts are UTF-8; every call answers the host's code and throws nothing.
#pragma once
#include <cstdint>

#include "core/suites/suite_handles.h"
#include "sdk/suites/ai_tool.h"

namespace pexa {

struct ToolRecordFields {
  int32_t iconId = 0;
  int32_t darkIconId = 0;
  int16_t sameGroupTool = kAIToolNewGroup;
  int16_t sameToolsetTool = kAIToolNewGroup;
};

// The registration records, every other byte zero.
void FillToolRecordV19(AIAddToolDataV19* record, AIUnicodeStringHandle title, AIUnicodeStringHandle tooltip,
                       const ToolRecordFields& fields);
void FillToolRecordV16(AIAddToolDataV16* record, int32_t version, const char* title, const char* tooltip,
                       const ToolRecordFields& fields);

ASErr SetToolTitle(const ToolSuiteHandle& tools, AIToolHandle tool, const char* title);
ASErr SetToolTooltip(const ToolSuiteHandle& tools, AIToolHandle tool, const char* tooltip);
ASErr GetSelectedTool(const ToolSuiteHandle& tools, AIToolHandle* tool);
ASErr SetSelectedTool(const ToolSuiteHandle& tools, AIToolHandle tool);
ASErr GetToolNumber(const ToolSuiteHandle& tools, AIToolHandle tool, AIToolType* number);
ASErr GetSelectedToolName(const ToolSuiteHandle& tools, const char** name);
ASErr SetSelectedToolByName(const ToolSuiteHandle& tools, const char* name);

}  // namespace pexa
