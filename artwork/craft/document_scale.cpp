// The craft bundle's document readings: the current document and the large-canvas scale.
#include <cmath>

#include "artwork/art/documents.h"
#include "artwork/craft/craft_suites.h"
#include "core/errors.h"
#include "core/suites/host_call.h"

namespace pexa {

AIDocumentHandle CraftSuites::RequireCurrentDocument() const { return pexa::RequireCurrentDocument(Document()); }

double CraftSuites::ReadDocumentScale() const {
  // Only the newer versions know the scale; the bundle's own holder is at 16, so ask directly.
  for (int32_t version : {21, 20, 19}) {
    const void* table = nullptr;
    ASErr code = HostCall(basic_, &SPBasicSuite::AcquireSuite, kAIDocumentSuite, version, &table);
    if (code == kSuiteNotFoundCode) continue;
    ThrowIfSdkError(code, "获取文档比例");
    double scale = 0.0;
    // The scale is inserted at 4 by these versions, so the version-16 table has no member for it. A
    // null table or an empty slot is refused with 'PARM' rather than answered as a missing function.
    const auto* slots = static_cast<const SPSuiteFn*>(table);
    const ASErr read = slots != nullptr && slots[kAIDocumentScalePosition19] != nullptr
                           ? HostCallAt<AIDocumentScaleFn>(table, kAIDocumentScalePosition19, &scale)
                           : kBadParameterCode;
    // The scale is read: a suite the host will not take back changes nothing here.
    (void)HostCall(basic_, &SPBasicSuite::ReleaseSuite, kAIDocumentSuite, version);
    ThrowIfSdkError(read, "读取大画布文档比例");
    RequireOrThrow(scale > 0 && std::isfinite(scale), "文档比例无效");
    return scale;
  }
  return 1.0;
}

}  // namespace pexa
