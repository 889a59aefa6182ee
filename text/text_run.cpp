// The text record of the run, its slot and the names through which the code reaches it.
#include "core/run_slot.h"
#include "text/search/find_state.h"
#include "text/services.h"

namespace pexa {
namespace {

struct TextRunRecord {
  FindState findState;
};

RunSlot<TextRunRecord> slot;

}  // namespace

FindState& CurrentFindState() { return slot.Get().findState; }
void ResetFindState() { slot.Get().findState = FindState{}; }

TextRunPart::TextRunPart() { slot.Renew(); }
TextRunPart::~TextRunPart() { slot.Renew(); }

}  // namespace pexa
