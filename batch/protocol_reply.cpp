/*
 * Runs a callback and records its outcome in the caller's reply, turning an exception it throws
 * into an error message and a false result; only standard exceptions are logged.
 */
#include "batch/protocol_reply.h"

#include <exception>

#include "core/log.h"

namespace pexa {

bool AnswerProtocolRequest(JsonValue& reply, const char* fallbackText, const std::function<void()>& answer) {
  try {
    answer();
    reply.members["type"] = MakeJsonString("success");
    return true;
  } catch (const std::exception& e) {
    reply.members["type"] = MakeJsonString("error");
    reply.members["msg"] = MakeJsonString(e.what());
    WriteLogLine(e.what());
  } catch (...) {
    reply.members["type"] = MakeJsonString("error");
    reply.members["msg"] = MakeJsonString(fallbackText);
  }
  return false;
}

}  // namespace pexa
