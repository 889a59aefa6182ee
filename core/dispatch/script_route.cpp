#include "core/dispatch/script_route.h"

#include <cstdio>
#include <exception>
#include <string>

#include "core/dispatch/script_result.h"
#include "core/log.h"
#include "core/strings/host_string.h"
#include "core/strings/string_suites.h"
#include "core/suites/host_call.h"

namespace pexa {
namespace {
// The host's own code comes back when it refuses the reply.
ASErr AssignReply(AIScriptMessage* message, const std::string& reply) {
  if (!HostStringsReady()) return kBadParameterCode;
  return HostCall(gUnicodeStringSuite, &AIUnicodeStringSuite::AssignUTF8, message->output, reply.data(), reply.size());
}

std::string AnswerSelector(ScriptSelectorLookup lookup, SPBasicSuite* basic, SPPluginRef plugin,
                           const char* selector, AIScriptMessage* message) {
  const ScriptSelectorEntry* entry = lookup(selector);
  if (entry == nullptr) return MakeStatusEnvelope("error", "Unknown RUR selector");
  WriteLogLine(entry->logName);
  std::string text;
  bool success = false;
  ASErr code = RunScriptSelector(basic, plugin, message, entry, text, success);
  return BuildScriptResult(code, success, entry->resultIsJson, text);
}
}  // namespace

ASErr RouteScriptMessageWith(ScriptSelectorLookup lookup, SPBasicSuite* basic, SPPluginRef plugin,
                             const char* selector, AIScriptMessage* message) {
  char line[256] = {};  // a longer selector is cut to fit the line
  std::snprintf(line, sizeof line, "script selector: %s", selector);
  WriteLogLine(line);
  MessageStringSuites strings(basic);
  if (strings.code() != kNoErr) return strings.code();
  std::string reply;
  try {
    reply = AnswerSelector(lookup, basic, plugin, selector, message);
  } catch (const std::exception& e) {
    // A handler that lets an exception out still gets the panel an answer.
    WriteLogLine((std::string("script selector exception: ") + e.what()).c_str());
    reply = MakeStatusEnvelope("error", kCommandFailedText);
  } catch (...) {
    WriteLogLine("script selector exception");
    reply = MakeStatusEnvelope("error", kCommandFailedText);
  }
  return AssignReply(message, reply);
}

}  // namespace pexa
