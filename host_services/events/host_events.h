// "Host Events": panels subscribe as native clients with a lease, poll the event journal after
// their cursor, release their registration and cancel the canvas interaction they started.
// Refusals throw runtime errors with the panel's message.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "core/json/json_value.h"

namespace pexa {

inline constexpr size_t kMaxNativeClients = 16;

struct ClientLease {
  uint64_t lastSeen = 0;  // GetTickCount64 of the last subscribe or poll
  uint32_t leaseMs = 0;   // 30,000 to 300,000
};

// The run's client table, by clientId.
std::map<std::string, ClientLease>& NativeClients();

JsonValue HandleHostEvents(const JsonValue& request);

}  // namespace pexa
