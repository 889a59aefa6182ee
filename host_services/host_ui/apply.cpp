// Making a configuration current: the control bar hidden when it has no controls, the tools'
// texts set again, the command menu rebuilt or only refreshed, the bar's controls rebuilt when
// they changed.
#include "core/errors.h"
#include "core/json/json_writer.h"
#include "core/suites/suite_handles.h"
#include "core/versioned_calls/tool_calls.h"
#include "host_services/control_bar/control_bar.h"
#include "host_services/control_bar/controls.h"
#include "host_services/host_ui/config.h"
#include "host_services/host_ui/native_menus.h"
#include "host_services/host_ui/state.h"
#include "host_services/pending_services.h"
#include "host_services/services.h"

namespace pexa {
namespace {
std::string ControlsText(const HostUiConfig& config) {
  const auto it = config.source.members.find("controls");
  return SerializeJson(it != config.source.members.end() ? it->second : JsonValue{}, 12);
}

void SetToolTexts() {
  ToolSuiteHandle tools(NativeHostBasicSuite());
  const NativeMenuHandles& menus = NativeUi().menus;
  for (bool lasso : {false, true}) {
    AIToolHandle tool = menus.toolHandles[lasso ? 1 : 0];
    ThrowIfSdkError(SetToolTitle(tools, tool, SelectionToolTitle(lasso).c_str()), "Set tool title");
    ThrowIfSdkError(SetToolTooltip(tools, tool, SelectionToolTooltip(lasso).c_str()), "Set tool tooltip");
  }
}
}  // namespace

void ApplyHostUiConfig(const HostUiConfig& candidate) {
  HostUiConfig& current = CurrentHostUiConfig();
  const bool menusUnchanged = HostUiMenusUnchanged(current, candidate);
  const bool controlsChanged = ControlsText(current) != ControlsText(candidate);
  current = candidate;
  if (current.controls.empty()) ShowControlBar(false);
  if (NativeUi().tools.available) SetToolTexts();
  if (menusUnchanged)
    UpdateNativeCommandState();
  else
    BuildNativeCommandMenu();
  if (controlsChanged) BuildControlBarControls();
}

}  // namespace pexa
