// Faults of the host's font list that a test switches on through host.Service<FontFaults>(), so
// that a plug-in's checks of what the font suite answers are seen to work. A host that never
// made the service answers from the machine's fonts.
#pragma once
#include <cstdint>
#include <optional>

#include "simhost/host.h"

namespace simhost {

struct FontFaults {
  std::optional<int32_t> count;  // the count CountFonts answers instead of the machine's
  bool nullATEFont = false;      // FontKeyToATEFont answers success and a null font
};

inline const FontFaults* CurrentFontFaults() {
  return Host::HasCurrent() ? Host::Current().FindService<FontFaults>() : nullptr;
}

}  // namespace simhost
