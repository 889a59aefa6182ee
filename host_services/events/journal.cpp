#include "host_services/events/journal.h"

#include <string>
#include <utility>

#include "core/errors.h"

namespace pexa {

JsonValue AppendJournalEvent(EventJournal& journal, std::string_view type, JsonValue data) {
  ++journal.lastCursor;
  JsonValue event = MakeJsonObject();
  event.members["cursor"] = MakeJsonString(std::to_string(journal.lastCursor));
  event.members["type"] = MakeJsonString(type);
  event.members["data"] = std::move(data);
  journal.events.push_back(event);
  if (journal.events.size() > kEventHistory) journal.events.pop_front();
  return event;
}

uint64_t ParseEventCursor(std::string_view text) {
  RequireOrThrow(!text.empty() && text.size() <= 18, "Invalid event cursor");
  uint64_t value = 0;
  for (char c : text) {
    RequireOrThrow(c >= '0' && c <= '9', "Invalid event cursor");
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return value;
}

JsonValue ReadJournalAfter(const EventJournal& journal, std::string_view afterText) {
  const uint64_t after = ParseEventCursor(afterText);
  const auto last = static_cast<uint64_t>(journal.lastCursor);
  RequireOrThrow(after <= last, "Event cursor belongs to another host session");
  // Only AppendJournalEvent writes the journal: the kept events are numbered without gaps up to
  // lastCursor, so the first kept number is known without reading the events.
  const uint64_t first = last + 1 - journal.events.size();
  JsonValue events = MakeJsonArray();
  for (size_t i = after >= first ? after - first + 1 : 0; i < journal.events.size(); ++i)
    events.items.push_back(journal.events[i]);
  JsonValue reply = MakeJsonObject();
  reply.members["events"] = std::move(events);
  reply.members["cursor"] = MakeJsonString(std::to_string(journal.lastCursor));
  reply.members["resyncRequired"] = MakeJsonBool(after + 1 < first);
  return reply;
}

}  // namespace pexa
