// The plug-in's only exported function. For now it registers its name at start-up and answers
// every script message with the unknown-selector envelope.
#include <cstring>

#include "sdk/ai_messages.h"
#include "sdk/suites/sp_plugins.h"

namespace {

// Once the suite is acquired, both outcomes of the naming call pass through ReleaseSuite before
// the code is returned.
ASErr RegisterName(SPBasicSuite* basic, SPPluginRef self) {
  const void* table = nullptr;
  ASErr code = basic->AcquireSuite(kSPPluginsSuite, kSPPluginsSuiteVersion, &table);
  if (code != kNoErr) return code;
  auto* plugins = static_cast<const SPPluginsSuite*>(table);
  // A missing table or function pointer becomes kBadParameterCode instead of a call through null.
  code = plugins && plugins->SetPluginName ? plugins->SetPluginName(self, "PexaRur") : kBadParameterCode;
  basic->ReleaseSuite(kSPPluginsSuite, kSPPluginsSuiteVersion);
  return code;
}

ASErr AnswerScript(AIScriptMessage* message) {
  SPBasicSuite* basic = message->d.basic;
  const void* table = nullptr;
  ASErr code = basic->AcquireSuite(kAIUnicodeStringSuite, kAIUnicodeStringSuiteVersion8, &table);
  if (code != kNoErr) return code;
  auto* strings = static_cast<const AIUnicodeStringSuite*>(table);
  static const char kReply[] = "{\"type\":\"error\",\"msg\":\"Unknown RUR selector\"}";
  // strlen leaves the terminating zero out of the length passed on.
  if (strings && strings->AssignUTF8) strings->AssignUTF8(message->output, kReply, std::strlen(kReply));
  basic->ReleaseSuite(kAIUnicodeStringSuite, kAIUnicodeStringSuiteVersion8);
  return kNoErr;
}

}  // namespace

extern "C" PEXA_PLUGIN_EXPORT ASErr PluginMain(const char* caller, const char* selector, void* message) {
  // Tested first because strcmp needs non-null strings and the header is read through `message`.
  if (caller == nullptr || selector == nullptr || message == nullptr) return kBadParameterCode;
  // Each message is viewed through this common header first; the cast to AIScriptMessage waits
  // until the caller string has matched.
  auto* header = static_cast<SPMessageData*>(message);
  if (std::strcmp(caller, kSPInterfaceCaller) == 0) {
    if (std::strcmp(selector, kSPInterfaceStartupSelector) == 0)
      return header->basic ? RegisterName(header->basic, header->self) : kBadParameterCode;
    return kNoErr;
  }
  if (header->basic != nullptr && std::strcmp(caller, kCallerAIScriptMessage) == 0)
    return AnswerScript(static_cast<AIScriptMessage*>(message));
  // Other callers, and script messages without a basic suite, are accepted with no action taken.
  return kNoErr;
}
