#include <cstdio>

#include "core/strings/plugin_registration.h"
#include "core/version/version_handlers.h"

namespace pexa {
namespace {
constexpr int kBuildNumber = 25;
constexpr int kProtocolVersion = 1;
constexpr char kPlatform[] = "windows";
constexpr int kSdkYear = 2017;
constexpr char kSourceHash[] = "";
}  // namespace

ASErr HandleGetVersion(SPBasicSuite*, AIScriptMessage*, std::string& text, bool& success) {
  // Members in this fixed order, not the sorted order of the JSON writer: panels match the text.
  char buffer[512] = {};
  std::snprintf(buffer, sizeof buffer,
                "{\"type\":\"success\",\"msg\":\"ok\",\"data\":{\"name\":\"%s\",\"version\":%d,\"versionText\":\"%s\","
                "\"protocolVersion\":%d,\"platform\":\"%s\",\"sdkYear\":%d,\"sourceHash\":\"%s\"}}",
                kPluginName, kBuildNumber, kVersionText, kProtocolVersion, kPlatform, kSdkYear, kSourceHash);
  text = buffer;
  success = true;
  return kNoErr;
}

}  // namespace pexa
