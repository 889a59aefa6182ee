#include "host_services/native_service_shell.h"

#include "core/dispatch/not_implemented.h"

namespace pexa {

// The native services are not built yet.
ASErr RunNativeService(const char*, SPBasicSuite*, AIScriptMessage*, std::string& text, bool&) {
  return AnswerNotImplemented(text);
}

}  // namespace pexa
