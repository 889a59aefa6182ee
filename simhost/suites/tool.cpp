// "AI Tool Suite" 16 to 19: adding tools with the record form of each version, titles and
// tooltips (host strings on 19, platform text before), the selected tool by handle and name.
#include <cstddef>
#include <cstring>

#include "platform/utf8.h"
#include "simhost/host.h"
#include "simhost/suites/suite_calls.h"
#include "simhost/suites/tools.h"
#include "simhost/ui/tool_events.h"
#include "simhost/suites/unicode_strings.h"
#include "simhost/suites/unimplemented.h"

namespace simhost {

Tools::Tools() {
  auto select = std::make_unique<AIToolOpaque>();
  select->name = kHostSelectToolName;
  select->title = "Selection Tool";
  selected_ = Add(std::move(select));
}

AIToolHandle Tools::Find(const std::string& name) const {
  for (const auto& tool : tools_)
    if (tool->name == name) return tool.get();
  return nullptr;
}

AIToolHandle Tools::FindNumber(AIToolType number) const {
  return number >= 0 && static_cast<size_t>(number) < tools_.size() ? tools_[static_cast<size_t>(number)].get()
                                                                    : nullptr;
}

// Compares the handle itself, so that a stale or foreign handle is never read through.
bool Tools::Known(AIToolHandle tool) const {
  if (tool == nullptr) return false;
  for (const auto& known : tools_)
    if (known.get() == tool) return true;
  return false;
}

AIToolHandle Tools::Add(std::unique_ptr<AIToolOpaque> tool) {
  tool->number = NextNumber();
  tools_.push_back(std::move(tool));
  return tools_.back().get();
}

namespace {

constexpr char kName[] = kAIToolSuite;
constexpr size_t kTableSize = 64;  // beyond every position the plug-in names

Tools& TheTools() { return Host::Current().Service<Tools>(); }
UnicodeStrings& Strings() { return Host::Current().Service<UnicodeStrings>(); }

// Platform text in the machine's encoding (simhost/suites/unicode_strings.h), kept as UTF-8.
std::string FromPlatform(const char* text) { return pexa_utf8::Utf16ToUtf8(Strings().FromPlatform(text)); }

// A tool number to join, or kAIToolNewGroup; false for a number no tool has.
bool Grouping(AIToolType with, AIToolType own, AIToolType AIToolOpaque::*field, AIToolType* out) {
  if (with == kAIToolNewGroup) {
    *out = own;
    return true;
  }
  AIToolHandle other = TheTools().FindNumber(with);
  if (other == nullptr) return false;
  *out = other->*field;
  return true;
}

template <int32_t V>
ASErr AddTool(SPPluginRef self, const char* name, const void* data, int32_t options, AIToolHandle* out) {
  CurrentSuiteCalls().Record(kName, V, kAIToolAddPosition, ArgumentWords(self, name, data, options, out));
  if (name == nullptr || data == nullptr || out == nullptr || TheTools().Find(name) != nullptr)
    return kBadParameterCode;
  auto tool = std::make_unique<AIToolOpaque>();
  tool->name = name;
  tool->options = options;
  tool->plugin = self;
  tool->suiteVersion = V;
  AIToolType group = kAIToolNewGroup;
  AIToolType toolset = kAIToolNewGroup;
  if constexpr (V == 19) {
    constexpr size_t kSize = offsetof(AIAddToolDataV19, trailing) + 1;
    AIAddToolDataV19 record{};
    std::memcpy(&record, data, kSize);
    if (!Strings().Valid(record.title) || !Strings().Valid(record.tooltip)) return kBadParameterCode;
    tool->title = Strings().Text(record.title);
    tool->tooltip = Strings().Text(record.tooltip);
    tool->iconId = record.iconId;
    tool->darkIconId = record.darkIconId;
    group = record.sameGroupAs;
    toolset = record.sameToolsetAs;
    tool->record.resize(kSize);
  } else {
    // Versions 16 and 17 end before the trailing byte that 18 reads.
    const size_t size = V == 18 ? offsetof(AIAddToolDataV16, trailing) + 1 : offsetof(AIAddToolDataV16, trailing);
    AIAddToolDataV16 record{};
    std::memcpy(&record, data, size);
    if (record.title == nullptr || record.tooltip == nullptr) return kBadParameterCode;
    tool->title = FromPlatform(record.title);
    tool->tooltip = FromPlatform(record.tooltip);
    tool->iconId = record.iconId;
    tool->darkIconId = record.darkIconId;
    group = record.sameGroupAs;
    toolset = record.sameToolsetAs;
    tool->record.resize(size);
  }
  std::memcpy(tool->record.data(), data, tool->record.size());
  const AIToolType own = TheTools().NextNumber();
  if (!Grouping(group, own, &AIToolOpaque::group, &tool->group) ||
      !Grouping(toolset, own, &AIToolOpaque::toolset, &tool->toolset))
    return kBadParameterCode;
  *out = TheTools().Add(std::move(tool));
  return kNoErr;
}

template <int32_t V>
ASErr GetSelectedTool(AIToolHandle* tool) {
  CurrentSuiteCalls().Record(kName, V, kAIToolGetSelectedPosition, ArgumentWords(tool));
  if (tool == nullptr) return kBadParameterCode;
  *tool = TheTools().selected();
  return kNoErr;
}

template <int32_t V>
ASErr SetSelectedTool(AIToolHandle tool) {
  CurrentSuiteCalls().Record(kName, V, kAIToolSetSelectedPosition, ArgumentWords(tool));
  if (!TheTools().Known(tool)) return kBadParameterCode;
  (void)PickTool(Host::Current(), tool);  // the tools' answers to the pick are not the call's
  return kNoErr;
}

template <int32_t V>
ASErr GetToolNumber(AIToolHandle tool, AIToolType* number) {
  CurrentSuiteCalls().Record(kName, V, kAIToolGetNumberPosition, ArgumentWords(tool, number));
  if (!TheTools().Known(tool) || number == nullptr) return kBadParameterCode;
  *number = tool->number;
  return kNoErr;
}

template <int32_t V, size_t Position, std::string AIToolOpaque::*Field>
ASErr SetText(AIToolHandle tool, AIUnicodeStringHandle text) {
  CurrentSuiteCalls().Record(kName, V, Position, ArgumentWords(tool, text));
  if (!TheTools().Known(tool) || !Strings().Valid(text)) return kBadParameterCode;
  tool->*Field = Strings().Text(text);
  return kNoErr;
}

template <int32_t V, size_t Position, std::string AIToolOpaque::*Field>
ASErr SetPlatformText(AIToolHandle tool, const char* text) {
  CurrentSuiteCalls().Record(kName, V, Position, ArgumentWords(tool, text));
  if (!TheTools().Known(tool) || text == nullptr) return kBadParameterCode;
  tool->*Field = FromPlatform(text);
  return kNoErr;
}

template <int32_t V, size_t Position>
ASErr GetSelectedToolName(const char** name) {
  CurrentSuiteCalls().Record(kName, V, Position, ArgumentWords(name));
  if (name == nullptr || TheTools().selected() == nullptr) return kBadParameterCode;
  *name = TheTools().selected()->name.c_str();
  return kNoErr;
}

template <int32_t V, size_t Position>
ASErr SetSelectedToolByName(const char* name) {
  CurrentSuiteCalls().Record(kName, V, Position, ArgumentWords(name));
  // The fault hook of SetFunctionFailure(At): a pick by name the host refuses.
  if (ASErr code = Host::Current().Suites().FunctionFailure(kName, V, Position)) return code;
  AIToolHandle tool = name != nullptr ? TheTools().Find(name) : nullptr;
  if (tool == nullptr) return kBadParameterCode;
  (void)PickTool(Host::Current(), tool);  // the tools' answers to the pick are not the call's
  return kNoErr;
}

template <int32_t V>
std::vector<SPSuiteFn> ToolTable() {
  constexpr bool kMoved = V >= 17;
  constexpr size_t kGetName = kMoved ? kAIToolGetSelectedNamePosition : kAIToolGetSelectedNamePositionV16;
  constexpr size_t kSetName = kMoved ? kAIToolSetSelectedByNamePosition : kAIToolSetSelectedByNamePositionV16;
  std::vector<SPSuiteFn> table(kTableSize, Unimplemented());
  table[kAIToolAddPosition] = SlotOf(&AddTool<V>);
  table[kAIToolGetSelectedPosition] = SlotOf(&GetSelectedTool<V>);
  table[kAIToolSetSelectedPosition] = SlotOf(&SetSelectedTool<V>);
  table[kAIToolGetNumberPosition] = SlotOf(&GetToolNumber<V>);
  if constexpr (V == 19) {
    table[kAIToolSetTitlePosition] = SlotOf(&SetText<V, kAIToolSetTitlePosition, &AIToolOpaque::title>);
    table[kAIToolSetTooltipPosition] = SlotOf(&SetText<V, kAIToolSetTooltipPosition, &AIToolOpaque::tooltip>);
  } else {
    table[kAIToolSetTitlePosition] = SlotOf(&SetPlatformText<V, kAIToolSetTitlePosition, &AIToolOpaque::title>);
    table[kAIToolSetTooltipPosition] = SlotOf(&SetPlatformText<V, kAIToolSetTooltipPosition, &AIToolOpaque::tooltip>);
  }
  table[kGetName] = SlotOf(&GetSelectedToolName<V, kGetName>);
  table[kSetName] = SlotOf(&SetSelectedToolByName<V, kSetName>);
  return table;
}

}  // namespace

void InstallToolSuite(Host& host) {
  host.Suites().Offer(kAIToolSuite, 16, ToolTable<16>());
  host.Suites().Offer(kAIToolSuite, 17, ToolTable<17>());
  host.Suites().Offer(kAIToolSuite, 18, ToolTable<18>());
  host.Suites().Offer(kAIToolSuite, 19, ToolTable<19>());
}

}  // namespace simhost
