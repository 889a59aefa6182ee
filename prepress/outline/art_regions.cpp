// The underbase selection walk: what each object paints and what it clears of the paint below,
// read as vectors where the appearance allows and sampled where it does not.
#include "prepress/outline/art_regions.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "artwork/craft/craft_host_context.h"
#include "artwork/craft/craft_limits.h"
#include "artwork/craft/craft_suites.h"
#include "core/errors.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"
#include "prepress/engine/craft_outline_engine.h"
#include "prepress/outline/coverage_sample.h"
#include "prepress/outline/region_stack.h"

namespace pexa {
namespace {

constexpr int kMaxDieCutNesting = 70;
// Slightly below 1, so that rounding in the host's opacity does not force sampling.
constexpr double kFullOpacity = 0.999999;
// Style features that need the rendered look: fill and stroke effects, and the others the
// host marks as not drawable from the path alone.
constexpr int32_t kSampledFeatures = 0x100C4;
constexpr char kDieCutSpot[] = "pexa_cut";

// A paint flag that is set with the colour "none" still paints nothing.
bool Visible(ASBoolean paint, const AIColor& color) { return paint != 0 && color.kind != kNoneColor; }

// The sampled region of one object: what it covers, and what it covers opaquely.
RegionPair SampledPair(CraftOutlineEngine& engine, AIArtHandle art, bool inkWeighted) {
  // Both outlines come from one sample, so paint and knockout rest on the same pixels.
  const CoverageSample sample = engine.SampleCoverage(art, inkWeighted, engine.Params().tone);
  return {engine.CoverageOutlines(sample, false), engine.CoverageOutlines(sample, true)};
}

}  // namespace

bool IsBlankColor(const PaintColor& color) {
  int32_t model = color.kind;
  if (color.kind == 5) {
    if (color.tintPercent < 0.01) return true;
    // The tint is not applied to the components: a spot colour whose CMYK definition sums to 50 is
    // not blank even at 1 % tint.
    model = color.spotModel;
  }
  const double* c = color.comps;
  switch (model) {
    case 1:
      return c[0] + c[1] + c[2] + c[3] < 0.1;
    case 2:
      return std::min({c[0], c[1], c[2]}) > 254.8;
    case 3:
      return c[0] < 0.01;
    case 4:
      return c[0] > 99.9 && std::abs(c[1]) + std::abs(c[2]) < 0.1;
    default:
      return false;
  }
}

// Reduces the colour to four ink percentages and compares them with the wanted inks. This decides
// only whether the colour paints; knockout is settled by the caller.
bool CraftOutlineEngine::PassesInkFilter(const AIColor& color) {
  PaintColor pc;
  std::string scratch;
  suites_->ReadPaintColor(pc, color, scratch, 0);
  if (pc.kind == 0) return false;
  int32_t model = pc.kind;
  double factor = 1;
  if (pc.kind == 5) {
    model = pc.spotModel;
    factor = pc.tintPercent / 100;
  }
  double ink[4] = {0, 0, 0, 0};
  const double* c = pc.comps;
  if (model == 1) {
    for (int i = 0; i < 4; ++i) ink[i] = c[i] * factor;
  } else if (model == 3) {
    ink[3] = c[0] * factor;
  } else if (model == 2) {
    // Takes out as much black as possible, then expresses the rest relative to what remains. RGB
    // (128, 64, 0) gives k = 0.498 and the inks 0, 50, 100 and 49.8.
    const double k = 1 - std::max({c[0], c[1], c[2]}) / 255;
    ink[3] = k * 100 * factor;
    // For pure black 1 - k is zero; the first three inks then stay at 0.
    if (k < 0.999999)
      for (int i = 0; i < 3; ++i) ink[i] = ((1 - c[i] / 255 - k) / (1 - k)) * 100 * factor;
  } else {
    // Models without an ink conversion cannot match, so "only" rejects them and the other filters
    // let them through.
    if (params_.whiteVector && IsBlankColor(pc)) return false;
    return params_.filter != "only";
  }
  // Here white means every ink within the tolerance: at tolerance 5, inks of 3, 4, 0 and 0 are
  // rejected. The small addend absorbs rounding.
  if (params_.whiteVector && std::max({ink[0], ink[1], ink[2], ink[3]}) <= params_.tolerance + 1e-8) return false;
  if (params_.filter == "none") return true;
  bool match = true;
  for (int i = 0; i < 4; ++i)
    if (std::abs(ink[i] - params_.ink[static_cast<size_t>(i)]) > params_.tolerance) match = false;
  // A filter other than "none" and "only" keeps the colours that do not match. One ink outside the
  // tolerance is enough for a mismatch.
  return params_.filter == "only" ? match : !match;
}

// True when the object's look cannot be taken from its paths. The type is passed separately and
// matters only in the last test, so a caller can ask about the appearance alone by passing a group
// type.
bool CraftOutlineEngine::NeedsCoverageSampling(AIArtHandle art, int16_t type) {
  AIMaskRef mask = nullptr;
  ThrowIfSdkError(HostCall(suites_->Mask(), &AIMaskSuite::GetMask, art, &mask), "读取铺底不透明度蒙版");
  AIArtStyleHandle style = nullptr;
  ThrowIfSdkError(HostCall(suites_->ArtStyle(), &AIArtStyleSuite::GetArtStyle, art, &style), "读取铺底对象外观");
  int32_t flags = 0;
  int32_t kind = kAISimpleStyle;
  // An object without a style keeps the defaults, a simple style with no features.
  if (style != nullptr) {
    ThrowIfSdkError(HostCall(suites_->ArtStyle(), &AIArtStyleSuite::GetArtStyleFeatures, style, -1, &flags),
                    "读取铺底外观类型");
    ThrowIfSdkError(HostCall(suites_->ArtStyle(), &AIArtStyleSuite::GetArtStyleKind, style, &kind), "读取铺底外观类型");
    // The host keeps the kind as a 16-bit value.
    kind = static_cast<int16_t>(kind);
  }
  if (kind == kAIComplexStyle) return true;
  // A disabled mask does not affect the look, so it does not force sampling.
  if (mask != nullptr && HostCall(suites_->Mask(), &AIMaskSuite::GetDisabled, mask) == 0) return true;
  if (HostCall(suites_->BlendStyle(), &AIBlendStyleSuite::GetOpacity, art) < kFullOpacity) return true;
  if (HostCall(suites_->BlendStyle(), &AIBlendStyleSuite::GetBlendingMode, art) != 0) return true;
  if ((flags & kSampledFeatures) != 0) return true;
  return type != kAIGroupArt && type != kAIPathArt && type != kAICompoundPathArt && type != kAITextFrameArt;
}

bool CraftOutlineEngine::IsDieCutStroke(const AIPathStyle& style) {
  // The colour kind is tested before the name is read, because the custom colour member is
  // meaningful only for that kind.
  if (!(params_.width > 0) || Visible(style.fillPaint, style.fill.color) ||
      !Visible(style.strokePaint, style.stroke.color) || style.stroke.color.kind != kCustomColor)
    return false;
  HostString name;
  ThrowIfSdkError(HostCall(suites_->CustomColor(), &AICustomColorSuite::GetCustomColorName,
                           style.stroke.color.c.c.color, name.get()),
                  "读取刀线专色名称");
  return name.Utf8() == kDieCutSpot;
}

// Returns only if every path inside is closed; the first open one throws. A compound path without
// children passes.
void CraftOutlineEngine::CheckDieCutLine(AIArtHandle art, int depth) {
  RequireOrThrow(depth < kMaxDieCutNesting, "刀线路径层级过深");
  int16_t type = 0;
  ThrowIfSdkError(HostCall(suites_->Art(), &AIArtSuite::GetArtType, art, &type), "读取刀线路径类型");
  if (type == kAICompoundPathArt) {
    for (AIArtHandle child : suites_->ListChildArt(art)) CheckDieCutLine(child, depth + 1);
    return;
  }
  RequireOrThrow(type == kAIPathArt, "刀线必须为闭合路径");
  ASBoolean closed = 0;
  ThrowIfSdkError(HostCall(suites_->Path(), &AIPathSuite::GetPathClosed, art, &closed), "读取刀线闭合状态");
  RequireOrThrow(closed != 0, "请先闭合所选刀线，再生成出血线");
}

clip::PathsD CraftOutlineEngine::ExpandTextCoverage(AIArtHandle text) {
  AIArtHandle copy = nullptr;
  ThrowIfSdkError(HostCall(ArtConverter(), &AIArtConverterSuite::OutlineCopy, text, kPlaceInsideOnTop, workspace,
                           kConvertText | kConvertStrokes | kConvertFills, &copy),
                  "展开文字与描边覆盖");
  // No copy means the text covers nothing, which is not an error.
  if (copy == nullptr) return {};
  // Checked before the copy is read and deleted, so that DisposeArt cannot hit the original text
  // or art outside the workspace.
  RequireOrThrow(copy != text && IsWithinContainer(*suites_, copy, workspace), "宿主轮廓没有留在本次工作区");
  clip::PathsD region = ReadOutlineRegion(copy, 0);
  ThrowIfSdkError(HostCall(suites_->Art(), &AIArtSuite::DisposeArt, copy), "清理展开轮廓");
  return region;
}

// Returns what the object paints and what it clears below. The order of tests matters: hidden art
// and guides drop out first, then complex looks are sampled whole, and only the rest is read by
// type. Objects that contribute no paint add to `skipped` in the hidden, guide and path branches.
RegionPair CraftOutlineEngine::CollectArtRegions(AIArtHandle art, int depth) {
  RequireOrThrow(depth < kMaxCraftNesting, "铺底选区层级过深");
  const AIArtSuite* arts = suites_->Art();
  int16_t type = 0;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtType, art, &type), "读取铺底对象类型");
  int32_t attributes = 0;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtUserAttr, art, kArtHidden, &attributes), "读取铺底对象可见性");
  if ((attributes & kArtHidden) != 0) {
    ++skipped;
    return {};
  }
  if (type == kAIPathArt) {
    ASBoolean guide = 0;
    ThrowIfSdkError(HostCall(suites_->Path(), &AIPathSuite::GetPathGuide, art, &guide), "读取铺底参考线状态");
    if (guide != 0) {
      ++skipped;
      return {};
    }
  }

  // Comes before the group branch, so a group with its own opacity or mask is sampled as a whole
  // and its children are not visited.
  if (NeedsCoverageSampling(art, type)) {
    const bool image = type == kAIRasterArt || type == kAIPlacedArt;
    // A sample has no separate colours to filter by, so only images may be sampled while an ink
    // filter is on.
    RequireOrThrow(image || params_.filter == "none", "复杂外观暂不支持油墨筛选，请先扩展外观或关闭筛选");
    if (image) ++imagesSampled;
    return SampledPair(*this, art, image ? params_.whiteImage : params_.whiteVector);
  }

  if (type == kAIGroupArt) {
    ASBoolean clipped = 0;
    ThrowIfSdkError(HostCall(suites_->Group(), &AIGroupSuite::GetGroupClipped, art, &clipped), "读取铺底剪切组");
    std::vector<AIArtHandle> children = suites_->ListChildArt(art);
    RegionStack stack;
    clip::PathsD clipRegion;
    // Goes from the end of the child list to its start. The direction matters, because a knockout
    // clears only the paint below it.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (clipped != 0 && HostCall(arts, &AIArtSuite::IsArtClipping, *it) != 0) {
        // Clipping children add to the mask and do not paint themselves.
        clipRegion = UnionPathSets(clipRegion, ReadOutlineRegion(*it, 0));
        continue;
      }
      stack.Push(CollectArtRegions(*it, depth + 1));
    }
    RegionPair pair = stack.Take();
    if (clipped != 0) {
      RequireOrThrow(!clipRegion.empty(), "剪切组缺少有效蒙版轮廓");
      // The knockout is clipped as well: outside the mask the group must not clear what lies
      // below.
      pair.paint = IntersectPaths(pair.paint, clipRegion);
      pair.knockout = IntersectPaths(pair.knockout, clipRegion);
    }
    return pair;
  }

  if (type == kAITextFrameArt) {
    // Tests that depend on colour need the fills of the single outlines, so the text is converted
    // and walked again; otherwise its whole coverage is enough.
    if (params_.whiteVector || params_.filter != "none") {
      AIArtHandle parent = nullptr;
      // Read before the conversion, while the text's handle is still valid; afterwards only
      // `converted` is used.
      ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtParent, art, &parent), "读取文字副本归属");
      AIArtHandle converted = art;
      ThrowIfSdkError(HostCall(ArtConverter(), &AIArtConverterSuite::ConvertTextToOutlines, &converted),
                      "展开文字油墨区域");
      RequireOrThrow(converted != nullptr && parent != nullptr && IsWithinContainer(*suites_, converted, parent),
                     "文字转曲结果未留在本次工作区");
      return CollectArtRegions(converted, depth + 1);
    }
    clip::PathsD region = ExpandTextCoverage(art);
    return {region, region};
  }

  // A path or compound path.
  std::string scratch;
  const AIPathStyle style = suites_->FingerprintPathStyle(art, nullptr, scratch);
  const bool fillVisible = Visible(style.fillPaint, style.fill.color);
  const bool strokeVisible = Visible(style.strokePaint, style.stroke.color);
  if (!fillVisible && !strokeVisible) {
    ++skipped;
    return {};
  }
  // A die-cut line stands for the area it encloses, not for its stroke, and it ignores the ink
  // filter.
  if (IsDieCutStroke(style)) {
    CheckDieCutLine(art, 0);
    clip::PathsD region = ReadOutlineRegion(art, 0);
    return {region, region};
  }
  // A single colour test cannot tell where a gradient fades to white, so it is sampled by ink.
  if (params_.whiteVector && ((fillVisible && style.fill.color.kind == kGradient) ||
                              (strokeVisible && style.stroke.color.kind == kGradient)))
    return SampledPair(*this, art, true);

  RegionPair fill;
  if (fillVisible) {
    clip::PathsD region = ReadOutlineRegion(art, 0);
    // The filter removes only the paint: a rejected fill still clears what lies below unless it
    // overprints. The copy must come before the move on the next line.
    if (PassesInkFilter(style.fill.color)) fill.paint = region;
    if (style.fill.overprint == 0) fill.knockout = std::move(region);
  }
  RegionPair stroke;
  if (strokeVisible) {
    clip::PathsD region = OutlineStroke(art, style.stroke, 0);
    if (PassesInkFilter(style.stroke.color)) stroke.paint = region;
    if (style.stroke.overprint == 0) stroke.knockout = std::move(region);
  }
  RegionPair result = ComposeRegionPair(fill, stroke);
  // Counted even when a knockout remains; that knockout is still returned.
  if (result.paint.empty()) ++skipped;
  return result;
}

}  // namespace pexa
