#include "artwork/craft/art_snapshot_build.h"

#include <unordered_set>
#include <utility>

#include "artwork/craft/craft_limits.h"
#include "artwork/craft/fingerprint.h"
#include "artwork/craft/mask_content_fingerprint.h"
#include "artwork/craft/snapshot_counters.h"
#include "core/errors.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"

namespace pexa {
namespace {

constexpr const char* kTooComplex = "图层过于复杂，请拆分后识别（最多 20000 个对象）";
constexpr int32_t kStateAttrs = kArtLocked | kArtHidden;
constexpr double kFullOpacity = 0.9999;

int32_t KindOf(int16_t type, bool layerGroup) {
  if (layerGroup) return kLayerKind;
  switch (type) {
    case kAIGroupArt: return kGroupKind;
    case kAIPathArt: return kPathKind;
    case kAICompoundPathArt: return kCompoundKind;
    case kAITextFrameArt: return kTextKind;
    default: return kOtherKind;
  }
}

// The state of one BuildArtSnapshot call.
class SnapshotWalk {
 public:
  SnapshotWalk(CraftSuites& suites, ArtSnapshot& snapshot) : suites_(suites), snapshot_(snapshot) {}

  // Appends the item of `art` and, after it, those of its children; returns its index.
  int32_t SnapshotArtObject(AIArtHandle art, int32_t parentIndex, bool inheritedEffects, int depth) {
    RequireOrThrow(depth <= kMaxCraftNesting && snapshot_.items.size() < kMaxSnapshotObjects, kTooComplex);
    RequireOrThrow(visited_.insert(art).second, "图稿层级循环或对象重复");
    const auto index = static_cast<int32_t>(snapshot_.items.size());
    snapshot_.items.emplace_back();
    ArtSnapshotItem item;
    item.parentIndex = parentIndex;
    item.art = art;
    item.documentScale = snapshot_.documentScale;
    std::string fp;

    const AIArtSuite* arts = suites_.Art();
    int16_t type = 0;
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtType, art, &type), "读取对象类型");
    ASBoolean layerGroup = false;
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::IsContainerType, art, &layerGroup), "读取图层容器类型");
    int32_t state = 0;
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtUserAttr, art, kStateAttrs, &state), "读取对象锁定和隐藏状态");
    HostString name;
    ASBoolean defaultName = false;
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtName, art, name.get(), &defaultName), "读取对象名称");
    item.kind = KindOf(type, layerGroup != 0);

    double opacity = 1.0;
    int32_t blendMode = 0;
    if (!layerGroup) {
      opacity = HostCall(suites_.BlendStyle(), &AIBlendStyleSuite::GetOpacity, art);
      blendMode = HostCall(suites_.BlendStyle(), &AIBlendStyleSuite::GetBlendingMode, art);
    }
    // Below 0.9999 (not 1) so that an opacity read back from a percentage still counts as full.
    item.marked = inheritedEffects || state != 0 || opacity < kFullOpacity || blendMode != 0;

    AppendFingerprintValue(fp, art);
    AppendFingerprintValue(fp, parentIndex);
    AppendFingerprintValue(fp, type);
    AppendFingerprintFlag(fp, layerGroup != 0);
    AppendFingerprintValue(fp, state);
    AppendFingerprintText(fp, name.Utf8());
    AppendFingerprintNumber(fp, opacity);
    AppendFingerprintValue(fp, blendMode);
    AIArtStyleHandle style = nullptr;
    ThrowIfSdkError(HostCall(suites_.ArtStyle(), &AIArtStyleSuite::GetArtStyle, art, &style), "读取对象外观");
    AppendFingerprintValue(fp, style);

    if (!layerGroup) {
      ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtBoundsWithOptions, art, nullptr, kNoStrokeBounds, &item.bounds),
                      "读取对象边界");
      AppendFingerprintBounds(fp, item.bounds);
    } else {
      AppendLayerState(art, item, fp);
    }

    switch (item.kind) {
      case kPathKind:
      case kCompoundKind: AppendMemberPaths(art, item, fp); break;
      case kTextKind: AppendText(art, item, fp); break;
      case kOtherKind: {
        uint64_t stamp = 0;
        ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetContentTimeStamp, art, kFingerprintStampOptions, &stamp),
                        "读取选区内容状态");
        AppendFingerprintValue(fp, stamp);
        break;
      }
      case kGroupKind: {
        ASBoolean clipped = false;
        ThrowIfSdkError(HostCall(suites_.Group(), &AIGroupSuite::GetGroupClipped, art, &clipped), "读取剪切组");
        item.clippedGroup = clipped != 0;
        AppendFingerprintFlag(fp, item.clippedGroup);
        break;
      }
      default: break;
    }
    if (item.IsContainer()) AppendChildren(art, index, item, fp, depth);

    AIMaskRef mask = nullptr;
    ThrowIfSdkError(HostCall(suites_.Mask(), &AIMaskSuite::GetMask, art, &mask), "读取对象不透明蒙版");
    FingerprintOpacityMask(suites_, mask, fp, counters_, 0);

    CheckSnapshotBytes(counters_, fp.size());
    counters_.fingerprintBytes += fp.size();
    item.fingerprint = std::move(fp);
    snapshot_.items[static_cast<size_t>(index)] = std::move(item);
    return index;
  }

 private:
  void AppendLayerState(AIArtHandle art, ArtSnapshotItem& item, std::string& fp) {
    AILayerHandle layer = nullptr;
    ThrowIfSdkError(HostCall(suites_.Art(), &AIArtSuite::GetLayerOfArt, art, &layer), "读取子图层");
    ASBoolean visible = false;
    ThrowIfSdkError(HostCall(suites_.Layer(), &AILayerSuite::GetLayerVisible, layer, &visible), "读取子图层显示状态");
    ASBoolean editable = false;
    ThrowIfSdkError(HostCall(suites_.Layer(), &AILayerSuite::GetLayerEditable, layer, &editable), "读取子图层锁定状态");
    item.marked = item.marked || !visible || !editable;
    AppendFingerprintValue(fp, layer);
    AppendFingerprintFlag(fp, visible != 0);
    AppendFingerprintFlag(fp, editable != 0);
  }

  void AppendMemberPaths(AIArtHandle art, ArtSnapshotItem& item, std::string& fp) {
    const std::vector<AIArtHandle> members = CollectCompoundMembers(suites_, art);
    AppendFingerprintValue<uint64_t>(fp, members.size());
    const AIPathSuite* paths = suites_.Path();
    for (AIArtHandle member : members) {
      AppendFingerprintValue(fp, member);
      uint16_t count = 0;
      ThrowIfSdkError(HostCall(paths, &AIPathSuite::GetPathSegmentCount, member, &count), "读取路径锚点数");
      CountSnapshotAnchors(counters_, count, "图层锚点过多，请拆分后识别（最多 200000 个锚点）");
      ASBoolean closed = false;
      ThrowIfSdkError(HostCall(paths, &AIPathSuite::GetPathClosed, member, &closed), "读取路径闭合状态");
      ASBoolean guide = false;
      ThrowIfSdkError(HostCall(paths, &AIPathSuite::GetPathGuide, member, &guide), "读取参考线");
      double area = 0;
      ThrowIfSdkError(HostCall(paths, &AIPathSuite::GetPathArea, member, &area), "读取路径面积");
      item.pathArea += area;
      item.hasGuide = item.hasGuide || guide != 0;
      const AIPathStyle style = suites_.FingerprintPathStyle(member, item.paths.empty() ? &item : nullptr, fp);
      item.isClipPath = item.isClipPath || style.clip != 0;
      AppendFingerprintValue(fp, count);
      AppendFingerprintFlag(fp, closed != 0);
      AppendFingerprintFlag(fp, guide != 0);
      AppendFingerprintNumber(fp, area);
      PathRecord record;
      record.closed = closed != 0;
      record.evenOdd = style.evenodd != 0;
      record.segments.resize(count);
      if (count > 0) {
        ThrowIfSdkError(HostCall(paths, &AIPathSuite::GetPathSegments, member, 0, count, record.segments.data()),
                        "批量读取路径锚点");
      }
      for (const AIPathSegment& s : record.segments) AppendFingerprintSegment(fp, s);
      item.paths.push_back(std::move(record));
      CheckSnapshotBytes(counters_, fp.size());
    }
  }

  void AppendText(AIArtHandle art, ArtSnapshotItem& item, std::string& fp) {
    std::string text;
    suites_.SnapshotTextFrame(art, item, text, SnapshotBytesLeft(counters_, fp.size()));
    AppendFingerprintText(fp, text);
    item.textFingerprint = std::move(text);
    CountSnapshotText(counters_, item.textRuns.size());
  }

  void AppendChildren(AIArtHandle art, int32_t index, ArtSnapshotItem& item, std::string& fp, int depth) {
    const std::vector<AIArtHandle> children = suites_.ListChildArt(art);
    AppendFingerprintValue<uint64_t>(fp, children.size());
    for (AIArtHandle child : children) {
      const int32_t at = SnapshotArtObject(child, index, item.marked, depth + 1);
      item.childIndices.push_back(at);
      const HostRect& bounds = snapshot_.items[static_cast<size_t>(at)].bounds;
      if (item.kind != kLayerKind) continue;
      item.bounds = item.childIndices.size() == 1 ? bounds : UnionHostRects(item.bounds, bounds);
    }
  }

  CraftSuites& suites_;
  ArtSnapshot& snapshot_;
  std::unordered_set<AIArtHandle> visited_;
  SnapshotCounters counters_;
};

}  // namespace

ArtSnapshot BuildArtSnapshot(CraftSuites& suites, const std::vector<AIArtHandle>& targets,
                             std::string selectionFingerprint) {
  ArtSnapshot snapshot;
  snapshot.documentScale = suites.ReadDocumentScale();
  snapshot.contextFingerprint = std::move(selectionFingerprint);
  SnapshotWalk walk(suites, snapshot);
  for (AIArtHandle target : targets) snapshot.rootIndices.push_back(walk.SnapshotArtObject(target, -1, false, 0));
  return snapshot;
}

}  // namespace pexa
