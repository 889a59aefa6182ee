// The event journal: a numbered history of native events that panels poll. It keeps the newest
// 128 events; cursors are decimal texts that only grow within a run. Bad cursors throw
// "Invalid event cursor" or "Event cursor belongs to another host session".
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>

#include "core/json/json_value.h"

namespace pexa {

inline constexpr size_t kEventHistory = 128;

struct EventJournal {
  int64_t lastCursor = 0;          // the newest event's number; 0 before the first
  std::deque<JsonValue> events;    // {"cursor","type","data"}, oldest first
};

// The run's journal; each run of the plug-in begins with an empty one.
EventJournal& NativeEventJournal();

// Appends {"cursor","type","data"} and returns a copy of it.
JsonValue AppendJournalEvent(EventJournal& journal, std::string_view type, JsonValue data);
// 1 to 18 decimal digits ("007" is 7), else "Invalid event cursor".
uint64_t ParseEventCursor(std::string_view text);
// {"events": the kept events after `after`, "cursor": lastCursor, "resyncRequired": events after
// `after` were already dropped}.
JsonValue ReadJournalAfter(const EventJournal& journal, std::string_view after);

}  // namespace pexa
