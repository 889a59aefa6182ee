#include "host_services/native_service_shell.h"

#include "core/dispatch/not_implemented.h"

namespace pexa {

// The native services are not built yet.
ASErr RunNativeService(const char*, SPBasicSuite*, AIScriptMessage*, std::string& text, bool&) {
  return AnswerNotImplemented(text);
}

ASErr HandleHostCapabilitiesSelector(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success) {
  return RunNativeService("Host Capabilities", basic, message, text, success);
}
ASErr HandleHostContextSelector(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success) {
  return RunNativeService("Host Context", basic, message, text, success);
}
ASErr HandleSelectionStateSelector(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success) {
  return RunNativeService("Selection State", basic, message, text, success);
}
ASErr HandleScriptShortcutsSelector(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success) {
  return RunNativeService("Script Shortcuts", basic, message, text, success);
}
ASErr HandleHostEventsSelector(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success) {
  return RunNativeService("Host Events", basic, message, text, success);
}
ASErr HandleHostUiSelector(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success) {
  return RunNativeService("Host UI", basic, message, text, success);
}
ASErr HandleObjectReferenceSelector(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success) {
  return RunNativeService("Object Reference", basic, message, text, success);
}
ASErr HandleObjectDataSelector(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success) {
  return RunNativeService("Object Data", basic, message, text, success);
}
ASErr HandleLiveObjectSelector(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success) {
  return RunNativeService("Live Object", basic, message, text, success);
}

}  // namespace pexa
