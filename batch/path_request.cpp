/*
 * Turns one JSON request for a snapshot or a draw into one serialised reply, whether the work
 * returns or throws. The two handlers only choose the mode. RunPathRequest owns the reply, the
 * data object and three flags, and Answer fills them by reference inside AnswerProtocolRequest,
 * which turns a throw into an error reply. As the data lives outside that guarded call, members
 * set before a throw still reach the caller.
 */
#include "batch/path_request.h"

#include <exception>
#include <optional>

#include "batch/draw_batch.h"
#include "batch/path_snapshot.h"
#include "batch/path_suites.h"
#include "batch/protocol_reply.h"
#include "batch/services.h"
#include "core/errors.h"
#include "core/json/json_parser.h"
#include "core/json/json_request.h"
#include "core/json/json_writer.h"
#include "core/log.h"
#include "core/strings/host_string.h"
#include "sdk/suites/ai_layer.h"
#include "sdk/suites/ai_tag.h"

namespace pexa {
namespace {

// Seventeen significant digits bring any double back unchanged. The shorter form also serves a
// request that fails before its "exact" member is read.
constexpr int kPlainDigits = 12;
constexpr int kExactDigits = 17;

// Acquires what the mode needs and gives it back at once: a probe fails where a request would.
void ProbeSuites(const SPBasicSuite* basic, PathRequestMode mode) {
  PathSuites suites(basic);
  if (mode == PathRequestMode::kDraw) {
    PathStyleSuiteRef styles(basic);
    ScopedSuite tags(basic, kAITagSuite, kAITagSuiteVersion);
    ScopedSuite layers(basic, kAILayerSuite, kAILayerSuiteVersion);
  }
}

void Answer(const SPBasicSuite* basic, AIScriptMessage* message, PathRequestMode mode, JsonValue& data,
            bool* exact, bool* writeAttempted, bool* cleaned) {
  RequireOrThrow(message != nullptr, "Missing path request");
  std::optional<std::string> payload = HostString::ReadUtf8(message->input, kDrawBatchJsonMaxBytes);
  RequireOrThrow(payload.has_value(), "Path request exceeds size limit");
  const JsonValue request = JsonParser(*payload, kDrawBatchJsonMaxBytes, kDrawBatchJsonMaxValues).Parse();
  // The key list depends on the mode, so "exact" belongs to a snapshot and "paths" to a draw.
  RequireOnlyKeys(request, mode == PathRequestMode::kSnapshot ? "protocol|probe|items|exact"
                                                              : "protocol|probe|targetTag|targetToken|paths");
  RequireOrThrow(AsJsonNumber(RequireMember(request, "protocol")) == 1, "Unsupported path protocol");
  // Stored before the probe and the reading, because RunPathRequest picks the digits from it even
  // when a later step throws.
  if (mode == PathRequestMode::kSnapshot) *exact = OptionalBool(request, "exact", false);
  // A probe returns before items, paths or the target token are asked for, so it needs none of
  // them.
  if (OptionalBool(request, "probe", false)) {
    ProbeSuites(basic, mode);
    data.members["supported"] = MakeJsonBool(true);
    data.members["revision"] = MakeJsonNumber(1);
    data.members["maxPaths"] = MakeJsonNumber(kMaxDrawPaths);
    data.members["maxPoints"] = MakeJsonNumber(kMaxDrawPoints);
    if (mode == PathRequestMode::kSnapshot) data.members["exactCoordinates"] = MakeJsonNumber(1);
    return;
  }
  if (mode == PathRequestMode::kSnapshot) {
    data.members["paths"] = ReadPathSnapshot(basic, request);
    if (*exact) data.members["exactCoordinates"] = MakeJsonNumber(1);
    return;
  }
  // Copied before drawing, so that the reply to a failed draw still carries its token.
  data.members["targetToken"] = RequireMember(request, "targetToken");
  const size_t created = DrawPathBatch(basic, request, writeAttempted, cleaned);
  data.members["created"] = MakeJsonNumber(static_cast<double>(created));
  data.members["applied"] = MakeJsonBool(true);
}

}  // namespace

ASErr RunPathRequest(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success,
                     PathRequestMode mode) {
  JsonValue reply = MakeJsonObject();
  JsonValue data = MakeJsonObject();
  data.members["protocol"] = MakeJsonNumber(1);
  bool exact = false, writeAttempted = false, cleaned = false;
  success = AnswerProtocolRequest(reply, "Native path operation failed",
                                  [&] { Answer(basic, message, mode, data, &exact, &writeAttempted, &cleaned); });
  // Read only after the guarded call, which may change them. A snapshot leaves both false, as only
  // the draw call is handed them.
  data.members["writeAttempted"] = MakeJsonBool(writeAttempted);
  data.members["cleaned"] = MakeJsonBool(cleaned);
  reply.members["data"] = std::move(data);
  text = SerializeJson(reply, exact ? kExactDigits : kPlainDigits);
  return kNoErr;
}

ASErr HandlePathSnapshot(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success) {
  return RunPathRequest(basic, message, text, success, PathRequestMode::kSnapshot);
}

ASErr HandleDrawBatch(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success) {
  return RunPathRequest(basic, message, text, success, PathRequestMode::kDraw);
}

}  // namespace pexa
