// The data block of a live object: compact JSON {"model","scene","schema":1}, written and read
// back byte for byte.
#include <string>

#include "core/errors.h"
#include "core/json/json_parser.h"
#include "core/json/json_request.h"
#include "core/json/json_writer.h"
#include "core/suites/host_call.h"
#include "core/suites/scoped_suite.h"
#include "host_services/services.h"
#include "sdk/suites/ai_plugin_group.h"
#include "tools/live/live_object.h"

namespace pexa {

namespace {

const AIPluginGroupSuite* Groups(const ScopedSuite& suite) { return suite.As<AIPluginGroupSuite>(); }

}  // namespace

std::string ReadLiveObjectData(AIArtHandle art) {
  ScopedSuite suite(NativeHostBasicSuite(), kAIPluginGroupSuite, kAIPluginGroupSuiteVersion);
  size_t length = 0;
  ThrowIfSdkError(HostCall(Groups(suite), &AIPluginGroupSuite::GetPluginArtDataCount, art, &length),
                  "Read live object data length");
  RequireOrThrow(length >= 1 && length <= kLiveObjectBytes, "Unsupported or missing live object data");
  std::string text(length, '\0');
  ThrowIfSdkError(HostCall(Groups(suite), &AIPluginGroupSuite::GetPluginArtDataRange, art,
                           static_cast<void*>(text.data()), size_t{0}, length),
                  "Read live object data");
  return text;
}

void WriteLiveObjectData(AIArtHandle art, const std::string& text) {
  RequireOrThrow(!text.empty() && text.size() <= kLiveObjectBytes, "Live object data exceeds 24 KiB");
  {
    ScopedSuite suite(NativeHostBasicSuite(), kAIPluginGroupSuite, kAIPluginGroupSuiteVersion);
    ThrowIfSdkError(HostCall(Groups(suite), &AIPluginGroupSuite::SetPluginArtDataCount, art, text.size()),
                    "Allocate live object data");
    ThrowIfSdkError(HostCall(Groups(suite), &AIPluginGroupSuite::SetPluginArtDataRange, art,
                             static_cast<const void*>(text.data()), size_t{0}, text.size()),
                    "Store live object data");
  }
  RequireOrThrow(ReadLiveObjectData(art) == text, "Live object data verification failed");
}

bool IsLiveModel(const JsonValue& model) {
  return model.kind == JsonKind::kObject && SerializeJson(model, 12).size() <= kModelBytes;
}

JsonValue ReadLiveObjectJson(AIArtHandle art) {
  JsonValue data = JsonParser(ReadLiveObjectData(art), kDefaultJsonMaxBytes, kDefaultJsonMaxValues).Parse();
  RequireOnlyKeys(data, "schema|scene|model");
  RequireOrThrow(AsJsonNumber(RequireMember(data, "schema")) == 1, "Unsupported live object schema");
  RequireOrThrow(ParseSceneDefinition(RequireMember(data, "scene")).mode == "artwork", "Invalid live object scene");
  RequireOrThrow(IsLiveModel(RequireMember(data, "model")), "Invalid live object model");
  return data;
}

}  // namespace pexa
