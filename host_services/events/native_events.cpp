// Publishing native events: the journal always, a push to subscribed panels when possible.
#include <exception>
#include <string>
#include <utility>

#include "core/log.h"
#include "host_services/events/journal.h"
#include "host_services/events/host_events.h"
#include "host_services/events/panel_event_library.h"
#include "host_services/services.h"

namespace pexa {

JsonValue PublishNativeHostEvent(std::string_view type, JsonValue data) {
  JsonValue event = AppendJournalEvent(NativeEventJournal(), type, std::move(data));
  event.members["hostSession"] = MakeJsonString(HostSessionId());
  if (!NativeClients().empty() && PanelEventsAvailable()) {
    if (DispatchJsonPanelEvent("com.pexaworks.nativeHost", event) != 0)
      WriteLogLine("native host event delivery failed; journal polling remains available");
  }
  return event;
}

void ReportNativeHostError(std::string_view operation, std::string_view message) noexcept {
  try {
    WriteLogLine(("native host " + std::string(operation) + ": " + std::string(message)).c_str());
    JsonValue data = MakeJsonObject();
    data.members["operation"] = MakeJsonString(operation);
    data.members["message"] = MakeJsonString(message);
    PublishNativeHostEvent("error", std::move(data));
  } catch (const std::exception&) {
    // The reporter is the last resort of failures that must not reach the host.
  }
}

}  // namespace pexa
