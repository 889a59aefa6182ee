// The host's preference store: Unicode-string and real values by section and key, as "AI
// Preference Suite" reads and writes them.
#pragma once
#include <map>
#include <string>
#include <utility>

namespace simhost {

struct Preferences {
  std::map<std::pair<std::string, std::string>, std::u16string> strings;
  // The host's constrain angle as its sine and cosine: 0 degrees.
  std::map<std::pair<std::string, std::string>, double> reals{{{"constrain", "sin"}, 0.0}, {{"constrain", "cos"}, 1.0}};
};

}  // namespace simhost
