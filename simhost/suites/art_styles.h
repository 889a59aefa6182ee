// The style handles of the simulated host: one per distinct appearance for the host's run, shared
// by the Art Style suite and the Art Style Parser suite, which makes styles from parsers.
#pragma once
#include <cstdint>

#include "sdk/ai_art_types.h"
#include "simhost/document/appearance.h"
#include "simhost/document/path_style.h"

namespace simhost {

class Art;
class Document;
class Host;

// What a style stands for.
struct StyleParts {
  bool painted = false;  // paths and compound paths: `paint` is their path style
  PathStyle paint;
  double opacity = 1;
  int32_t blendMode = 0;
  bool mask = false;
  Appearance effects;
};

StyleParts PartsOf(const Document& doc, const Art& art);
// The one handle of these parts.
AIArtStyleHandle InternStyle(const StyleParts& parts);
// The parts of a handle this host made; null for any other value.
const StyleParts* PartsOfStyle(AIArtStyleHandle style);

// Fault hooks of the Art Style suite.
struct ArtStyleFaults {
  // SetArtStyle answers 0 and leaves the art as it was.
  bool applyKeepsStyle = false;
};

}  // namespace simhost
