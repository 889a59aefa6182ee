#include "artwork/craft/craft_limits.h"
#include "artwork/craft/craft_suites.h"
#include "artwork/craft/fingerprint.h"
#include "artwork/craft/mask_content_fingerprint.h"
#include "core/errors.h"

namespace pexa {

void FingerprintOpacityMask(CraftSuites& suites, AIMaskRef mask, std::string& fp, SnapshotCounters& counters,
                            int depth) {
  RequireOrThrow(depth <= kMaxCraftNesting, "不透明蒙版层级过深");
  AppendFingerprintValue(fp, mask);
  if (mask == nullptr) return;
  const AIMaskSuite* masks = suites.Mask();
  RequireOrThrow(!masks->IsEditingArt(mask), "请先退出不透明蒙版编辑后再生成");
  AppendFingerprintFlag(fp, masks->GetLinked(mask));
  AppendFingerprintFlag(fp, masks->GetDisabled(mask));
  AppendFingerprintFlag(fp, masks->GetInverted(mask));
  AppendFingerprintFlag(fp, masks->GetClipping(mask));
  AIArtHandle art = nullptr;
  ThrowIfSdkError(masks->GetArt(mask, &art), "读取不透明蒙版");
  AppendFingerprintValue(fp, art);
  if (art != nullptr) FingerprintMaskContent(suites, art, depth, counters, fp);
}

}  // namespace pexa
