/*
 * Registers the selection tools and menus with the host at start-up, keeps the menu items in step
 * with the current configuration, and answers the host's menu messages. Start-up runs in stages
 * that record their outcome in the native UI record, and the later functions do nothing while the
 * menus are marked unavailable. A chosen command item is matched by handle, mapped to its command
 * id and passed to QueueNativeCommand, so the command itself does not run inside the menu message.
 * Item states are recomputed from the configuration, the owner's lease, the document and the bar's
 * visibility.
 */
#include "host_services/host_ui/native_menus.h"

#include <exception>
#include <iterator>
#include <string>

#include "core/errors.h"
#include "core/locale/locale_record.h"
#include "core/log.h"
#include "core/suites/host_call.h"
#include "core/suites/scoped_suite.h"
#include "core/suites/suite_handles.h"
#include "core/ui_language.h"
#include "core/versioned_calls/temporary_text.h"
#include "core/versioned_calls/tool_calls.h"
#include "host_services/control_bar/control_bar.h"
#include "host_services/events/host_events.h"
#include "host_services/host_ui/config.h"
#include "host_services/host_ui/command_queue.h"
#include "host_services/host_ui/state.h"
#include "host_services/pending_services.h"
#include "host_services/services.h"
#include "sdk/suites/ai_control_bar.h"

namespace pexa {
namespace {

constexpr char kNativeMenuText[] = "佩克原生工具";
constexpr char kControlBarMenuText[] = "显示佩克控制条";

// "AI Menu Suite" 11 held for one piece of work.
class MenuSuite {
 public:
  explicit MenuSuite(const SPBasicSuite* basic) : scope_(basic, kAIMenuSuite, kAIMenuSuiteVersion) {}
  const AIMenuSuite* Table() const { return scope_.As<AIMenuSuite>(); }

 private:
  ScopedSuite scope_;
};

AIMenuItemHandle AddItem(const MenuSuite& menus, const std::string& name, const char* group, const std::string& text,
                         int32_t options, const char* stage) {
  // `data` below only borrows this text's pointer, so hostText has to live until AddMenuItem has
  // returned.
  TemporaryHostString hostText;
  ThrowIfSdkError(hostText.Make(text), stage);
  const AIPlatformAddMenuItemDataUS data{group, hostText.get()};
  AIMenuItemHandle item = nullptr;
  ThrowIfSdkError(
      HostCall(menus.Table(), &AIMenuSuite::AddMenuItem, NativeHostPluginRef(), name.c_str(), &data, options, &item),
      stage);
  return item;
}

void SetItemState(const MenuSuite& menus, AIMenuItemHandle item, bool enabled, bool checked, const char* enableStage,
                  const char* checkStage) {
  // Enabling and disabling are separate host functions with the same signature, so the flag picks
  // the member pointer.
  ThrowIfSdkError(HostCall(menus.Table(), enabled ? &AIMenuSuite::EnableItem : &AIMenuSuite::DisableItem, item),
                  enableStage);
  ThrowIfSdkError(HostCall(menus.Table(), &AIMenuSuite::CheckItem, item, static_cast<ASBoolean>(checked)), checkStage);
}

// The marquee opens a new tool group, and the lasso then joins it through the group number read
// back from the host. The order of the two registrations is therefore fixed.
void RegisterTools(NativeUiState& ui) {
  LoadUiLocale();
  ToolSuiteHandle tools(NativeHostBasicSuite());
  NativeMenuHandles& menus = ui.menus;
  ThrowIfSdkError(tools.AddTool(NativeHostPluginRef(), kMarqueeToolName, SelectionToolTitle(false).c_str(),
                                SelectionToolTooltip(false).c_str(), 19050, 19051, kAIToolNewGroup, kAIToolNewGroup,
                                1, &menus.toolHandles[0]),
                  "Register direct marquee tool");
  AIToolType number = 0;
  ThrowIfSdkError(GetToolNumber(tools, menus.toolHandles[0], &number), "Read canvas tool group");
  RequireOrThrow(number >= 0, "Invalid selection tool group number");
  ThrowIfSdkError(tools.AddTool(NativeHostPluginRef(), kLassoToolName, SelectionToolTitle(true).c_str(),
                                SelectionToolTooltip(true).c_str(), 19054, 19055, number, number, 1,
                                &menus.toolHandles[1]),
                  "Register super lasso tool");
  // Set only after both tools exist. ApplyHostUiConfig relies on it before it uses the two tool
  // handles.
  ui.tools.available = true;
  WriteLogLine(("selection tools: Tool Suite v" + std::to_string(tools.Version()) + ", independent group " +
                std::to_string(number) + ", marquee + lasso")
                   .c_str());
}

// Each step needs the one before: the entry must exist before a submenu can hang on it, and the
// submenu's group before the control-bar item can be placed in it.
void RegisterMenus(NativeUiState& ui) {
  MenuSuite menus(NativeHostBasicSuite());
  NativeMenuHandles& handles = ui.menus;
  handles.nativeMenuItem = AddItem(menus, kNativeMenuName, kToolPalettesMenuGroup, kNativeMenuText, 0,
                                   "Register native menu");
  ThrowIfSdkError(HostCall(menus.Table(), &AIMenuSuite::AddMenuGroupAsSubMenu, kNativeSubmenuGroup, 0,
                           handles.nativeMenuItem, &handles.nativeSubmenuGroup),
                  "Register native submenu");
  handles.controlBarMenuItem = AddItem(menus, kControlBarMenuName, kNativeSubmenuGroup, kControlBarMenuText,
                                       kMenuItemWantsUpdateOption, "Register control bar menu");
  ui.menusStatus.available = true;
}

void ProbeControlBar(NativeUiState& ui) {
  // Acquiring the suite is the whole test; the scope releases it again on return.
  ScopedSuite bar(NativeHostBasicSuite(), kAIControlBarSuite, kAIControlBarSuiteVersion);
  ui.controlBar.available = true;
}

// One start-up stage: a failure becomes the feature's reason and a log line.
template <class Stage>
void RunStage(Stage stage, NativeFeatureStatus* status) {
  // Stops the exception here, so a failed stage does not keep the next ones from running. A null
  // status means that the failure is only logged.
  try {
    stage();
  } catch (const std::exception& e) {
    if (status != nullptr) {
      status->available = false;
      status->reason = e.what();
    }
    WriteLogLine(e.what());
  }
}

// Runs one menu message's work; a failure becomes a "menu" error event.
template <class Work>
void ReportingMenuFailures(Work work) {
  // Work started by a menu message has no caller waiting for a reply, so the failure is published
  // as an event instead of being thrown on.
  try {
    work();
  } catch (const std::exception& e) {
    ReportNativeHostError("menu", e.what());
  }
}

}  // namespace

std::string SelectionToolTitle(bool lasso) {
  return lasso ? PickUiText("佩克超级套索", "Pexa Dezez Oriro") : PickUiText("佩克超级框选", "Pexa Vedaz Ezodeva");
}

std::string SelectionToolTooltip(bool lasso) {
  return lasso ? PickUiText("佩克超级套索 · 双击设置", "Pexa Dezez Oriro · Double-click for settings")
               : PickUiText("佩克超级框选 · 双击设置", "Pexa Vedaz Ezodeva · Double-click for settings");
}

void RegisterSelectionToolsAndMenus() {
  NativeUiState& ui = NativeUi();
  // Clears results and reasons of an earlier run, so a stage that fails now cannot leave an old
  // "available" standing.
  ui.tools = ui.menusStatus = ui.controlBar = NativeFeatureStatus{};
  RunStage([&ui] { RegisterTools(ui); }, &ui.tools);
  RunStage([&ui] { RegisterMenus(ui); }, &ui.menusStatus);
  RunStage([&ui] { ProbeControlBar(ui); }, &ui.controlBar);
  // Comes last because it reads the menu and control-bar statuses set by the stages above.
  RunStage([] { UpdateNativeCommandState(); }, nullptr);
}

AIToolHandle SelectionToolHandle(size_t index) {
  const auto& handles = NativeUi().menus.toolHandles;
  // Index 0 is the marquee and 1 the lasso; any other index gives null.
  return index < std::size(handles) ? handles[index] : nullptr;
}

const NativeFeatureStatus& SelectionToolsStatus() { return NativeUi().tools; }
const NativeFeatureStatus& NativeMenusStatus() { return NativeUi().menusStatus; }
const NativeFeatureStatus& ControlBarStatus() { return NativeUi().controlBar; }

// Sets the enabled state and check mark of the command items and then of the control-bar item.
// Call it after a change to anything these depend on: configuration, owner, pending controls or
// bar visibility.
void UpdateNativeCommandState() {
  const NativeUiState& ui = NativeUi();
  if (!ui.menusStatus.available) return;
  MenuSuite menus(NativeHostBasicSuite());
  for (const CommandMenuItem& entry : ui.menus.commandMenuItems) {
    // Null when the current configuration no longer lists the id; the leftover item is then
    // disabled and unchecked.
    const JsonValue* command = FindCurrentMenuCommand(entry.commandId);
    const bool enabled = command != nullptr && IsCommandAvailable(*command);
    const bool checked = command != nullptr && OptionalBool(*command, "checked", false);
    SetItemState(menus, entry.item, enabled, checked, "Update native command availability",
                 "Update native command check mark");
  }
  if (ui.menus.controlBarMenuItem == nullptr) return;
  const bool visible = IsControlBarVisible();
  // A visible bar keeps its item enabled even without a live owner or controls, so the user can
  // still hide it. Showing it needs the suite, a live owner and at least one control.
  const bool enabled = visible || (ui.controlBar.available && IsClientLeaseAlive(ui.owner) &&
                                   !CurrentHostUiConfig().controls.empty());
  SetItemState(menus, ui.menus.controlBarMenuItem, enabled, visible, "Update control bar menu availability",
               "Update control bar menu");
}

void BuildNativeCommandMenu() {
  if (!NativeUi().menusStatus.available) return;
  // Old items go first; if a removal throws, no new ones are added.
  RemoveNativeCommandMenu();
  {
    MenuSuite menus(NativeHostBasicSuite());
    for (const std::string& id : CurrentHostUiConfig().menus) {
      const JsonValue* command = FindCurrentCommand(id);
      const std::string title = command != nullptr ? AsJsonString(RequireMember(*command, "title")) : id;
      // The id is appended to the prefix, so "export" is registered as "Pexa.Native.export".
      const AIMenuItemHandle item =
          AddItem(menus, kCommandMenuPrefix + id, kNativeSubmenuGroup, title, kMenuItemWantsUpdateOption,
                  "Create native command menu");
      // Recorded right after creation, so if a later item fails, those already made can still be
      // found and removed.
      NativeUi().menus.commandMenuItems.push_back(CommandMenuItem{item, id});
    }
  }
  UpdateNativeCommandState();
}

void RemoveNativeCommandMenu() {
  auto& items = NativeUi().menus.commandMenuItems;
  if (items.empty()) return;
  MenuSuite menus(NativeHostBasicSuite());
  while (!items.empty()) {
    // An entry leaves the list only after the host has removed its item. If this throws, the rest
    // stay listed and a later call can continue from there.
    ThrowIfSdkError(HostCall(menus.Table(), &AIMenuSuite::RemoveMenuItem, items.back().item),
                    "Remove native command menu");
    items.pop_back();
  }
}

// Returns true when the message belongs to one of this plug-in's items, and false otherwise. "Go"
// runs the item; any other selector is treated as a request to refresh states.
bool HandleNativeMenu(const char* selector, AIMenuMessage* message) {
  const NativeUiState& ui = NativeUi();
  if (message == nullptr || !ui.menusStatus.available) return false;
  const std::string name = selector != nullptr ? selector : "";
  const AIMenuItemHandle item = message->menuItem;
  if (item == ui.menus.controlBarMenuItem) {
    if (name == kSelectorAIGoMenuItem) ReportingMenuFailures([] { ShowControlBar(!IsControlBarVisible()); });
    // Runs for both kinds of message; after a toggle it makes the check mark follow the bar.
    UpdateNativeCommandState();
    return true;
  }
  for (const CommandMenuItem& entry : ui.menus.commandMenuItems) {
    if (entry.item != item) continue;
    const std::string commandId = entry.commandId;  // the list may change under the work
    ReportingMenuFailures([&] {
      if (name == kSelectorAIGoMenuItem) {
        // An item the current configuration no longer lists runs nothing.
        RequireOrThrow(FindCurrentMenuCommand(commandId) != nullptr, "Unknown native UI command");
        QueueNativeCommand(commandId, "menu", nullptr);
      } else {
        UpdateNativeCommandState();
      }
    });
    return true;
  }
  // The parent entry only holds the submenu, so its messages are claimed without further work.
  return item == ui.menus.nativeMenuItem;
}

}  // namespace pexa
