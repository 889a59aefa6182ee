#include "prepress/dispatch/craft_sessions.h"

#include <algorithm>

#include "core/errors.h"
#include "platform/win32.h"

namespace pexa {

bool CompareSessionTicks(const CraftSessionEntry& a, const CraftSessionEntry& b) { return a.second < b.second; }

uint64_t BeginCraftSession(CraftSessionMap& sessions, const std::string& id, const std::string& usedText) {
  const uint64_t now = GetTickCount64();
  // Unsigned ages: an entry from before a clock wrap is very old, never from the future.
  std::erase_if(sessions, [now](const CraftSessionEntry& entry) { return now - entry.second > kCraftSessionLifetimeMs; });
  RequireOrThrow(!sessions.contains(id), usedText);
  return now;
}

void RecordCraftSession(CraftSessionMap& sessions, const std::string& id, uint64_t tick, CraftEviction eviction) {
  if (sessions.size() >= kMaxCraftSessions) {
    // min_element keeps the first of equal ticks, which is the first in key order.
    auto victim = eviction == CraftEviction::kSmallestId
                      ? sessions.begin()
                      : std::min_element(sessions.begin(), sessions.end(), CompareSessionTicks);
    sessions.erase(victim);
  }
  sessions.insert_or_assign(id, tick);
}

}  // namespace pexa
