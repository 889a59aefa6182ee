// Artwork's part of a run of the plug-in: the basic suite stored for the selection reader
// (core/run_slot.h says how a layer keeps a run). The record is private to
// artwork/artwork_run.cpp; the code reaches it through StoredSelectionBasicSuite() and
// StoreSelectionBasicSuite() (artwork/art/documents.h).
#pragma once

namespace pexa {

// Held by the run object of plugin/: while it lives, artwork's record is this run's own. It
// begins the record fresh and, when it ends, leaves a fresh one for messages with no run.
class ArtworkRunPart {
 public:
  ArtworkRunPart();
  ~ArtworkRunPart();
  ArtworkRunPart(const ArtworkRunPart&) = delete;
  ArtworkRunPart& operator=(const ArtworkRunPart&) = delete;
};

}  // namespace pexa
