#include "artwork/craft/mask_content_fingerprint.h"

#include <unordered_set>
#include <vector>

#include "artwork/craft/craft_limits.h"
#include "artwork/craft/craft_suites.h"
#include "artwork/craft/fingerprint.h"
#include "core/errors.h"
#include "core/suites/host_call.h"

namespace pexa {
namespace {

constexpr const char* kTooComplex = "不透明蒙版过于复杂或层级循环";
constexpr int32_t kStateAttrs = kArtLocked | kArtHidden;

// One mask art's walk: a visited set of its own, the counters and fingerprint of the snapshot.
class MaskContentWalk {
 public:
  MaskContentWalk(CraftSuites& suites, int maskDepth, SnapshotCounters& counters, std::string& fp)
      : suites_(suites), maskDepth_(maskDepth), counters_(counters), fp_(fp) {}

  void Visit(AIArtHandle art, int depth) {
    // The mask art itself lies one below its mask, whose own depth check already guards it, so
    // 60 nested masks reach "不透明蒙版层级过深" rather than this text.
    RequireOrThrow(depth <= kMaxCraftNesting || visited_.empty(), kTooComplex);
    RequireOrThrow(++counters_.maskObjects <= kMaxSnapshotObjects, kTooComplex);
    RequireOrThrow(visited_.insert(art).second, kTooComplex);

    const AIArtSuite* arts = suites_.Art();
    int16_t type = 0;
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtType, art, &type), "读取不透明蒙版类型");
    int32_t state = 0;
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtUserAttr, art, kStateAttrs, &state), "读取不透明蒙版状态");
    AIRealRect bounds{};
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtBoundsWithOptions, art, nullptr, kNoStrokeBounds, &bounds),
                    "读取不透明蒙版边界");
    AIArtStyleHandle style = nullptr;
    ThrowIfSdkError(HostCall(suites_.ArtStyle(), &AIArtStyleSuite::GetArtStyle, art, &style), "读取不透明蒙版外观");
    AppendFingerprintValue(fp_, art);
    AppendFingerprintValue(fp_, type);
    AppendFingerprintValue(fp_, state);
    AppendFingerprintValue(fp_, style);
    AppendFingerprintBounds(fp_, bounds);
    AppendFingerprintNumber(fp_, HostCall(suites_.BlendStyle(), &AIBlendStyleSuite::GetOpacity, art));
    AppendFingerprintValue<int32_t>(fp_, HostCall(suites_.BlendStyle(), &AIBlendStyleSuite::GetBlendingMode, art));

    if (type == kAIPathArt) {
      AppendPath(art);
    } else if (type == kAITextFrameArt) {
      ArtSnapshotItem scratch;
      std::string text;
      suites_.SnapshotTextFrame(art, scratch, text, SnapshotBytesLeft(counters_, fp_.size()));
      CountSnapshotText(counters_, scratch.textRuns.size());
      AppendFingerprintText(fp_, text);
    } else if (type != kAIGroupArt && type != kAICompoundPathArt) {
      uint64_t stamp = 0;
      ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetContentTimeStamp, art, kFingerprintStampOptions, &stamp),
                      "读取不透明蒙版内容时间戳");
      AppendFingerprintValue(fp_, stamp);
    }
    CheckSnapshotBytes(counters_, fp_.size());

    const std::vector<AIArtHandle> children = suites_.ListChildArt(art);
    AppendFingerprintValue<uint64_t>(fp_, children.size());
    for (AIArtHandle child : children) Visit(child, depth + 1);

    AIMaskRef nested = nullptr;
    ThrowIfSdkError(HostCall(suites_.Mask(), &AIMaskSuite::GetMask, art, &nested), "读取嵌套不透明蒙版");
    FingerprintOpacityMask(suites_, nested, fp_, counters_, maskDepth_ + 1);
  }

 private:
  void AppendPath(AIArtHandle path) {
    suites_.FingerprintPathStyle(path, nullptr, fp_);
    const AIPathSuite* paths = suites_.Path();
    uint16_t count = 0;
    ThrowIfSdkError(HostCall(paths, &AIPathSuite::GetPathSegmentCount, path, &count), "读取不透明蒙版路径");
    CountSnapshotAnchors(counters_, count, "不透明蒙版锚点过多");
    ASBoolean closed = false;
    ThrowIfSdkError(HostCall(paths, &AIPathSuite::GetPathClosed, path, &closed), "读取不透明蒙版闭合状态");
    AppendFingerprintValue(fp_, count);
    AppendFingerprintFlag(fp_, closed != 0);
    if (count == 0) return;
    segments_.resize(count);
    ThrowIfSdkError(HostCall(paths, &AIPathSuite::GetPathSegments, path, 0, count, segments_.data()),
                    "读取不透明蒙版锚点");
    for (const AIPathSegment& s : segments_) AppendFingerprintSegment(fp_, s);
  }

  CraftSuites& suites_;
  const int maskDepth_;
  SnapshotCounters& counters_;
  std::string& fp_;
  std::unordered_set<AIArtHandle> visited_;
  std::vector<AIPathSegment> segments_;
};

}  // namespace

void FingerprintMaskContent(CraftSuites& suites, AIArtHandle maskArt, int maskDepth, SnapshotCounters& counters,
                            std::string& fp) {
  MaskContentWalk(suites, maskDepth, counters, fp).Visit(maskArt, maskDepth + 1);
}

}  // namespace pexa
