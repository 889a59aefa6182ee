// The native services' record of the run, its slot and every name through which the code
// reaches it.
#include <map>
#include <string>

#include "core/run_slot.h"
#include "host_services/control_bar/state.h"
#include "host_services/document/object_references.h"
#include "host_services/document/selection_state.h"
#include "host_services/events/host_events.h"
#include "host_services/events/journal.h"
#include "host_services/events/panel_event_library.h"
#include "host_services/host_ui/state.h"
#include "host_services/native_host_state.h"
#include "host_services/screen.h"
#include "host_services/services.h"
#include "host_services/shortcuts/script_shortcuts.h"
#include "host_services/tool_hooks.h"

namespace pexa {
namespace {

struct HostServicesRunRecord {
  NativeHostState nativeHost;
  EventJournal journal;
  std::map<std::string, ClientLease> clients;
  NativeUiState nativeUi;
  std::map<std::string, ReferencedObject> objectReferences;
  SelectionWatcherTable selectionWatchers;
  ScriptShortcutState scriptShortcuts;
  ShortcutDispatcherState shortcutDispatcher;
  ControlBarState controlBar;
  HWND controlBarWindow = nullptr;
  PanelEventLibrary panelEventLibrary;
  bool panelEventLibraryLoaded = false;
  ToolHooks toolHooks;
};

RunSlot<HostServicesRunRecord> slot;

}  // namespace

NativeHostState& NativeHost() { return slot.Get().nativeHost; }
EventJournal& NativeEventJournal() { return slot.Get().journal; }
std::map<std::string, ClientLease>& NativeClients() { return slot.Get().clients; }
NativeUiState& NativeUi() { return slot.Get().nativeUi; }
std::map<std::string, ReferencedObject>& ObjectReferences() { return slot.Get().objectReferences; }
SelectionWatcherTable& SelectionWatchers() { return slot.Get().selectionWatchers; }
ScriptShortcutState& ScriptShortcuts() { return slot.Get().scriptShortcuts; }
ShortcutDispatcherState& ShortcutDispatcher() { return slot.Get().shortcutDispatcher; }
ControlBarState& ControlBar() { return slot.Get().controlBar; }
void SetControlBarWindowHandle(HWND window) { slot.Get().controlBarWindow = window; }
HWND ControlBarWindowHandle() { return slot.Get().controlBarWindow; }
PanelEventLibrary& NativePanelEventLibrary() { return slot.Get().panelEventLibrary; }
bool& PanelEventLibraryLoaded() { return slot.Get().panelEventLibraryLoaded; }
ToolHooks& CurrentToolHooks() { return slot.Get().toolHooks; }

HostServicesRunPart::HostServicesRunPart() { slot.Renew(); }
HostServicesRunPart::~HostServicesRunPart() { slot.Renew(); }

}  // namespace pexa
