#include "host_services/host_ui/state.h"

#include <algorithm>

namespace pexa {

NativeUiState& NativeUi() {
  static NativeUiState state;
  return state;
}

HostUiConfig& CurrentHostUiConfig() { return NativeUi().current; }

const JsonValue* FindCurrentCommand(const std::string& id) {
  const auto& commands = CurrentHostUiConfig().commands;
  const auto it = commands.find(id);
  return it != commands.end() ? &it->second : nullptr;
}

const JsonValue* FindCurrentMenuCommand(const std::string& id) {
  const auto& menus = CurrentHostUiConfig().menus;
  return std::find(menus.begin(), menus.end(), id) != menus.end() ? FindCurrentCommand(id) : nullptr;
}

}  // namespace pexa
