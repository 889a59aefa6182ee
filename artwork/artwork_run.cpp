// Artwork's record of the run, its slot and the names through which the code reaches it.
#include "artwork/artwork_run.h"

#include "artwork/art/documents.h"
#include "core/run_slot.h"

namespace pexa {
namespace {

struct ArtworkRunRecord {
  const SPBasicSuite* selectionBasic = nullptr;
};

RunSlot<ArtworkRunRecord> slot;

}  // namespace

void StoreSelectionBasicSuite(const SPBasicSuite* basic) { slot.Get().selectionBasic = basic; }
const SPBasicSuite* StoredSelectionBasicSuite() { return slot.Get().selectionBasic; }

ArtworkRunPart::ArtworkRunPart() { slot.Renew(); }
ArtworkRunPart::~ArtworkRunPart() { slot.Renew(); }

}  // namespace pexa
