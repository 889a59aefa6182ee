#include "core/versioned_calls/tool_calls.h"

#include <cstring>
#include <string>

#include "core/suites/host_call.h"
#include "core/versioned_calls/temporary_text.h"

namespace pexa {
namespace {

// The Tool suite's header gives positions, not a table: every call goes by position.

bool NamePositionsMoved(int32_t version) { return version >= 17 && version <= 19; }

// Version 19 takes a host string by value, the others a pointer to platform text.
ASErr SetToolText(const ToolSuiteHandle& tools, size_t position, AIToolHandle tool, const char* text) {
  const std::string_view utf8 = text != nullptr ? text : "";
  if (tools.Version() == 19) {
    TemporaryHostString string;
    const ASErr code = string.Make(utf8);
    if (code != kNoErr) return code;
    return HostCallAt<AIToolSetTextV19Fn>(tools.Table(), position, tool, string.get());
  }
  std::string platform;
  const ASErr code = MakePlatformText(utf8, &platform);
  if (code != kNoErr) return code;
  return HostCallAt<AIToolSetTextFn>(tools.Table(), position, tool, platform.c_str());
}

}  // namespace

namespace {
// The members both record layouts share; the texts are host strings or platform text.
template <class Record, class Text>
void FillCommonToolRecord(Record* record, Text title, Text tooltip, const ToolRecordFields& fields) {
  std::memset(record, 0, sizeof *record);
  record->title = title;
  record->tooltip = tooltip;
  record->iconId = fields.iconId;
  record->darkIconId = fields.darkIconId;
  record->sameGroupAs = fields.sameGroupTool;
  record->sameToolsetAs = fields.sameToolsetTool;
}
}  // namespace

void FillToolRecordV19(AIAddToolDataV19* record, AIUnicodeStringHandle title, AIUnicodeStringHandle tooltip,
                       const ToolRecordFields& fields) {
  FillCommonToolRecord(record, title, tooltip, fields);
  record->trailing = kAIAddToolDataTrailing;
}

void FillToolRecordV16(AIAddToolDataV16* record, int32_t version, const char* title, const char* tooltip,
                       const ToolRecordFields& fields) {
  FillCommonToolRecord(record, title, tooltip, fields);
  if (version == 18) record->trailing = kAIAddToolDataTrailing;
}

ASErr ToolSuiteHandle::AddTool(SPPluginRef self, const char* name, const char* title, const char* tooltip,
                               int32_t iconId, int32_t darkIconId, int16_t sameGroupTool, int16_t sameToolsetTool,
                               int32_t options, AIToolHandle* tool) const {
  const ToolRecordFields fields{iconId, darkIconId, sameGroupTool, sameToolsetTool};
  const std::string_view titleText = title != nullptr ? title : "";
  const std::string_view tooltipText = tooltip != nullptr ? tooltip : "";
  // The temporary strings go when this returns, whatever the host answered.
  if (Version() == 19) {
    TemporaryHostString hostTitle;
    TemporaryHostString hostTooltip;
    ASErr code = hostTitle.Make(titleText);
    if (code == kNoErr) code = hostTooltip.Make(tooltipText);
    if (code != kNoErr) return code;
    AIAddToolDataV19 record;
    FillToolRecordV19(&record, hostTitle.get(), hostTooltip.get(), fields);
    return HostCallAt<AIToolAddToolFn>(Table(), kAIToolAddPosition, self, name, &record, options, tool);
  }
  std::string platformTitle;
  std::string platformTooltip;
  ASErr code = MakePlatformText(titleText, &platformTitle);
  if (code == kNoErr) code = MakePlatformText(tooltipText, &platformTooltip);
  if (code != kNoErr) return code;
  AIAddToolDataV16 record;
  FillToolRecordV16(&record, Version(), platformTitle.c_str(), platformTooltip.c_str(), fields);
  return HostCallAt<AIToolAddToolFn>(Table(), kAIToolAddPosition, self, name, &record, options, tool);
}

ASErr SetToolTitle(const ToolSuiteHandle& tools, AIToolHandle tool, const char* title) {
  return SetToolText(tools, kAIToolSetTitlePosition, tool, title);
}

ASErr SetToolTooltip(const ToolSuiteHandle& tools, AIToolHandle tool, const char* tooltip) {
  return SetToolText(tools, kAIToolSetTooltipPosition, tool, tooltip);
}

ASErr GetSelectedTool(const ToolSuiteHandle& tools, AIToolHandle* tool) {
  return HostCallAt<AIToolGetSelectedFn>(tools.Table(), kAIToolGetSelectedPosition, tool);
}

ASErr SetSelectedTool(const ToolSuiteHandle& tools, AIToolHandle tool) {
  return HostCallAt<AIToolSetSelectedFn>(tools.Table(), kAIToolSetSelectedPosition, tool);
}

ASErr GetToolNumber(const ToolSuiteHandle& tools, AIToolHandle tool, AIToolType* number) {
  return HostCallAt<AIToolGetNumberFn>(tools.Table(), kAIToolGetNumberPosition, tool, number);
}

ASErr GetSelectedToolName(const ToolSuiteHandle& tools, const char** name) {
  const size_t position =
      NamePositionsMoved(tools.Version()) ? kAIToolGetSelectedNamePosition : kAIToolGetSelectedNamePositionV16;
  return HostCallAt<AIToolGetSelectedNameFn>(tools.Table(), position, name);
}

ASErr SetSelectedToolByName(const ToolSuiteHandle& tools, const char* name) {
  const size_t position =
      NamePositionsMoved(tools.Version()) ? kAIToolSetSelectedByNamePosition : kAIToolSetSelectedByNamePositionV16;
  return HostCallAt<AIToolSetSelectedByNameFn>(tools.Table(), position, name);
}

}  // namespace pexa
