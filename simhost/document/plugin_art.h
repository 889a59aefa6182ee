// Plugin art: art that a plug-in's plugin group keeps up to date. It is a group whose first child
// is its edit group (what the user edits) and whose second is its result group (what it shows);
// the plug-in keeps its own bytes in the data block.
#pragma once
#include <string>

namespace simhost {

struct PluginArtData {
  std::string group;  // the plugin group's name
  std::string data;   // the data block, as the plug-in wrote it
  bool operator==(const PluginArtData&) const = default;
};

}  // namespace simhost
