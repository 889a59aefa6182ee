#include "simhost/steps.h"

namespace simhost {
namespace {
[[noreturn]] void Malformed(int lineNumber, const std::string& why) {
  throw StepError("step " + std::to_string(lineNumber) + ": " + why);
}
}  // namespace

void StepRunner::Run(const std::string& line, int lineNumber) {
  if (line.find_first_not_of(" \t\r") == std::string::npos) return;
  Json step;
  try {
    step = Json::Parse(line);
  } catch (const std::exception& e) {
    Malformed(lineNumber, e.what());
  }
  if (!step.IsObject()) Malformed(lineNumber, "a step must be a JSON object");
  if (step.Find("script")) return RunScript(step, lineNumber);
  Malformed(lineNumber, "unknown step kind");
}

void StepRunner::RunScript(const Json& step, int lineNumber) {
  const Json* selector = step.Find("script");
  if (!selector->IsString()) Malformed(lineNumber, "\"script\" must be a string");
  const Json* request = step.Find("request");
  const Json* requestText = step.Find("requestText");
  if (request && requestText) Malformed(lineNumber, "give \"request\" or \"requestText\", not both");
  std::string text;
  if (requestText) {
    if (!requestText->IsString()) Malformed(lineNumber, "\"requestText\" must be a string");
    text = requestText->AsString();
  } else if (request) {
    text = request->Dump();
  }
  ScriptReply reply = host_.Script(selector->AsString(), text);
  Json record = Json::MakeObject();
  record.Set("selector", selector->AsString());
  record.Set("code", static_cast<double>(reply.code));
  record.Set("reply", reply.reply);
  replies_.push_back(record.Dump());
}

}  // namespace simhost
