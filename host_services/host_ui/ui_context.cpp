#include "core/errors.h"
#include "core/log.h"
#include "host_services/services.h"

namespace pexa {

void EnterNativeUiContext(AppContextScope& scope) {
  scope.Leave();
  ThrowIfSdkError(scope.Enter(NativeHostBasicSuite(), NativeHostPluginRef(), WriteLogLine), "Enter native UI context");
}

}  // namespace pexa
