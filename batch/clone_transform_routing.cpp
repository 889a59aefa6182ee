// The two selectors of the clone and transform commands: a number "quickProtocol" at the top
// of the payload takes the quick run, anything else the items run.
#include "batch/clone_batch.h"
#include "batch/quick_batch.h"
#include "batch/services.h"
#include "batch/transform_art.h"
#include "core/dispatch/older_payload.h"

namespace pexa {

ASErr HandleCloneBatch(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success) {
  if (message == nullptr) return kBadParameterCode;
  std::string payload;
  if (!ReadOlderPayload(*message, &payload, text, success)) return kNoErr;
  if (IsQuickRequest(payload)) return RunQuickBatch(basic, payload, QuickMode::kClone, text, success);
  return RunCloneBatch(basic, payload, text, success, nullptr, nullptr, nullptr);
}

ASErr HandleTransformArt(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success) {
  if (message == nullptr) return kBadParameterCode;
  std::string payload;
  if (!ReadOlderPayload(*message, &payload, text, success)) return kNoErr;
  if (IsQuickRequest(payload)) return RunQuickBatch(basic, payload, QuickMode::kTransform, text, success);
  return RunTransformArt(basic, payload, text, success, nullptr, nullptr, nullptr);
}

}  // namespace pexa
