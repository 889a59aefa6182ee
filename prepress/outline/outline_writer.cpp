// The outline written into the output layer: a compound path filled with the ink (underbase) or
// a group of stroked outer paths (Bleed Outline), every path's style read back.
#include "prepress/outline/outline_writer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "artwork/art/colors.h"
#include "artwork/clip/clipper.h"
#include "artwork/craft/craft_host_context.h"
#include "artwork/craft/craft_suites.h"
#include "artwork/geometry/curve_fit.h"
#include "artwork/geometry/flatten_simplify_smooth.h"
#include "artwork/geometry/polygon_ops.h"
#include "core/errors.h"
#include "core/suites/host_call.h"
#include "prepress/engine/craft_outline_engine.h"

namespace pexa {
namespace {

constexpr double kPointsPerMm = 2.834645669291339;
constexpr double kCornerCosine = 0.95;
constexpr char kTooManyAnchors[] = "铺底锚点过多，请降低精度或分批生成";

int32_t HostJoin(int32_t join) {
  return join == 0 ? kAIRoundJoin : join == 1 ? kAIBevelJoin : kAIMiterJoin;
}

}  // namespace

clip::PathsD MergeOuterOutlines(const clip::PathsD& paths) {
  clip::ClipperD clipper(kClipperPrecision);
  clipper.AddSubject(paths);
  clip::PolyTreeD tree;
  RequireOrThrow(clipper.Execute(clip::ClipType::Union, clip::FillRule::NonZero, tree), "无法合并出血线外轮廓");
  clip::PathsD outers;
  for (const auto& node : tree) outers.push_back(node->Polygon());
  return outers;
}

AIArtHandle CraftOutlineEngine::WriteOutlines(const RegionPair& pair, AIArtHandle container, const AIColor& ink) {
  const bool bleed = params_.width > 0;
  const double k = kPointsPerMm / scale_;
  clip::PathsD contours = OffsetPaths(pair.paint, params_.offset * k, params_.join, params_.miter, arcTolerance_);
  if (bleed) contours = MergeOuterOutlines(contours);
  RequireOrThrow(!contours.empty(), bleed ? "选区没有可生成出血线的外轮廓" : "没有可生成的覆盖轮廓，请检查筛选条件或减小内缩量");

  std::erase_if(contours, [](const clip::PathD& c) { return c.size() < 3; });
  size_t total = 0;
  for (const clip::PathD& c : contours) {
    total += c.size();
    RequireOrThrow((bleed || c.size() <= kMaxOutlinePathSegments) && total <= kMaxOutlineAnchorsTotal, kTooManyAnchors);
  }
  RequireOrThrow(total > 0, "铺底轮廓为空");

  std::vector<std::vector<HostPathSegment>> fitted;
  if (bleed) {
    const bool smooth = rendered > 0 && !pathRead;
    const double tolerance = smooth ? 72 / (params_.dpi * scale_) : 0.015 * k;
    fitted = FitClosedPathsToCurves(contours, tolerance, smooth);
  }
  const bool uvShaped = uvRasterUsed && !params_.hasReverse;
  double smoothTolerance = arcTolerance_;
  if (uvShaped) smoothTolerance = std::max(smoothTolerance, params_.uvSmoothing * k / 4);
  const bool clamp = uvShaped && params_.uvSmoothing > 0;

  const AIArtSuite* arts = suites_->Art();
  AIArtHandle outline = nullptr;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::NewArt, bleed ? kAIGroupArt : kAICompoundPathArt, kPlaceInsideOnTop,
                           container, &outline),
                  "创建轮廓容器");
  RequireOrThrow(outline != nullptr && IsWithinContainer(*suites_, outline, container), "轮廓容器归属无效");

  const AIPathSuite* paths = suites_->Path();
  for (size_t i = 0; i < contours.size(); ++i) {
    std::vector<HostPathSegment> segments =
        bleed ? fitted[i] : SmoothPolygonToSegments(contours[i], smoothTolerance, clamp, kCornerCosine);
    RequireOrThrow(segments.size() <= kMaxOutlinePathSegments, kTooManyAnchors);
    AIArtHandle path = nullptr;
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::NewArt, kAIPathArt, kPlaceInsideOnBottom, outline, &path),
                    "创建铺底闭合轮廓");
    const auto count = static_cast<uint16_t>(segments.size());
    ThrowIfSdkError(HostCall(paths, &AIPathSuite::SetPathSegmentCount, path, count), "设置铺底轮廓锚点数");
    ThrowIfSdkError(HostCall(paths, &AIPathSuite::SetPathSegments, path, uint16_t{0}, count, segments.data()),
                    "写入铺底轮廓曲线");
    ThrowIfSdkError(HostCall(paths, &AIPathSuite::SetPathClosed, path, ASBoolean{1}), "闭合铺底轮廓");

    AIPathStyle style{};
    if (bleed) {
      style.strokePaint = 1;
      style.stroke.color = ink;
      style.stroke.overprint = params_.overprint ? 1 : 0;
      style.stroke.width = params_.width * k;
      style.stroke.cap = kAIButtCap;
      style.stroke.join = HostJoin(params_.join);
      style.stroke.miterLimit = params_.miter;
    } else {
      style.fillPaint = 1;
      style.fill.color = ink;
      style.fill.overprint = params_.overprint ? 1 : 0;
    }
    ThrowIfSdkError(HostCall(suites_->PathStyle(), &AIPathStyleSuite::SetPathStyle, path, &style, 0, 0),
                    "设置轮廓专色与叠印");

    std::string scratch;
    const AIPathStyle back = suites_->FingerprintPathStyle(path, nullptr, scratch);
    if (bleed) {
      const bool same = back.fillPaint == 0 && back.strokePaint != 0 && SameColor(back.stroke.color, ink) &&
                        (back.stroke.overprint != 0) == params_.overprint &&
                        std::abs(back.stroke.width - style.stroke.width) <= 1e-5 &&
                        back.stroke.join == style.stroke.join && back.stroke.dash.length == 0 &&
                        (params_.join != 2 || std::abs(back.stroke.miterLimit - params_.miter) <= 1e-5);
      RequireOrThrow(same, "出血线的描边属性未正确写入");
    } else {
      const bool same = back.fillPaint != 0 && back.strokePaint == 0 && SameColor(back.fill.color, ink) &&
                        (back.fill.overprint != 0) == params_.overprint;
      RequireOrThrow(same, "铺底专色或叠印未生效");
    }
  }
  return outline;
}

}  // namespace pexa
