#include "core/strings/plugin_registration.h"

#include <cstdio>
#include <sstream>

#include "core/log.h"
#include "core/suites/host_call.h"
#include "core/suites/suite_acquire.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_artboard.h"
#include "sdk/suites/ai_document.h"
#include "sdk/suites/ai_text_frame.h"
#include "sdk/suites/ate_story.h"
#include "sdk/suites/ate_text_frame.h"
#include "sdk/suites/ate_text_range.h"
#include "sdk/suites/ate_text_ranges.h"
#include "sdk/suites/sp_plugins.h"

namespace pexa {
namespace {
// The host plug-in interface version this plug-in is built for.
constexpr unsigned kPluginInterfaceVersion = 0x21000001;
constexpr int kComplexScriptVersion = 1;
}  // namespace

ASErr RegisterPluginName(const SPBasicSuite* basic, SPPluginRef plugin) {
  if (basic == nullptr) return kBadParameterCode;
  const SPPluginsSuite* plugins = nullptr;
  ASErr code = AcquireSuite(basic, kSPPluginsSuite, kSPPluginsSuiteVersion, &plugins);
  if (code == kNoErr) {
    // A table without the function is refused as a bad table ('PARM'), not as a missing one.
    code = plugins->SetPluginName == nullptr ? kBadParameterCode
                                             : HostCall(plugins, &SPPluginsSuite::SetPluginName, plugin, kPluginName);
    ReleaseSuite(basic, kSPPluginsSuite, kSPPluginsSuiteVersion, &plugins);
  }
  if (code == kNoErr) return kNoErr;
  char line[160];
  std::snprintf(line, sizeof line, "register plugin name: %s v%d error=%ld", kSPPluginsSuite, kSPPluginsSuiteVersion,
                static_cast<long>(code));
  WriteLogLine(line);
  return code;
}

void LogCompiledSdkVersions() {
  try {
    std::ostringstream line;
    line << "text SDK: pluginInterface=0x" << std::hex << kPluginInterfaceVersion << std::dec
         << " art=" << kAIArtSuiteVersion << " aiTextFrame=" << kAITextFrameSuiteVersion
         << " document=" << kAIDocumentSuiteVersion << " artboard=" << kAIArtboardSuiteVersion
         << " story=" << kATEStorySuiteVersion << " textRange=" << kATETextRangeSuiteVersion
         << " textRanges=" << kATETextRangesSuiteVersion << " ateTextFrame=" << kATETextFrameSuiteVersion
         << " complexScript=" << kComplexScriptVersion;
    WriteLogLine(line.str().c_str());
  } catch (...) {
    // A start-up log line is not worth failing start-up for.
  }
}

}  // namespace pexa
