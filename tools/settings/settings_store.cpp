// Loading the settings at start-up and saving them from the dialog: the file wins, the host
// preference "PexaRur" / "superMarqueeSizeV1" mirrors it and stands in when the file is missing
// or unusable.
#include <exception>
#include <string>

#include "core/errors.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"
#include "core/suites/suite_handles.h"
#include "host_services/services.h"
#include "sdk/suites/ai_preference.h"
#include "tools/settings/tool_settings.h"
#include "tools/tools_run.h"

namespace pexa {
namespace {

constexpr char kPreferenceSection[] = "PexaRur";
constexpr char kPreferenceKey[] = "superMarqueeSizeV1";

// The value enters the host call holding defaultText, and whatever it holds afterwards goes
// through ParseToolSettings, so preference text meets the same checks as file text and can throw.
ToolSettings ReadPreference(const std::string& defaultText) {
  PreferenceSuiteHandle preferences(NativeHostBasicSuite());
  HostString value(defaultText);
  ThrowIfSdkError(HostCall(preferences.As<AIPreferenceSuite>(), &AIPreferenceSuite::GetUnicodeStringPreference,
                           kPreferenceSection, kPreferenceKey, value.get()),
                  "Read marquee size settings");
  return ParseToolSettings(value.Utf8());
}

void WritePreference(const std::string& text) {
  PreferenceSuiteHandle preferences(NativeHostBasicSuite());
  HostString value(text);
  ThrowIfSdkError(HostCall(preferences.As<AIPreferenceSuite>(), &AIPreferenceSuite::PutUnicodeStringPreference,
                           kPreferenceSection, kPreferenceKey, value.get()),
                  "Mirror marquee size settings");
}

}  // namespace

const ToolSettings& CurrentToolSettings() { return ToolsRun().currentToolSettings; }

void LoadToolSettings() {
  ToolSettings& current = ToolsRun().currentToolSettings;
  // Defaults come first because FormatToolSettings below needs a valid record; they give the text
  // "4 0 0 1 0 1 0".
  InitToolSettings(current);
  try {
    // A failed read leaves the defaults in place, so the preference step starts from the same
    // record whether the file was missing or unusable.
    if (ReadToolSettingsFile(current)) return;
  } catch (const std::exception& e) {
    ReportNativeHostError("directMarquee.settings.file.load", e.what());
  }
  try {
    current = ReadPreference(FormatToolSettings(current));
  } catch (const std::exception& e) {
    InitToolSettings(current);
    ReportNativeHostError("directMarquee.settings.load", e.what());
  }
}

void SaveToolSettings(const ToolSettings& settings) {
  // Formatting also validates, so an invalid record throws before the file, the record in memory
  // or the preference is touched.
  const std::string text = FormatToolSettings(settings);
  WriteToolSettingsFile(text);
  // Set only after the file is written: if that throws, the tools keep their earlier settings.
  ToolsRun().currentToolSettings = settings;
  // The file is already saved and wins at the next load, so a failed mirror is reported without
  // failing the save.
  try {
    WritePreference(text);
  } catch (const std::exception& e) {
    ReportNativeHostError("directMarquee.settings.mirror", e.what());
  }
}

}  // namespace pexa
