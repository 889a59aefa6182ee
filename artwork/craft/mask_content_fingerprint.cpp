#include "artwork/craft/mask_content_fingerprint.h"

#include <unordered_set>
#include <vector>

#include "artwork/art/art_calls.h"
#include "artwork/craft/craft_limits.h"
#include "artwork/craft/craft_suites.h"
#include "artwork/craft/fingerprint.h"
#include "artwork/art/path_calls.h"
#include "core/errors.h"

namespace pexa {
namespace {

constexpr const char* kTooComplex = "不透明蒙版过于复杂或层级循环";
constexpr int32_t kStateAttrs = art_calls::kLockedAttr | art_calls::kHiddenAttr;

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
    ThrowIfSdkError(art_calls::Type(arts, art, &type), "读取不透明蒙版类型");
    int32_t state = 0;
    ThrowIfSdkError(art_calls::UserAttr(arts, art, kStateAttrs, &state), "读取不透明蒙版状态");
    AIRealRect bounds{};
    ThrowIfSdkError(art_calls::BoundsWithOptions(arts, art, nullptr, art_calls::kGeometricBounds, &bounds),
                    "读取不透明蒙版边界");
    AIArtStyleHandle style = nullptr;
    ThrowIfSdkError(suites_.ArtStyle()->GetArtStyle(art, &style), "读取不透明蒙版外观");
    AppendFingerprintValue(fp_, art);
    AppendFingerprintValue(fp_, type);
    AppendFingerprintValue(fp_, state);
    AppendFingerprintValue(fp_, style);
    AppendFingerprintBounds(fp_, bounds);
    AppendFingerprintNumber(fp_, suites_.BlendStyle()->GetOpacity(art));
    AppendFingerprintValue<int32_t>(fp_, suites_.BlendStyle()->GetBlendingMode(art));

    if (type == art_calls::kPathType) {
      AppendPath(art);
    } else if (type == kAITextFrameArt) {
      ArtSnapshotItem scratch;
      std::string text;
      suites_.SnapshotTextFrame(art, scratch, text, SnapshotBytesLeft(counters_, fp_.size()));
      CountSnapshotText(counters_, scratch.textRuns.size());
      AppendFingerprintText(fp_, text);
    } else if (type != art_calls::kGroupType && type != art_calls::kCompoundPathType) {
      uint64_t stamp = 0;
      ThrowIfSdkError(art_calls::ContentTimeStamp(arts, art, &stamp), "读取不透明蒙版内容时间戳");
      AppendFingerprintValue(fp_, stamp);
    }
    CheckSnapshotBytes(counters_, fp_.size());

    const std::vector<AIArtHandle> children = suites_.ListChildArt(art);
    AppendFingerprintValue<uint64_t>(fp_, children.size());
    for (AIArtHandle child : children) Visit(child, depth + 1);

    AIMaskRef nested = nullptr;
    ThrowIfSdkError(suites_.Mask()->GetMask(art, &nested), "读取嵌套不透明蒙版");
    FingerprintOpacityMask(suites_, nested, fp_, counters_, maskDepth_ + 1);
  }

 private:
  void AppendPath(AIArtHandle path) {
    suites_.FingerprintPathStyle(path, nullptr, fp_);
    const AIPathSuite* paths = suites_.Path();
    uint16_t count = 0;
    ThrowIfSdkError(path_calls::SegmentCount(paths, path, &count), "读取不透明蒙版路径");
    CountSnapshotAnchors(counters_, count, "不透明蒙版锚点过多");
    ASBoolean closed = false;
    ThrowIfSdkError(path_calls::Closed(paths, path, &closed), "读取不透明蒙版闭合状态");
    AppendFingerprintValue(fp_, count);
    AppendFingerprintFlag(fp_, closed != 0);
    if (count == 0) return;
    segments_.resize(count);
    ThrowIfSdkError(path_calls::Segments(paths, path, count, segments_.data()), "读取不透明蒙版锚点");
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
