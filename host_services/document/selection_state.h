// "Selection State": a small picture of the selection for panels that do not follow the event
// journal, and watchers that are told through a pushed panel event when it may have changed.
// A watcher needs no Host Events lease: it stays until it unwatches or the services stop, and the
// table holds sixteen of them.
//
// HandleSelectionState throws a runtime error with the user-visible refusal or "<stage> (SDK
// <code>)"; PublishSelectionState never throws for a failed delivery.
#pragma once
#include <cstddef>
#include <map>
#include <string>

#include "core/json/json_value.h"

namespace pexa {

inline constexpr size_t kMaxSelectionWatchers = 16;

struct SelectionWatcherTable {
  std::map<std::string, std::string> tokens;  // clientId -> token
  bool deliveryFailed = false;
};
// The run's watchers.
SelectionWatcherTable& SelectionWatchers();

// {"protocol","hostSession","revision","hasDocument","hasSelection","hasKeyObject"}.
JsonValue BuildSelectionState();
JsonValue HandleSelectionState(const JsonValue& request);
// On a dispatch tick: one "com.pexaworks.selectionState" event when a change is pending and a
// panel watches.
void PublishSelectionState();
bool HasSelectionWatchers();
// Forgets the watchers and the delivery state (the services stopping or a new run).
void ClearSelectionWatchers();

}  // namespace pexa
