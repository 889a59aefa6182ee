// The selected artwork's copies turned into the run's colour regions in stacking order: each
// stroke band before its fill, each image's opaque area, text as outlines, everything cut by the
// clipping groups above it; what trapping cannot handle is refused, hidden art and guides are
// counted and passed over.
#include <stdexcept>

#include "artwork/craft/craft_host_context.h"
#include "artwork/craft/craft_suites.h"
#include "artwork/geometry/polygon_ops.h"
#include "core/errors.h"
#include "core/suites/host_call.h"
#include "prepress/engine/craft_outline_engine.h"
#include "prepress/outline/coverage_contours.h"
#include "prepress/outline/coverage_sample.h"
#include "prepress/trap/image_separations.h"
#include "prepress/trap/trap_run_context.h"
#include "prepress/trap/trap_sampling.h"

namespace pexa {
namespace {

constexpr int kMaxTrapNesting = 60;
constexpr double kOpaqueArt = 0.999999;
constexpr int32_t kComplexFeatureBits = 0x100C4;

size_t PointCount(const clip::PathsD& paths) {
  size_t n = 0;
  for (const clip::PathD& path : paths) n += path.size();
  return n;
}

// The union of the filled regions of a clipped group's clipping children, in child order.
clip::PathsD ClipMaskOf(CraftSuites& suites, CraftOutlineEngine& engine, const std::vector<AIArtHandle>& children) {
  clip::PathsD mask;
  for (AIArtHandle child : children)
    if (HostCall(suites.Art(), &AIArtSuite::IsArtClipping, child))
      mask = UnionPathSets(mask, engine.ReadOutlineRegion(child, 0));
  return mask;
}

bool IsClippedGroup(CraftSuites& suites, AIArtHandle group, const char* stage) {
  ASBoolean clipped = 0;
  ThrowIfSdkError(HostCall(suites.Group(), &AIGroupSuite::GetGroupClipped, group, &clipped), stage);
  return clipped != 0;
}

}  // namespace

bool TrapRunContext::HasComplexAppearance(AIArtHandle art) {
  AIMaskRef mask = nullptr;
  ThrowIfSdkError(HostCall(suites->Mask(), &AIMaskSuite::GetMask, art, &mask), "读取陷印不透明度蒙版");
  AIArtStyleHandle style = nullptr;
  const AIArtStyleSuite* styles = suites->ArtStyle();
  ThrowIfSdkError(HostCall(styles, &AIArtStyleSuite::GetArtStyle, art, &style), "读取陷印外观");
  int32_t features = 0;
  int32_t kind = kAISimpleStyle;
  if (style != nullptr) {
    ThrowIfSdkError(HostCall(styles, &AIArtStyleSuite::GetArtStyleFeatures, style, -1, &features), "读取陷印外观");
    ThrowIfSdkError(HostCall(styles, &AIArtStyleSuite::GetArtStyleKind, style, &kind), "读取陷印外观类型");
  }
  if (kind == kAIComplexStyle) return true;
  if (mask != nullptr && !HostCall(suites->Mask(), &AIMaskSuite::GetDisabled, mask)) return true;
  if (HostCall(suites->BlendStyle(), &AIBlendStyleSuite::GetOpacity, art) < kOpaqueArt) return true;
  if (HostCall(suites->BlendStyle(), &AIBlendStyleSuite::GetBlendingMode, art) != 0) return true;
  return (features & kComplexFeatureBits) != 0;
}

clip::PathsD TrapRunContext::ReadAncestorClip(AIArtHandle target, bool& hasClip) {
  const AIArtSuite* arts = suites->Art();
  clip::PathsD result;
  AIArtHandle parent = nullptr;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtParent, target, &parent), "读取陷印祖先");
  for (int level = 0; parent != nullptr; ++level) {
    RequireOrThrow(level < kMaxTrapNesting, "陷印祖先层级过深");
    ASBoolean layerGroup = 0;
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::IsContainerType, parent, &layerGroup), "读取陷印祖先类型");
    int32_t attributes = 0;
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtUserAttr, parent, kArtHidden | kArtLocked, &attributes),
                    "读取陷印祖先状态");
    RequireOrThrow((attributes & (kArtHidden | kArtLocked)) == 0, "请显示并解锁选区所在编组");
    RequireOrThrow(!HasComplexAppearance(parent), "选区祖先含透明度或复杂外观，请选择完整编组并在副本中扩展后陷印");
    if (!layerGroup && IsClippedGroup(*suites, parent, "读取祖先剪切状态")) {
      const clip::PathsD mask = ClipMaskOf(*suites, *engine, suites->ListChildArt(parent));
      RequireOrThrow(!mask.empty(), "祖先剪切蒙版缺少有效轮廓");
      result = hasClip ? IntersectPaths(result, mask) : mask;
      hasClip = true;
    }
    AIArtHandle next = nullptr;
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtParent, parent, &next), "读取下个陷印祖先");
    parent = next;
  }
  return result;
}

void TrapRunContext::CollectObjects(AIArtHandle art, const clip::PathsD* clip, int depth) {
  if (deadline != nullptr) CheckTrapDeadline(deadline);
  RequireOrThrow(depth < kMaxTrapNesting, "陷印编组层级过深");
  const AIArtSuite* arts = suites->Art();
  int16_t kind = 0;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtType, art, &kind), "读取陷印对象类型");
  int32_t attributes = 0;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtUserAttr, art, kArtHidden, &attributes), "读取陷印对象可见性");
  if ((attributes & kArtHidden) != 0) {
    ++skipped;
    return;
  }
  if (kind == kAIPathArt) {
    ASBoolean guide = 0;
    ThrowIfSdkError(HostCall(suites->Path(), &AIPathSuite::GetPathGuide, art, &guide), "检查陷印参考线");
    if (guide) {
      ++skipped;
      return;
    }
  }
  const bool image = kind == kAIRasterArt || kind == kAIPlacedArt;
  RequireOrThrow(!HasComplexAppearance(art), "选区含透明度、蒙版或复杂外观，请先在副本中拼合／扩展外观后陷印");

  if (image) {
    const AIColor none{};
    if (sampled && settings->images) {
      engine->AcquireRasterSuites();
      RequireOrThrow(engine->Raster()->GetOverprint != nullptr, "图片陷印缺少叠印读取接口");
      CheckImageSeparations(*suites, *engine, art, kind);
      ASBoolean overprint = 0;
      if (kind == kAIRasterArt)
        ThrowIfSdkError(HostCall(engine->Raster(), &AIRasterSuite::GetOverprint, art, &overprint), "读取图片叠印状态");
      SharedColorGrid grid = SampleArtColorGrid(*suites, *engine, art, samplePixels, deadline, clip);
      if (!grid) {
        ++skipped;
      } else {
        if (imageBackground.enabled && !overprint) {
          clip::PathsD background = RemoveTrapImageBackground(*grid, imageBackground);
          if (clip != nullptr) background = IntersectPaths(background, *clip);
          if (!background.empty()) {
            outlinePoints += PointCount(background);
            RequireOrThrow(outlinePoints <= kMaxTrapOutlinePointsPerRun && regions.size() < kMaxTrapRegions,
                           "白底轮廓过多，请分区选择");
            // Paper left where the background was: it takes no trap but hides what lies behind.
            TrapRegion paper;
            paper.outline = std::move(background);
            paper.ink.unsupported = 1;
            paper.colorIndex = static_cast<int64_t>(colours.size());
            colours.push_back(none);
            regions.push_back(std::move(paper));
          }
        }
        AddRegion(TraceAlphaContours(*grid), none, clip, true, overprint != 0, grid);
      }
    } else {
      const CoverageSample sample = engine->SampleCoverage(art, false, false);
      AddRegion(engine->CoverageOutlines(sample, false), none, clip, true, false, nullptr);
    }
    ++images;
    return;
  }

  if (kind == kAIGroupArt) {
    const bool clipped = IsClippedGroup(*suites, art, "读取陷印剪切组");
    const std::vector<AIArtHandle> children = suites->ListChildArt(art);
    clip::PathsD mask;
    if (clipped) {
      mask = ClipMaskOf(*suites, *engine, children);
      RequireOrThrow(!mask.empty(), "剪切组缺少有效轮廓");
      if (clip != nullptr) mask = IntersectPaths(mask, *clip);
    }
    for (AIArtHandle child : children) {
      if (clipped && HostCall(arts, &AIArtSuite::IsArtClipping, child)) continue;
      CollectObjects(child, clipped ? &mask : clip, depth + 1);
    }
    return;
  }

  if (kind == kAITextFrameArt) {
    AIArtHandle parent = nullptr;
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtParent, art, &parent), "读取陷印文字副本归属");
    AIArtHandle outlines = art;
    ThrowIfSdkError(HostCall(engine->ArtConverter(), &AIArtConverterSuite::ConvertTextToOutlines, &outlines),
                    "转曲陷印文字副本");
    RequireOrThrow(outlines != nullptr && outlines != art && parent != nullptr &&
                       IsWithinContainer(*suites, outlines, parent),
                   "文字转曲未生成独立路径副本");
    ++texts;
    CollectObjects(outlines, clip, depth + 1);
    return;
  }

  RequireOrThrow(kind == kAIPathArt || kind == kAICompoundPathArt, "选区含不支持的对象，请先在副本中扩展为路径");
  std::string fingerprint;
  const AIPathStyle style = suites->FingerprintPathStyle(art, nullptr, fingerprint);
  if (style.strokePaint && style.stroke.color.kind != kNoneColor)
    AddRegion(engine->OutlineStroke(art, style.stroke, 0), style.stroke.color, clip, false, style.stroke.overprint != 0,
              nullptr);
  if (style.fillPaint && style.fill.color.kind != kNoneColor)
    AddRegion(engine->ReadOutlineRegion(art, 0), style.fill.color, clip, false, style.fill.overprint != 0, nullptr);
}

}  // namespace pexa
