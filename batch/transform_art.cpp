/*
 * Applies one move, turn and scale to each target and answers with counts and the resulting boxes
 * as JSON. RunTransformArt validates the options first, then acquires suites and resolves targets,
 * and only then edits art, so a refused request changes nothing. Refusals return kNoErr with
 * success false and a message in text; host failures return their code. Items, targets and line
 * scales are matched by index throughout.
 */
#include "batch/transform_art.h"

#include <cmath>
#include <cstdio>

#include "artwork/art/clip_bounds.h"
#include "artwork/masks/opacity_masks.h"
#include "batch/item_run.h"
#include "core/log.h"
#include "core/raw_json/raw_json.h"
#include "platform/win32.h"

namespace pexa {
namespace {

constexpr int32_t kRoundCornersOption = 4096;  // cornerPolicy 1
constexpr int32_t kKeepCornersOption = 2048;   // cornerPolicy 2

std::string Probe() {
  return R"({"type":"success","msg":"ok","data":{"probe":true,"appearanceSafe":1,"exactTargets":1,"quickClone":1,)"
         R"("scaleStrokes":1,"resizePreferences":1,"version":25}})";
}

// Exact comparison: a turn of 360 degrees or a scale of 1.0000001 still goes through the host.
bool IsIdentity(const ItemTransform& t) {
  return t.tx == 0 && t.ty == 0 && t.rotateDeg == 0 && t.scaleX == 1 && t.scaleY == 1;
}

// The corner option and whether patterns are transformed; false when either key is present but
// the two are not both usable.
bool ReadResizeOptions(const std::string& payload, int32_t* corner, bool* patterns) {
  *corner = 0;
  *patterns = true;
  // The keys come as a pair. With neither, the option stays 0 and patterns are transformed; with
  // one alone, the request is refused. Policy 2 with patterns false gives 2048 and false.
  if (FindRawJsonKey(payload, "cornerPolicy") == nullptr && FindRawJsonKey(payload, "transformPatterns") == nullptr)
    return true;
  double policy = 0;
  if (!ReadRawJsonNumber(payload, "cornerPolicy", &policy) || (policy != 1 && policy != 2)) return false;
  if (!ReadRawJsonBool(payload, "transformPatterns", patterns)) return false;
  *corner = policy == 1 ? kRoundCornersOption : kKeepCornersOption;
  return true;
}

}  // namespace

// presetItems and presetTargets are handed on to the shared item steps. failedOut may be null, and
// is written only when the loop runs to its end.
ASErr RunTransformArt(const SPBasicSuite* basic, const std::string& payload, std::string& text, bool& success,
                      const std::vector<TransformItem>* presetItems, int32_t* failedOut,
                      const std::vector<AIArtHandle>* presetTargets) {
  success = false;
  text = "变换失败";
  const DWORD start = GetTickCount();
  std::vector<TransformItem> parsed;
  const std::vector<TransformItem>* run = nullptr;
  if (!OpenItemRun(payload, Probe, presetItems, ParseTransformItems, parsed, "缺少变换条目 items", run, text, success))
    return kNoErr;
  const std::vector<TransformItem>& items = *run;
  int32_t corner = 0;
  bool patterns = true;
  if (!ReadResizeOptions(payload, &corner, &patterns)) {
    text = "圆角或图案缩放设置无效";
    return kNoErr;
  }
  bool scaleStrokes = false;
  if (!ReadRawJsonBool(payload, "scaleStrokes", &scaleStrokes)) scaleStrokes = false;
  std::vector<double> lineScales(items.size(), 1.0);
  if (scaleStrokes) {
    for (size_t i = 0; i < items.size(); ++i) {
      const ItemTransform& t = items[i].transform;
      // Stroke width follows the geometric mean of both scales: 4 and 9 give 2 * 3 = 6. Taking the
      // roots separately keeps the product from overflowing, and the absolute values let mirrored
      // items through.
      lineScales[i] = std::sqrt(std::fabs(t.scaleX)) * std::sqrt(std::fabs(t.scaleY));
      // A zero scale gives 0 and is refused here, before any art is edited. The negated comparison
      // also catches NaN.
      if (!std::isfinite(lineScales[i]) || !(lineScales[i] > 0)) {
        text = "描边缩放倍率无效，请检查目标尺寸";
        return kNoErr;
      }
    }
  }
  ItemRunSuites suites(basic);
  bool maskFailed = false;
  if (ASErr code = suites.Acquire(&maskFailed)) {
    if (maskFailed) WriteLogLine("transform art mask suite unavailable");
    return code;
  }
  std::vector<const double*> itemBounds;
  // Pointers rather than copies, so the items must outlive the target check.
  for (const TransformItem& item : items) itemBounds.push_back(item.bounds);
  std::vector<AIArtHandle> targets;
  bool proven = false;
  if (ASErr code =
          ProveItemTargets(suites, "transform art", payload, itemBounds, presetTargets, &targets, text, &proven))
    return code;
  // No error but not proven means a refusal: success is still false.
  if (!proven) return kNoErr;

  int32_t transformed = 0, skipped = 0, failed = 0, masks = 0;
  std::string boundsText;
  for (size_t l = 0; l < items.size(); ++l) {
    const ItemTransform& t = items[l].transform;
    if (IsIdentity(t)) {
      ++skipped;
    } else {
      AIRealMatrix matrix{};
      ASErr code = ItemMatrixForHost(basic, t, items[l].bounds, &matrix);
      if (code == kNoErr)
        code = TransformArtVerifyingOpacityMasks(basic, suites.Art(), suites.Transform(), suites.Mask(), targets[l],
                                                 matrix, &masks, scaleStrokes, lineScales[l], patterns, corner);
      // A failed item is only counted and the loop goes on with the next.
      if (code != kNoErr) {
        ++failed;
      } else {
        ++transformed;
      }
    }
    AIRealRect r{};
    // Read for skipped and failed items as well, so the reply's bounds array keeps one entry per
    // item, in item order. A failed read therefore ends the run.
    if (ASErr code = GetArtBoundsClipAware(suites.Art(), targets[l], &r)) return code;
    if (!boundsText.empty()) boundsText += ',';
    boundsText += BoundsText(r);
  }
  if (failedOut != nullptr) *failedOut = failed;
  LogValue("transform art transformed", transformed);
  LogValue("transform art skipped", skipped);
  if (failed > 0) LogValue("transform art failed", failed);
  char line[128];
  std::snprintf(line, sizeof line, "transform art masks transformed: %d", masks);
  WriteLogLine(line);
  // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 is 32
  // ms.
  const uint32_t duration = static_cast<uint32_t>(GetTickCount() - start);
  LogValue("transform art duration ms", static_cast<int32_t>(duration));
  text = R"({"type":"success","msg":"ok","data":{"count":)" + std::to_string(transformed) + R"(,"failed":)" +
         std::to_string(failed) + R"(,"bounds":[)" + boundsText + R"(],"durationMs":)" + std::to_string(duration) +
         "}}";
  success = true;
  return kNoErr;
}

}  // namespace pexa
