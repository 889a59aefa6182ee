#include "artwork/craft/craft_limits.h"
#include "artwork/craft/craft_suites.h"
#include "artwork/craft/fingerprint.h"
#include "artwork/craft/mask_content_fingerprint.h"
#include "core/errors.h"
#include "core/suites/host_call.h"

namespace pexa {

void FingerprintOpacityMask(CraftSuites& suites, AIMaskRef mask, std::string& fp, SnapshotCounters& counters,
                            int depth) {
  RequireOrThrow(depth <= kMaxCraftNesting, "不透明蒙版层级过深");
  AppendFingerprintValue(fp, mask);
  if (mask == nullptr) return;
  const AIMaskSuite* masks = suites.Mask();
  RequireOrThrow(!HostCall(masks, &AIMaskSuite::IsEditingArt, mask), "请先退出不透明蒙版编辑后再生成");
  AppendFingerprintFlag(fp, HostCall(masks, &AIMaskSuite::GetLinked, mask));
  AppendFingerprintFlag(fp, HostCall(masks, &AIMaskSuite::GetDisabled, mask));
  AppendFingerprintFlag(fp, HostCall(masks, &AIMaskSuite::GetInverted, mask));
  AppendFingerprintFlag(fp, HostCall(masks, &AIMaskSuite::GetClipping, mask));
  AIArtHandle art = nullptr;
  ThrowIfSdkError(HostCall(masks, &AIMaskSuite::GetArt, mask, &art), "读取不透明蒙版");
  AppendFingerprintValue(fp, art);
  if (art != nullptr) FingerprintMaskContent(suites, art, depth, counters, fp);
}

}  // namespace pexa
