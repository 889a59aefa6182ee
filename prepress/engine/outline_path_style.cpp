#include "prepress/engine/outline_path_style.h"

#include <string>

#include "artwork/craft/craft_suites.h"

namespace pexa {

AIPathStyle ReadOutlinePathStyle(CraftSuites& suites, AIArtHandle art) {
  std::string scratch;
  return suites.FingerprintPathStyle(art, nullptr, scratch);
}

}  // namespace pexa
