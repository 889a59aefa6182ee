// The check the outline and UV workflows make before they keep their result: the same document is
// still current and the source art still reads as it did when the run began.
#pragma once
#include <vector>

#include "artwork/craft/art_snapshot.h"
#include "artwork/craft/craft_suites.h"

namespace pexa {

// False as well when the source can no longer be read the same way.
bool SourceUnchanged(CraftSuites& suites, AIDocumentHandle document, const ArtSnapshot& snapshot,
                     const std::vector<AIArtHandle>& targets);

}  // namespace pexa
