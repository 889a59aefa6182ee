#include "prepress/dispatch/source_unchanged.h"

#include <exception>

#include "artwork/craft/art_snapshot_build.h"
#include "artwork/craft/workflow_targets.h"

namespace pexa {

bool SourceUnchanged(CraftSuites& suites, AIDocumentHandle document, const ArtSnapshot& snapshot,
                     const std::vector<AIArtHandle>& targets) {
  try {
    return suites.RequireCurrentDocument() == document &&
           SameSnapshotFingerprints(snapshot,
                                    BuildArtSnapshot(suites, targets, FingerprintSelectionContext(suites, targets)));
  } catch (const std::exception&) {
    // A source that cannot be read again the same way has changed.
    return false;
  }
}

}  // namespace pexa
