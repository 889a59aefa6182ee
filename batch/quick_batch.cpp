/*
 * Repeats or transforms the current selection after a pattern given in the request. RunQuickBatch
 * wraps Run, which parses the settings, reads the selection, checks each object and joins their
 * boxes, has BuildQuickTransforms turn the pattern into transforms, and hands items to the clone
 * or transform run. The request, the object count and the bounds are checked before artwork is
 * changed. A failure to select the result afterwards becomes a warning in the reply, while an
 * earlier failure throws and RunQuickBatch answers it with an error object.
 */
#include "batch/quick_batch.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "artwork/art/clip_bounds.h"
#include "artwork/selection/whole_editable.h"
#include "batch/clone_batch.h"
#include "batch/quick_batch_context.h"
#include "batch/transform_art.h"
#include "core/errors.h"
#include "core/json/json_parser.h"
#include "core/json/json_writer.h"
#include "core/log.h"
#include "core/raw_json/raw_json.h"
#include "platform/win32.h"

namespace pexa {
namespace {

constexpr double kPointsPerMillimetre = 2.83464566929133;
// In points, tested against the displacement of the furthest copy.
constexpr double kMaxOffset = 10000000;
constexpr int64_t kMaxNewObjects = 5000;

std::string ErrorObject(const std::string& msg) {
  return R"({"type":"error","msg":)" + QuoteJsonString(msg) + R"(,"data":{"backend":"rur","quickProtocol":1}})";
}

std::string Run(const SPBasicSuite* basic, const std::string& payload, QuickMode mode, DWORD start) {
  const JsonValue request = JsonParser(payload, kDefaultJsonMaxBytes, kDefaultJsonMaxValues).Parse();
  const QuickCloneSettings settings = ParseQuickRequest(request, mode);
  QuickBatchContext context(basic);
  context.AcquireSuites();
  const std::vector<AIArtHandle> targets = ReadQuickSelection(context);
  // The count is compared after layer groups were broken up into their contents, so the request
  // has to count objects in the same way.
  RequireOrThrow(targets.size() == static_cast<size_t>(settings.selectionCount), "选区校验失败：请选择完整对象或编组");
  std::vector<AIRealRect> bounds;
  AIRealRect all{0, 0, 0, 0};
  for (size_t i = 0; i < targets.size(); ++i) {
    ValidateWholeEditableArt(context.Art(), context.Layer(), targets[i]);
    AIRealRect r{};
    ThrowIfSdkError(GetArtBoundsClipAware(context.Art(), targets[i], &r), "读取对象边界失败");
    // Here y grows upwards, so top must not lie below bottom; a box of zero width or height
    // passes.
    RequireOrThrow(std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom) &&
                       r.right >= r.left && r.top >= r.bottom,
                   "对象边界无效");
    bounds.push_back(r);
    // The first box seeds the union; starting from the zero box would pull the origin into it.
    if (i == 0) {
      all = r;
    } else {
      all.left = std::min(all.left, r.left);
      all.bottom = std::min(all.bottom, r.bottom);
      all.top = std::max(all.top, r.top);
      all.right = std::max(all.right, r.right);
    }
  }
  const std::vector<ItemTransform> transforms = BuildQuickTransforms(settings, all);
  std::string itemsText;
  bool itemsDone = false;
  std::vector<AIArtHandle> created;
  ASErr code = kNoErr;
  if (mode == QuickMode::kTransform) {
    std::vector<TransformItem> items(targets.size());
    for (size_t i = 0; i < targets.size(); ++i) {
      items[i].bounds[0] = bounds[i].left;
      items[i].bounds[1] = bounds[i].top;
      items[i].bounds[2] = bounds[i].right;
      items[i].bounds[3] = bounds[i].bottom;
      // The transform mode has count 0, for which BuildQuickTransforms returns exactly one entry.
      items[i].transform = transforms.front();
    }
    int32_t failed = 0;
    code = RunTransformArt(basic, "{}", itemsText, itemsDone, &items, &failed, &targets);
    // Tested before code, so that a partial failure is reported with its own advice to undo.
    RequireOrThrow(failed == 0, "RUR变换失败：部分对象或不透明度蒙版未能变换，请撤销本次操作后重试");
  } else {
    std::vector<CloneItem> items(targets.size());
    for (size_t i = 0; i < targets.size(); ++i) {
      items[i].bounds[0] = bounds[i].left;
      items[i].bounds[1] = bounds[i].top;
      items[i].bounds[2] = bounds[i].right;
      items[i].bounds[3] = bounds[i].bottom;
      // Every object gets the same transforms about the same centre, so the selection is repeated
      // as one block.
      items[i].copies = transforms;
    }
    code = RunCloneBatch(basic, "{}", itemsText, itemsDone, &items, &created, &targets);
  }
  ThrowIfSdkError(code, "RUR快速复制失败，请检查画布后再操作");
  RequireOrThrow(itemsDone, itemsText.empty() ? std::string("RUR操作未完成，请检查画布") : itemsText);
  if (mode == QuickMode::kClone)
    RequireOrThrow(created.size() == static_cast<size_t>(settings.count) * targets.size(),
                   "RUR返回副本数量不一致，请检查画布后再操作");

  // Artwork has been changed by now, so a selection failure is kept as text for a warning instead
  // of being thrown, and the original objects are selected as a fallback.
  std::string selectionError;
  try {
    ApplyQuickSelection(context, mode == QuickMode::kClone && settings.selectNew ? created : targets);
  } catch (const std::exception& e) {
    selectionError = e.what();
    WriteLogLine(e.what());
    try {
      ApplyQuickSelection(context, targets);
    } catch (const std::exception& again) {
      selectionError += "；原选区恢复失败，请检查画布";
      WriteLogLine(again.what());
    }
  }
  std::string reply = MakeQuickResult(settings, targets.size(), start, selectionError);
  // Unsigned subtraction stays right even if the tick counter wraps once during the run.
  LogValue("quick clone duration ms", static_cast<int32_t>(static_cast<uint32_t>(GetTickCount() - start)));
  return reply;
}

}  // namespace

bool IsQuickRequest(const std::string& payload) {
  double value = 0;
  return ReadRawJsonNumberAtDepth(payload, "quickProtocol", 1, &value);
}

int32_t ReadQuickInteger(const JsonValue& value, int32_t low, int32_t high) {
  const double x = AsJsonNumber(value);
  // NaN fails the comparisons and is refused; the range test also keeps the cast within int32_t.
  RequireOrThrow(x >= low && x <= high && std::floor(x) == x, "快速复制整数参数无效");
  return static_cast<int32_t>(x);
}

// Every member read here is required even where the mode ignores it, as "offset" does with angle.
QuickCloneSettings ParseQuickRequest(const JsonValue& request, QuickMode mode) {
  QuickCloneSettings s;
  RequireOrThrow(AsJsonNumber(RequireMember(request, "quickProtocol")) == 1, "不支持的快速复制协议");
  const JsonValue& quick = RequireMember(request, "quick");
  s.mode = AsJsonString(RequireMember(quick, "mode"));
  RequireOrThrow(s.mode == "direction" || s.mode == "offset" || s.mode == "rotate" || s.mode == "mirror", "复制方式无效");
  s.count = ReadQuickInteger(RequireMember(quick, "count"), 0, 200);
  RequireOrThrow(mode == QuickMode::kClone ? s.count >= 1 : s.count == 0, "复制方式与原生命令不一致");
  s.selectNew = AsJsonBool(RequireMember(quick, "selectNew"));
  s.direction = ReadQuickInteger(RequireMember(quick, "direction"), 1, 9);
  s.anchor = ReadQuickInteger(RequireMember(quick, "anchor"), 1, 9);
  s.gap = AsJsonNumber(RequireMember(quick, "gap"));
  s.x = AsJsonNumber(RequireMember(quick, "x"));
  s.y = AsJsonNumber(RequireMember(quick, "y"));
  s.angle = AsJsonNumber(RequireMember(quick, "angle"));
  RequireOrThrow(s.gap >= 0 && std::fabs(s.angle) <= 360, "复制参数中包含无效数字");
  s.axis = AsJsonString(RequireMember(quick, "axis"));
  if (s.mode == "mirror")
    RequireOrThrow(s.count == 1 && (s.axis == "horizontal" || s.axis == "vertical"), "镜像参数无效");
  s.selectionCount = ReadQuickInteger(RequireMember(request, "selectionCount"), 1, 50000);
  // 25 objects with 200 copies reach 5000 and pass, 26 do not.
  RequireOrThrow(static_cast<int64_t>(s.selectionCount) * s.count <= kMaxNewObjects,
                 "一次最多新增 5000 个对象，请减少选区或副本份数");
  return s;
}

std::vector<ItemTransform> BuildQuickTransforms(const QuickCloneSettings& s, const AIRealRect& b) {
  const double k = kPointsPerMillimetre;
  const double w = b.right - b.left, h = b.top - b.bottom;
  RequireOrThrow(std::isfinite(w) && std::isfinite(h) && w >= 0 && h >= 0, "无法读取选区尺寸");
  double dx = 0, dy = 0;
  if (s.mode == "direction") {
    const double e = s.gap * k;
    // Direction 6 gives column 1 and row 0, a step to the right by width plus gap; direction 1
    // gives -1 and 1, left and up.
    dx = (((s.direction - 1) % 3) - 1) * (w + e);
    dy = (1 - ((s.direction - 1) / 3)) * (h + e);
    // Direction 5 keeps copies in place on purpose of the grid; in other directions a zero step
    // would stack them on the original.
    RequireOrThrow(s.direction == 5 || dx != 0 || dy != 0, "此方向的选区尺寸为 0，请设置大于 0 的间距");
  } else if (s.mode == "offset") {
    dx = s.x * k;
    dy = -s.y * k;
  }
  const int32_t n = s.count == 0 ? 1 : s.count;
  // The last copy moves furthest, so testing n steps covers all the others.
  RequireOrThrow(std::isfinite(dx * n) && std::isfinite(dy * n) && std::fabs(dx * n) <= kMaxOffset &&
                     std::fabs(dy * n) <= kMaxOffset,
                 "位移过大，请减少位移或副本份数");
  // Anchor 1 gives the top left corner, 5 the centre and 9 the bottom right; the halves survive
  // because w and h are doubles.
  const double px = b.left + w * ((s.anchor - 1) % 3) / 2;
  const double py = b.top - h * ((s.anchor - 1) / 3) / 2;
  RequireOrThrow(std::isfinite(px) && std::isfinite(py), "复制基准点无效");
  std::vector<ItemTransform> out;
  for (int32_t i = 1; i <= n; ++i) {
    ItemTransform t;
    t.tx = dx * i;
    t.ty = dy * i;
    // Angles add up per copy and wrap: at 90 degrees, copy 5 reaches 450, which becomes 90.
    t.rotateDeg = s.mode == "rotate" ? std::fmod(s.angle * i, 360.0) : 0;
    t.scaleX = s.mode == "mirror" && s.axis == "horizontal" ? -1 : 1;
    t.scaleY = s.mode == "mirror" && s.axis == "vertical" ? -1 : 1;
    t.hasCenter = true;
    t.cx = px;
    t.cy = py;
    out.push_back(t);
  }
  return out;
}

ASErr RunQuickBatch(const SPBasicSuite* basic, const std::string& payload, QuickMode mode, std::string& text,
                    bool& success) {
  const DWORD start = GetTickCount();
  success = false;
  try {
    text = Run(basic, payload, mode, start);
    success = true;
  } catch (const std::exception& e) {
    WriteLogLine(e.what());
    text = ErrorObject(e.what());
  }
  return kNoErr;
}

}  // namespace pexa
