// The prepress record of the run, its slot and the names through which the code reaches it.
#include "core/run_slot.h"
#include "prepress/dispatch/craft_sessions.h"
#include "prepress/services.h"

namespace pexa {
namespace {

struct PrepressRunRecord {
  CraftSessionMap trapSessions;
  CraftSessionMap outlineSessions;
  CraftSessionMap uvSessions;
};

RunSlot<PrepressRunRecord> slot;

}  // namespace

CraftSessionMap& TrapSessions() { return slot.Get().trapSessions; }
CraftSessionMap& OutlineSessions() { return slot.Get().outlineSessions; }
CraftSessionMap& UvSessions() { return slot.Get().uvSessions; }

PrepressRunPart::PrepressRunPart() { slot.Renew(); }
PrepressRunPart::~PrepressRunPart() { slot.Renew(); }

}  // namespace pexa
