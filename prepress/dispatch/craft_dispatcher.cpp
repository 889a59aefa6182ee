#include "prepress/dispatch/craft_dispatcher.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "core/dispatch/script_message_input.h"
#include "core/errors.h"
#include "core/json/json_parser.h"
#include "core/json/json_writer.h"
#include "core/log.h"
#include "host_services/services.h"
#include "prepress/barcode/barcode_text.h"
#include "prepress/dispatch/craft_texts.h"
#include "prepress/outline/outline_workflow.h"
#include "prepress/trap/trap_workflow.h"
#include "prepress/uv/uv_workflow.h"

namespace pexa {
namespace {
using Clock = std::chrono::steady_clock;

struct CraftSelector {
  std::string_view name;
  double protocol;
  const char* idMember;
  JsonValue (*body)(SPBasicSuite*, const JsonValue&);
};

constexpr CraftSelector kCraftSelectors[] = {
    {"Underbase Workflow", 1, "session",
     [](SPBasicSuite* basic, const JsonValue& request) { return RunOutlineWorkflow(basic, request, false); }},
    {"Bleed Outline", 1, "session",
     [](SPBasicSuite* basic, const JsonValue& request) { return RunOutlineWorkflow(basic, request, true); }},
    {"Trap Workflow", 2, "session", RunTrapWorkflow},
    {"UV Workflow", 2, "session", RunUvWorkflow},
    {"Barcode Text", 1, "token", RunBarcodeText},
};

const CraftSelector* FindCraftSelector(std::string_view name) {
  for (const CraftSelector& selector : kCraftSelectors)
    if (selector.name == name) return &selector;
  return nullptr;
}

// One envelope per request: whatever was set before a failure stays, the failure adds "msg".
class CraftReply {
 public:
  void Set(const char* key, JsonValue value) { reply_.members.insert_or_assign(key, std::move(value)); }
  void SetProtocol(double protocol) { protocol_ = protocol; }
  void Fail(const std::string& message) {
    Set("type", MakeJsonString("error"));
    Set("msg", MakeJsonString(message));
  }
  std::string Finish() {
    Set("engine", MakeJsonString("PexaRur"));
    Set("protocol", MakeJsonNumber(protocol_));
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
    // A host stalled for hours must not turn the envelope itself into a failure.
    Set("durationMs", MakeJsonNumber(static_cast<double>(std::min<int64_t>(elapsed, kMaxJsonNumberMagnitude))));
    return SerializeJson(reply_, 12);
  }

 private:
  Clock::time_point start_ = Clock::now();
  JsonValue reply_ = MakeJsonObject();
  double protocol_ = 2;
};

void Run(SPBasicSuite* basic, std::string_view selectorName, std::string_view payload, bool ready,
         CraftReply& reply) {
  const CraftSelector* selector = FindCraftSelector(selectorName);
  RequireOrThrow(selector != nullptr, kUnknownCraftSelectorText);
  const JsonValue request = JsonParser(payload, kCraftJsonMaxBytes, kCraftJsonMaxValues).Parse();
  const double protocol = AsJsonNumber(RequireMember(request, "protocol"));
  reply.SetProtocol(protocol);
  RequireOrThrow(protocol == selector->protocol, kCraftProtocolMismatchText);
  const std::string action = AsJsonString(RequireMember(request, "action"));
  RequireOrThrow(ready || action == "release" || action == "probe", kCraftNotReadyText);
  reply.Set("type", MakeJsonString("success"));
  reply.Set("data", selector->body(basic, request));
  reply.Set("action", RequireMember(request, "action"));
  reply.Set(selector->idMember, RequireMember(request, selector->idMember));
}

// Runs `work` on a fresh envelope; a failure of any kind ends up in the envelope and the log.
template <class Work>
int AnswerCraftRequest(std::string& text, bool& success, Work&& work) {
  CraftReply reply;
  success = false;
  try {
    work(reply);
    success = true;
  } catch (const std::exception& e) {
    reply.Fail(e.what());
    WriteLogLine(e.what());
  } catch (...) {
    reply.Fail(kCraftFailedText);
    WriteLogLine("prepress workflow exception");
  }
  text = reply.Finish();
  return 0;
}

}  // namespace

int DispatchCraftWorkflow(SPBasicSuite* basic, std::string_view selectorName, std::string_view payload,
                          std::string& text, bool& success, bool ready) {
  return AnswerCraftRequest(text, success,
                            [&](CraftReply& reply) { Run(basic, selectorName, payload, ready, reply); });
}

ASErr HandleCraftSelector(std::string_view selectorName, SPBasicSuite* basic, AIScriptMessage* message,
                          std::string& text, bool& success) {
  if (message == nullptr) return kBadParameterCode;
  const bool ready = NativeHostReady();
  std::string payload;
  try {
    payload = ReadScriptMessageInput(*message, kCraftJsonMaxBytes);
  } catch (const std::exception& e) {
    // The host would not hand the request out: told in the envelope like any other failure.
    const std::string why = e.what();
    return AnswerCraftRequest(text, success, [&](CraftReply&) { RequireOrThrow(false, why); });
  }
  return DispatchCraftWorkflow(basic, selectorName, payload, text, success, ready);
}

}  // namespace pexa
