// The session ids each craft workflow has generated with, so that a repeated panel request (a
// double click, a retry after a time-out) cannot make a second output. Ids live 20 minutes on
// the system tick count, a map keeps at most 128, and all are forgotten when a document closes
// or the plug-in shuts down. Used on the host's UI thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace pexa {

// Session id (ordered by plain byte comparison) -> tick count in ms when its generate began.
using CraftSessionMap = std::map<std::string, uint64_t, std::less<>>;
using CraftSessionEntry = CraftSessionMap::value_type;

inline constexpr uint64_t kCraftSessionLifetimeMs = 1200000;
inline constexpr std::size_t kMaxCraftSessions = 128;

// Which entry a full map gives up for a new id.
enum class CraftEviction { kSmallestTick, kSmallestId };

// The run's maps (prepress/prepress_run.cpp). Underbase Workflow and Bleed Outline share one: an
// id used by one is refused by the other.
CraftSessionMap& TrapSessions();
CraftSessionMap& OutlineSessions();
CraftSessionMap& UvSessions();

// True when a's tick is smaller than b's; the order in which the oldest entry is found.
bool CompareSessionTicks(const CraftSessionEntry& a, const CraftSessionEntry& b);

// Forgets every entry older than the lifetime, then throws `usedText` when `id` is still held.
// Returns the tick count taken now, for RecordCraftSession.
uint64_t BeginCraftSession(CraftSessionMap& sessions, const std::string& id, const std::string& usedText);

// Stores `id` with `tick`, making room first in a full map by the eviction rule.
void RecordCraftSession(CraftSessionMap& sessions, const std::string& id, uint64_t tick, CraftEviction eviction);

}  // namespace pexa
