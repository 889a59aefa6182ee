// The host's preference store: Unicode-string values by section and key, as "AI Preference
// Suite" reads and writes them.
#pragma once
#include <map>
#include <string>
#include <utility>

namespace simhost {

struct Preferences {
  std::map<std::pair<std::string, std::string>, std::u16string> strings;
};

}  // namespace simhost
