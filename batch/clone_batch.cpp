#include "batch/clone_batch.h"

#include <cstdio>

#include "artwork/art/clip_bounds.h"
#include "artwork/masks/opacity_masks.h"
#include "batch/item_run.h"
#include "batch/tagged_targets.h"
#include "core/log.h"
#include "core/raw_json/raw_json.h"
#include "core/suites/host_call.h"
#include "platform/win32.h"

namespace pexa {
namespace {

constexpr int16_t kDirectlyAbove = 1;

struct MaskCounters {
  int32_t kept = 0, copied = 0, shared = 0, failed = 0, transformed = 0;
};

// One copy of `target`; the failure text, or empty on success.
std::string MakeCopy(const ItemRunSuites& suites, const std::string& payload, AIArtHandle target,
                     const CloneItem& item, const ItemTransform& t, std::vector<AIArtHandle>* created,
                     MaskCounters* masks, std::string* copiesText, ASErr* lastCode) {
  AIArtHandle copy = nullptr;
  *lastCode = HostCall(suites.Art(), &AIArtSuite::DuplicateArt, target, kDirectlyAbove, target, &copy);
  if (copy != nullptr) created->push_back(copy);
  if (*lastCode != kNoErr || copy == nullptr) return "无法复制对象";
  if ((*lastCode = RemoveCopyTargetTag(suites.Basic(), payload, copy))) return "无法清理副本定位标记";
  if ((*lastCode = CopyOpacityMasksToDuplicate(suites.Art(), suites.Mask(), target, copy, &masks->kept,
                                               &masks->copied, &masks->shared, &masks->failed)))
    return "无法创建独立的不透明度蒙版";
  AIRealMatrix matrix{};
  if ((*lastCode = ItemMatrixForHost(suites.Basic(), t, item.bounds, &matrix))) return "对象或不透明度蒙版变换失败";
  if ((*lastCode = TransformArtVerifyingOpacityMasks(suites.Basic(), suites.Art(), suites.Transform(), suites.Mask(),
                                                     copy, matrix, &masks->transformed, false, 1.0, true, 0)))
    return "对象或不透明度蒙版变换失败";
  AIRealRect r{};
  if ((*lastCode = GetArtBoundsClipAware(suites.Art(), copy, &r))) return "无法读取副本边界";
  if (!copiesText->empty()) *copiesText += ',';
  *copiesText += BoundsText(r);
  return {};
}

std::string Probe() {
  return R"({"type":"success","msg":"ok","data":{"probe":true,"appearanceSafe":1,"exactTargets":1,"quickClone":1,"version":25}})";
}

}  // namespace

ASErr RunCloneBatch(const SPBasicSuite* basic, const std::string& payload, std::string& text, bool& success,
                    const std::vector<CloneItem>* presetItems, std::vector<AIArtHandle>* created,
                    const std::vector<AIArtHandle>* presetTargets) {
  success = false;
  text = "克隆失败";
  const DWORD start = GetTickCount();
  std::vector<CloneItem> parsed;
  const std::vector<CloneItem>* run = nullptr;
  if (!OpenItemRun(payload, Probe, presetItems, ParseCloneItems, parsed, "缺少克隆条目 items", run, text, success))
    return kNoErr;
  const std::vector<CloneItem>& items = *run;
  size_t total = 0;
  for (const CloneItem& item : items) total += item.copies.size();
  if (total == 0) {
    text = "缺少副本定义 copies";
    return kNoErr;
  }
  ItemRunSuites suites(basic);
  bool maskFailed = false;
  if (ASErr code = suites.Acquire(&maskFailed)) {
    if (maskFailed) {
      WriteLogLine("clone batch mask suite unavailable");
      text = "RUR克隆失败：不透明度蒙版套件不可用，请重启 Illustrator 后重试";
    }
    return code;
  }
  std::vector<const double*> itemBounds;
  for (const CloneItem& item : items) itemBounds.push_back(item.bounds);
  std::vector<AIArtHandle> targets;
  bool proven = false;
  if (ASErr code = ProveItemTargets(suites, "clone batch", payload, itemBounds, presetTargets, &targets, text, &proven))
    return code;
  if (!proven) return kNoErr;

  std::vector<AIArtHandle> made;
  MaskCounters masks;
  std::string copiesText;
  std::string failure;
  ASErr lastCode = kNoErr;
  for (size_t n = 0; n < targets.size() && failure.empty(); ++n)
    for (size_t c = 0; c < items[n].copies.size() && failure.empty(); ++c)
      failure = MakeCopy(suites, payload, targets[n], items[n], items[n].copies[c], &made, &masks, &copiesText,
                         &lastCode);
  if (!failure.empty()) {
    bool cleaned = true;
    for (auto it = made.rbegin(); it != made.rend(); ++it)
      if (HostCall(suites.Art(), &AIArtSuite::DisposeArt, *it) != kNoErr) cleaned = false;
    WriteLogLine("clone batch rolled back");
    WriteLogLine(failure.c_str());
    LogValue("clone batch failure code", lastCode);
    if (!cleaned) WriteLogLine("clone batch rollback incomplete");
    text = "RUR克隆失败：" + failure + (cleaned ? "，原对象已保留，请重试" : "，副本清理失败，请撤销本次操作");
    return kNoErr;
  }
  if (created != nullptr) *created = made;
  LogValue("clone batch created", static_cast<int32_t>(made.size()));
  char line[192];
  std::snprintf(line, sizeof line, "clone batch masks: kept %d, copied %d, shared %d, copy failed %d, transformed %d",
                masks.kept, masks.copied, masks.shared, masks.failed, masks.transformed);
  WriteLogLine(line);
  const uint32_t duration = static_cast<uint32_t>(GetTickCount() - start);
  LogValue("clone batch duration ms", static_cast<int32_t>(duration));
  text = R"({"type":"success","msg":"ok","data":{"created":)" + std::to_string(made.size()) + R"(,"copies":[)" +
         copiesText + R"(],"durationMs":)" + std::to_string(duration) + "}}";
  success = true;
  return kNoErr;
}

}  // namespace pexa
