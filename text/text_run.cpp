// The text record of the run, its slot and the names through which the code reaches it.
#include "core/run_slot.h"
#include "text/search/find_state.h"
#include "text/search/text_search_sessions.h"
#include "text/services.h"

namespace pexa {
namespace {

struct TextRunRecord {
  FindState findState;
  std::map<std::string, TextSearchSession> searchSessions;
  uint64_t clearTokens = 0;
};

RunSlot<TextRunRecord> slot;

}  // namespace

FindState& CurrentFindState() { return slot.Get().findState; }
void ResetFindState() { slot.Get().findState = FindState{}; }
std::map<std::string, TextSearchSession>& TextSearchSessions() { return slot.Get().searchSessions; }
std::string NextClearToken() { return "clear-" + std::to_string(++slot.Get().clearTokens); }

TextRunPart::TextRunPart() { slot.Renew(); }
TextRunPart::~TextRunPart() { slot.Renew(); }

}  // namespace pexa
