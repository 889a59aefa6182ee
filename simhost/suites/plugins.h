// "SP Plug-ins Suite": records the name the plug-in gives itself.
#pragma once
#include <string>

namespace simhost {

struct PluginRecord {
  std::string name;
  int nameSetCount = 0;
};

}  // namespace simhost
