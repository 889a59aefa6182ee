// What start-up and the command menu registered with the host: the two selection tools, the
// plug-in's menu entry with its submenu and control-bar item, and the items of the current
// configuration's menu commands. The native UI record holds them; native_menus.h makes them.
#pragma once
#include <string>
#include <vector>

#include "sdk/ai_messages.h"
#include "sdk/suites/ai_menu.h"

namespace pexa {

// One command item: the command it runs is looked up by this id in the current configuration,
// so an item left from an older configuration never runs another command.
struct CommandMenuItem {
  AIMenuItemHandle item = nullptr;
  std::string commandId;
};

struct NativeMenuHandles {
  AIToolHandle toolHandles[2] = {nullptr, nullptr};  // marquee, lasso
  AIMenuItemHandle nativeMenuItem = nullptr;
  AIMenuGroup nativeSubmenuGroup = nullptr;
  AIMenuItemHandle controlBarMenuItem = nullptr;
  std::vector<CommandMenuItem> commandMenuItems;
};

}  // namespace pexa
