#include "prepress/uv/reverse_uv.h"

#include <algorithm>
#include <cmath>

#include "artwork/clip/clipper.h"
#include "artwork/craft/craft_host_context.h"
#include "artwork/craft/craft_limits.h"
#include "artwork/craft/craft_suites.h"
#include "artwork/geometry/polygon_ops.h"
#include "core/errors.h"
#include "core/suites/host_call.h"

namespace pexa {
namespace {

// The host's geometric bounds: the path alone, without its stroke.
constexpr int32_t kGeometricBounds = 2;
constexpr char kNoUniqueFrame[] = "无法确定唯一外框，请只选中一个包围内部 UV 的闭合外框";
constexpr char kFrameAppearance[] = "外框或其编组带有实时效果或透明蒙版，请先将外框扩展为闭合路径";

double TotalArea(const clip::PathsD& paths) {
  double area = 0;
  for (const clip::PathD& p : paths) area += clip::Area(p);
  return std::abs(area);
}

}  // namespace

void CollectReverseUvCandidates(ReverseUvCollector& collector, AIArtHandle art, int depth) {
  RequireOrThrow(depth < kMaxCraftNesting && collector.visited.size() < kMaxSnapshotObjects &&
                     collector.visited.insert(art).second,
                 "逆向 UV 选区过于复杂");
  const CraftSuites& suites = *collector.engine.Suites();
  const AIArtSuite* arts = suites.Art();
  int32_t attributes = 0;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtUserAttr, art, kArtHidden, &attributes), "读取逆向 UV 可见性");
  if ((attributes & kArtHidden) != 0) return;
  int16_t type = 0;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtType, art, &type), "读取逆向 UV 对象类型");
  if (type == kAIGroupArt) {
    ASBoolean clipped = 0;
    ThrowIfSdkError(HostCall(suites.Group(), &AIGroupSuite::GetGroupClipped, art, &clipped), "读取逆向 UV 剪切组");
    if (clipped == 0) {
      for (AIArtHandle child : suites.ListChildArt(art)) CollectReverseUvCandidates(collector, child, depth + 1);
      return;
    }
  }
  if (type == kAIPathArt) {
    ASBoolean guide = 0;
    ThrowIfSdkError(HostCall(suites.Path(), &AIPathSuite::GetPathGuide, art, &guide), "读取逆向 UV 参考线");
    if (guide != 0) return;
  }
  AIRealRect bounds{};
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtBoundsWithOptions, art, nullptr, kGeometricBounds, &bounds),
                  "读取逆向 UV 几何边界");
  collector.candidates.push_back({art, bounds});
}

bool CraftOutlineEngine::IsClosedFrameShape(AIArtHandle art, int depth) {
  RequireOrThrow(depth < kMaxCraftNesting, "逆向 UV 外框层级过深");
  int16_t type = 0;
  ThrowIfSdkError(HostCall(suites_->Art(), &AIArtSuite::GetArtType, art, &type), "读取逆向 UV 外框类型");
  if (type == kAIPathArt) {
    ASBoolean closed = 0, guide = 0;
    ThrowIfSdkError(HostCall(suites_->Path(), &AIPathSuite::GetPathClosed, art, &closed), "读取外框闭合状态");
    ThrowIfSdkError(HostCall(suites_->Path(), &AIPathSuite::GetPathGuide, art, &guide), "读取外框参考线状态");
    return closed != 0 && guide == 0 && HostCall(suites_->Art(), &AIArtSuite::IsArtClipping, art) == 0;
  }
  if (type == kAICompoundPathArt) {
    if (HostCall(suites_->Art(), &AIArtSuite::IsArtClipping, art) != 0) return false;
    const std::vector<AIArtHandle> members = suites_->ListChildArt(art);
    if (members.empty()) return false;
    for (AIArtHandle member : members)
      if (!IsClosedFrameShape(member, depth + 1)) return false;
    return true;
  }
  return false;
}

void CraftOutlineEngine::CheckFrameAppearance(AIArtHandle art, bool recurse, int depth) {
  RequireOrThrow(depth < kMaxCraftNesting, "逆向 UV 外框外观层级过深");
  AIArtStyleHandle style = nullptr;
  ThrowIfSdkError(HostCall(suites_->ArtStyle(), &AIArtStyleSuite::GetArtStyle, art, &style), "读取逆向 UV 外框外观");
  AIMaskRef mask = nullptr;
  ThrowIfSdkError(HostCall(suites_->Mask(), &AIMaskSuite::GetMask, art, &mask), "读取逆向 UV 外框蒙版");
  RequireOrThrow(mask == nullptr || HostCall(suites_->Mask(), &AIMaskSuite::GetDisabled, mask) != 0, kFrameAppearance);
  if (style != nullptr) {
    int32_t features = 0;
    ThrowIfSdkError(HostCall(suites_->ArtStyle(), &AIArtStyleSuite::GetArtStyleFeatures, style, kArtStyleHasEffects,
                             &features),
                    "读取逆向 UV 外框外观");
    RequireOrThrow((features & kArtStyleHasEffects) == 0, kFrameAppearance);
  }
  if (recurse)
    for (AIArtHandle child : suites_->ListChildArt(art)) CheckFrameAppearance(child, true, depth + 1);
}

void CraftOutlineEngine::RemoveFrameFromWorkingCopy(AIArtHandle frame, AIArtHandle copies) {
  RequireOrThrow(frame != copies && IsWithinContainer(*suites_, frame, copies), "逆向 UV 外框副本归属无效");
  const AIArtSuite* arts = suites_->Art();
  AIArtHandle parent = nullptr;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtParent, frame, &parent), "读取外框副本归属");
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::DisposeArt, frame), "移除工作副本中的外框填色");
  while (parent != nullptr && parent != copies && suites_->ListChildArt(parent).empty()) {
    RequireOrThrow(IsWithinContainer(*suites_, parent, copies), "逆向 UV 工作组归属无效");
    AIArtHandle above = nullptr;
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtParent, parent, &above), "读取外框工作组归属");
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::DisposeArt, parent), "清理空的外框工作组");
    parent = above;
  }
}

ReverseUvFrame FindReverseUvFrame(CraftOutlineEngine& engine, AIArtHandle copies) {
  const CraftSuites& suites = *engine.Suites();
  ReverseUvCollector collector{engine, {}, {}};
  for (AIArtHandle child : suites.ListChildArt(copies)) CollectReverseUvCandidates(collector, child, 0);
  const std::vector<ReverseUvCandidate>& candidates = collector.candidates;
  RequireOrThrow(candidates.size() >= 2, "请同时选中一个闭合外框和内部 UV 图形");
  AIRealRect u = candidates.front().bounds;
  for (const ReverseUvCandidate& c : candidates) {
    u.left = std::min(u.left, c.bounds.left);
    u.top = std::max(u.top, c.bounds.top);
    u.right = std::max(u.right, c.bounds.right);
    u.bottom = std::min(u.bottom, c.bounds.bottom);
  }
  const double t = engine.ArcTolerance();
  double best = 0;
  bool ambiguous = false;
  ReverseUvFrame frame;
  for (const ReverseUvCandidate& c : candidates) {
    const AIRealRect& b = c.bounds;
    if (!(b.left - t <= u.left && b.right + t >= u.right && b.top + t >= u.top && b.bottom - t <= u.bottom)) continue;
    if (!engine.IsClosedFrameShape(c.art, 0)) continue;
    clip::PathsD region = engine.ReadOutlineRegion(c.art, 0);
    const double a = TotalArea(region);
    if (a <= 1e-10) continue;
    const double epsilon = std::max(1e-8, std::max(a, best) * 1e-10);
    if (a > best + epsilon) {
      frame = {c.art, std::move(region)};
      best = a;
      ambiguous = false;
    } else if (std::abs(a - best) <= epsilon) {
      ambiguous = true;
    }
  }
  RequireOrThrow(frame.art != nullptr && !ambiguous, kNoUniqueFrame);
  engine.CheckFrameAppearance(frame.art, true, 0);
  AIArtHandle at = frame.art;
  for (int step = 0; at != copies; ++step) {
    RequireOrThrow(step < kMaxCraftNesting, "逆向 UV 外框祖先层级过深");
    AIArtHandle parent = nullptr;
    ThrowIfSdkError(HostCall(suites.Art(), &AIArtSuite::GetArtParent, at, &parent), "核对逆向 UV 外框祖先");
    RequireOrThrow(parent != nullptr, "逆向 UV 外框脱离工作区");
    engine.CheckFrameAppearance(parent, false, 0);
    at = parent;
  }
  return frame;
}

clip::PathsD ReverseUvRegions(CraftOutlineEngine& engine, const ReverseUvFrame& frame, const clip::PathsD& paint) {
  RequireOrThrow(!paint.empty(), "外框内没有可镂空的 UV 图形");
  const double t = engine.ArcTolerance();
  const clip::PathsD grown = OffsetPaths(frame.region, 2 * t, 0, 4, t);
  RequireOrThrow(DifferencePaths(paint, grown).empty(), "选中的 UV 超出了外框实际形状，请调整外框或选区");
  RequireOrThrow(!IntersectPaths(frame.region, paint).empty(), "选中的 UV 与外框没有重合区域");
  clip::PathsD result = DifferencePaths(frame.region, paint);
  RequireOrThrow(!result.empty(), "内部 UV 已覆盖整个外框，没有可生成的逆向区域");
  return result;
}

}  // namespace pexa
