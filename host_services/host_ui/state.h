// The native UI record: the panel that owns the native UI, its revision, the current
// configuration, the queued native commands, the canvas interaction that a queued command began,
// and what start-up registered for it (tools, menus, control bar).
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "core/json/json_value.h"
#include "host_services/host_ui/config.h"
#include "host_services/host_ui/menu_handles.h"
#include "host_services/pending_services.h"

namespace pexa {

struct NativeUiState {
  std::string owner;  // clientId; empty when none
  uint64_t revision = 0;
  bool controlsPending = false;
  std::deque<JsonValue> queue;  // NativeCommandRequest objects, first in first out
  std::string interactionOwner;
  std::string commandSessionId;
  HostUiConfig current;
  // What the entries of the last "More" menu run: a command id, and a value for preset entries.
  std::map<uint32_t, std::string> overflowCommands;
  std::map<uint32_t, JsonValue> overflowPresets;
  // Start-up registrations: the selection tools, the native menus, the control bar suite.
  NativeFeatureStatus tools, menusStatus, controlBar;
  NativeMenuHandles menus;
};

// The run's record.
NativeUiState& NativeUi();

// {"clientId","config","controlsPending","revision","visible"}.
JsonValue BuildHostUiState();
// The run's current configuration (the record's `current`; empty at load).
HostUiConfig& CurrentHostUiConfig();
// The command of the current configuration, or null.
const JsonValue* FindCurrentCommand(const std::string& id);
// The command when the current configuration also lists it among its menus, or null.
const JsonValue* FindCurrentMenuCommand(const std::string& id);

// Forgets the client's lease, ends the canvas interaction it owns and gives up the native UI
// when it owned it.
void DisconnectNativeClient(const std::string& clientId);

}  // namespace pexa
