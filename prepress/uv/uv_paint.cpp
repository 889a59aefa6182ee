// A UV copy painted object by object, each change read back.
#include <string>
#include <vector>

#include "artwork/art/colors.h"
#include "artwork/craft/text_range_ref.h"
#include "artwork/craft/working_copy.h"
#include "core/errors.h"
#include "core/suites/host_call.h"
#include "core/text_engine/text_engine_suites.h"
#include "prepress/uv/uv_copies.h"
#include "prepress/uv/uv_raster_outline.h"
#include "sdk/suites/ate_application_paint.h"
#include "sdk/suites/ate_char_features.h"
#include "sdk/suites/ate_text_range.h"

namespace pexa {
namespace {

constexpr double kFullOpacity = 0.999999;
constexpr int32_t kRasterFeatures = 0x100C4;
constexpr char kPaintStage[] = "创建文字 UV 颜色";
constexpr char kCheckStage[] = "校验文字 UV 颜色";

// One counted text engine reference, given back through its suite's Release.
template <class Suite, class Ref>
class EngineRef {
 public:
  explicit EngineRef(const Suite* suite) : suite_(suite) {}
  ~EngineRef() {
    // Nothing is left to do with a reference the engine will not take back.
    if (ref_ != nullptr) (void)HostCall(suite_, &Suite::Release, ref_);
  }
  EngineRef(const EngineRef&) = delete;
  EngineRef& operator=(const EngineRef&) = delete;
  // Meant to be filled once per object: a second fill would overwrite the held reference without
  // releasing it. That is why the loops below declare a new holder on each pass.
  Ref* Out() { return &ref_; }
  Ref Get() const { return ref_; }

 private:
  const Suite* suite_;
  Ref ref_ = nullptr;
};
using Features = EngineRef<ATECharFeaturesSuite, ATECharFeaturesRef>;
using Paint = EngineRef<ATEApplicationPaintSuite, ATEApplicationPaintRef>;

const ATETextRangeSuite* Ranges() { return gTextEngineSuites.textRange; }
const ATECharFeaturesSuite* CharFeatures() { return gTextEngineSuites.charFeatures; }

// What one character is to show after painting. The default equality lets neighbouring characters
// with the same pair be painted as one run.
struct Effective {
  bool fill;
  bool stroke;
  bool operator==(const Effective&) const = default;
};

// One side of a character read back: its on state, and when on its colour and overprint.
using GetOn = ATEErr (*ATECharFeaturesSuite::*)(ATECharFeaturesRef, ATEBool8*, ATEBool8*);
using GetColor = ATEErr (*ATECharFeaturesSuite::*)(ATECharFeaturesRef, ATEBool8*, ATEApplicationPaintRef*);
// The three member pointers select the fill or the stroke getters, so both sides go through the
// same checks. A side that should be off is done once its state is confirmed, because its colour
// and overprint have no effect.
void VerifySide(CraftSuites& suites, ATECharFeaturesRef features, GetOn getOn, GetColor getColor, GetOn getOverprint,
                bool expected, const AIColor& color, bool overprint) {
  const ATECharFeaturesSuite* f = CharFeatures();
  ATEBool8 assigned = 0, on = 0;
  ThrowIfSdkError(HostCall(f, getOn, features, &assigned, &on), kCheckStage);
  RequireOrThrow(assigned != 0 && (on != 0) == expected, "UV 文字填色未完整生效");
  if (!expected) return;
  Paint paint(gTextEngineSuites.applicationPaint);
  // Cleared before each further getter, so that a yes left from the previous call cannot pass for
  // an answer to this one.
  assigned = 0;
  ThrowIfSdkError(HostCall(f, getColor, features, &assigned, paint.Out()), kCheckStage);
  RequireOrThrow(assigned != 0 && paint.Get() != nullptr, "UV 文字颜色回读失败");
  AIColor back{};
  ThrowIfSdkError(HostCall(suites.AtePaint(), &AIATEPaintSuite::GetAIColor, paint.Get(), &back), kCheckStage);
  RequireOrThrow(SameColor(back, color), "UV 文字颜色校验失败");
  ATEBool8 printedOver = 0;
  assigned = 0;
  ThrowIfSdkError(HostCall(f, getOverprint, features, &assigned, &printedOver), kCheckStage);
  RequireOrThrow(assigned != 0 && (printedOver != 0) == overprint, "UV 文字叠印未生效");
}

}  // namespace

// The tests stop at the first that asks for a raster. A copy without an art style stays vector,
// since there is no appearance left to inspect.
bool NeedsUvRaster(CraftSuites& suites, AIArtHandle copy, const ArtSnapshotItem& item) {
  if (item.kind == kOtherKind) return true;
  AIMaskRef mask = nullptr;
  ThrowIfSdkError(HostCall(suites.Mask(), &AIMaskSuite::GetMask, copy, &mask), "读取 UV 不透明度蒙版");
  if (mask != nullptr && HostCall(suites.Mask(), &AIMaskSuite::GetDisabled, mask) == 0) return true;
  // The threshold sits just under 1, so full opacity with a small rounding error still counts as
  // opaque, while 0.99 sends the copy to the raster path.
  if (HostCall(suites.BlendStyle(), &AIBlendStyleSuite::GetOpacity, copy) < kFullOpacity) return true;
  if (HostCall(suites.BlendStyle(), &AIBlendStyleSuite::GetBlendingMode, copy) != 0) return true;
  const AIArtStyleSuite* styles = suites.ArtStyle();
  // Checked this late because the tests above do not need these functions: a copy they already
  // send to the raster path never depends on them.
  RequireOrThrow(styles->GetArtStyleKind != nullptr && styles->GetArtStyleFeatures != nullptr, "UV 外观接口不完整");
  AIArtStyleHandle style = nullptr;
  ThrowIfSdkError(HostCall(styles, &AIArtStyleSuite::GetArtStyle, copy, &style), "读取 UV 对象外观");
  if (style == nullptr) return false;
  int32_t kind = kAISimpleStyle;
  ThrowIfSdkError(HostCall(styles, &AIArtStyleSuite::GetArtStyleKind, style, &kind), "读取 UV 外观类型");
  int32_t features = 0;
  ThrowIfSdkError(HostCall(styles, &AIArtStyleSuite::GetArtStyleFeatures, style, -1, &features), "读取 UV 外观类型");
  // Either condition is enough. A simple style still needs a raster when it shares a bit with the
  // mask: features 0x4 does, features 0x8 does not.
  return kind == kAIComplexStyle || (features & kRasterFeatures) != 0;
}

// The recursion ends at paths, which carry the guide flag themselves; for other art, such as a
// compound path, the flag is cleared on the paths inside it.
void ConvertGuidesToUvPaths(const CraftSuites& suites, AIArtHandle art) {
  int16_t type = 0;
  ThrowIfSdkError(HostCall(suites.Art(), &AIArtSuite::GetArtType, art, &type), "读取 UV 轮廓类型");
  if (type == kAIPathArt) {
    ThrowIfSdkError(HostCall(suites.Path(), &AIPathSuite::SetPathGuide, art, ASBoolean{0}), "将选中的参考线转为 UV 路径");
    return;
  }
  for (AIArtHandle child : suites.ListChildArt(art)) ConvertGuidesToUvPaths(suites, child);
}

// Needs one entry in item.textRuns per character, because entry i is applied to character i. A
// side is painted where both `plan` and that entry ask for it; elsewhere it is switched off
// explicitly rather than left as it was.
void ApplyUvToTextCopy(CraftSuites& suites, AIArtHandle copy, const ArtSnapshotItem& item, const TextPaintPlan& plan,
                       const AIColor& color, bool overprint) {
  TextRangeRef range = suites.ReadTextRange(copy);
  const ATETextRangeSuite* ranges = Ranges();
  int32_t start = 0, size = 0;
  ThrowIfSdkError(HostCall(ranges, &ATETextRangeSuite::GetStart, range.Get(), &start), kPaintStage);
  ThrowIfSdkError(HostCall(ranges, &ATETextRangeSuite::GetSize, range.Get(), &size), kPaintStage);
  RequireOrThrow(size >= 0 && static_cast<size_t>(size) == item.textRuns.size(), "UV 文字副本长度发生变化");
  Paint paint(gTextEngineSuites.applicationPaint);
  ThrowIfSdkError(HostCall(suites.AtePaint(), &AIATEPaintSuite::CreateATEApplicationPaint, &color, paint.Out()),
                  kPaintStage);

  std::vector<Effective> wanted;
  wanted.reserve(item.textRuns.size());
  for (const TextRun& run : item.textRuns) wanted.push_back({plan.fill && run.fillVisible, plan.stroke && run.strokeVisible});

  // The clone is what gets moved from run to run, so `range` keeps covering the whole text and
  // `start` stays a valid base for the offsets.
  ATETextRangeRef cloned = nullptr;
  ThrowIfSdkError(HostCall(ranges, &ATETextRangeSuite::Clone, range.Get(), &cloned), kPaintStage);
  TextRangeRef part(cloned);
  const ATECharFeaturesSuite* f = CharFeatures();
  // Joins equal neighbours into one write. With start 5 and the characters fill, fill, stroke, the
  // first pass covers 5 to 7 and the second 7 to 8, the end being exclusive. Empty text skips both
  // loops.
  for (size_t begin = 0; begin < wanted.size();) {
    size_t end = begin + 1;
    while (end < wanted.size() && wanted[end] == wanted[begin]) ++end;
    const Effective e = wanted[begin];
    ThrowIfSdkError(HostCall(ranges, &ATETextRangeSuite::SetRange, part.Get(), start + static_cast<int32_t>(begin),
                             start + static_cast<int32_t>(end)),
                    kPaintStage);
    // A fresh feature set for each run keeps a colour or overprint set for one run from being
    // carried into the next, where that side may be off.
    Features features(f);
    ThrowIfSdkError(HostCall(f, &ATECharFeaturesSuite::Initialize, features.Out()), kPaintStage);
    ThrowIfSdkError(HostCall(f, &ATECharFeaturesSuite::SetFill, features.Get(), ATEBool8{e.fill}), kPaintStage);
    ThrowIfSdkError(HostCall(f, &ATECharFeaturesSuite::SetStroke, features.Get(), ATEBool8{e.stroke}), kPaintStage);
    if (e.fill) {
      ThrowIfSdkError(HostCall(f, &ATECharFeaturesSuite::SetFillColor, features.Get(), paint.Get()), kPaintStage);
      ThrowIfSdkError(HostCall(f, &ATECharFeaturesSuite::SetFillOverprint, features.Get(), ATEBool8{overprint}),
                      kPaintStage);
    }
    if (e.stroke) {
      ThrowIfSdkError(HostCall(f, &ATECharFeaturesSuite::SetStrokeColor, features.Get(), paint.Get()), kPaintStage);
      ThrowIfSdkError(HostCall(f, &ATECharFeaturesSuite::SetStrokeOverprint, features.Get(), ATEBool8{overprint}),
                      kPaintStage);
    }
    ThrowIfSdkError(HostCall(ranges, &ATETextRangeSuite::SetLocalCharFeatures, part.Get(), features.Get()),
                    kPaintStage);
    begin = end;
  }

  // Reading one character at a time means no feature can be mixed within the range, so one
  // reported as unassigned is a failure and not just a difference between neighbours.
  for (size_t i = 0; i < wanted.size(); ++i) {
    const auto at = start + static_cast<int32_t>(i);
    ThrowIfSdkError(HostCall(ranges, &ATETextRangeSuite::SetRange, part.Get(), at, at + 1), kCheckStage);
    Features features(f);
    ThrowIfSdkError(HostCall(ranges, &ATETextRangeSuite::GetUniqueCharFeatures, part.Get(), features.Out()),
                    kCheckStage);
    VerifySide(suites, features.Get(), &ATECharFeaturesSuite::GetFill, &ATECharFeaturesSuite::GetFillColor,
               &ATECharFeaturesSuite::GetFillOverprint, wanted[i].fill, color, overprint);
    VerifySide(suites, features.Get(), &ATECharFeaturesSuite::GetStroke, &ATECharFeaturesSuite::GetStrokeColor,
               &ATECharFeaturesSuite::GetStrokeOverprint, wanted[i].stroke, color, overprint);
  }
}

// Walks copy and snapshot together, pairing children by position. A copy ends in one of four ways:
// replaced by a raster, descended into as a container, painted as text, or painted as a path or
// compound path. Only the first adds to the result, so a group with two rasterized children and
// one painted path answers 2.
uint64_t ApplyUvToCopy(CraftSuites& suites, AIArtHandle copy, int32_t itemIndex, const ArtSnapshot& snapshot,
                       const AIColor& color, bool overprint, std::unordered_set<AIArtHandle>& painted, double dpi) {
  RequireOrThrow(painted.insert(copy).second, "UV 副本对象重复");
  const ArtSnapshotItem& item = snapshot.items.at(static_cast<size_t>(itemIndex));
  suites.VerifyCopyGeometry(copy, item);
  // Tested before the container branch, so a group with its own opacity or mask is rendered whole
  // and its children are not visited. `copy` has been deleted when RasterizeUvOutline returns,
  // hence the immediate return.
  if (NeedsUvRaster(suites, copy, item)) {
    RasterizeUvOutline(suites, copy, item, color, overprint, dpi);
    return 1;
  }

  if (item.IsContainer()) {
    // Listed once, before any child is painted: a rasterized child is deleted and its raster joins
    // this container, and a list taken later would no longer line up with childIndices.
    const std::vector<AIArtHandle> children = suites.ListChildArt(copy);
    RequireOrThrow(children.size() == item.childIndices.size(), "UV 副本结构不一致");
    uint64_t rasterized = 0;
    for (size_t i = 0; i < children.size(); ++i) {
      const int32_t childIndex = item.childIndices[i];
      // The clip path is handled here and kept out of the recursion. Down there a path with
      // neither fill nor stroke is given one, which would print the clipping shape.
      if (item.clippedGroup && snapshot.items.at(static_cast<size_t>(childIndex)).isClipPath) {
        std::string scratch;
        AIPathStyle style = suites.FingerprintPathStyle(children[i], nullptr, scratch);
        style.fillPaint = 0;
        style.strokePaint = 0;
        ThrowIfSdkError(HostCall(suites.PathStyle(), &AIPathStyleSuite::SetPathStyle, children[i], &style, 0, 0),
                        "保留 UV 剪切轮廓");
        continue;
      }
      rasterized += ApplyUvToCopy(suites, children[i], childIndex, snapshot, color, overprint, painted, dpi);
    }
    return rasterized;
  }

  if (item.kind == kTextKind) {
    // A private copy, because the loop below changes visibility flags and the snapshot must stay
    // as it was taken.
    ArtSnapshotItem plan = item;
    ArtSnapshotItem fresh;
    std::string text;
    suites.SnapshotTextFrame(copy, fresh, text);
    RequireOrThrow(text == item.textFingerprint, "UV 文字副本校验失败");
    // Has to hold before painting: threaded frames share one story, so colouring the copy's
    // characters could reach the original text.
    RequireOrThrow(!ThreadedTogether(suites, copy, item.art), "UV 文字副本与原稿仍然串接");
    TextPaintPlan sides;
    for (TextRun& run : plan.textRuns) {
      // A character with neither fill nor stroke gets a fill so that it still yields UV; one with
      // a stroke alone keeps just the stroke. This comes before the two sums, so that text made up
      // of such characters still sets sides.fill.
      if (!run.fillVisible && !run.strokeVisible) run.fillVisible = true;
      sides.fill = sides.fill || run.fillVisible;
      sides.stroke = sides.stroke || run.strokeVisible;
    }
    ApplyUvToTextCopy(suites, copy, plan, sides, color, overprint);
    return 0;
  }

  std::string scratch;
  // The current style is the base for the write below, so whatever is not changed here, such as an
  // existing positive stroke width, is written back as read.
  AIPathStyle style = suites.FingerprintPathStyle(copy, nullptr, scratch);
  if (item.hasGuide) ConvertGuidesToUvPaths(suites, copy);
  // A path that paints nothing, as a guide may, still has to give ink. A closed one gets a fill
  // and an open one a stroke.
  if (style.fillPaint == 0 && style.strokePaint == 0) {
    AIArtHandle path = copy;
    // Closure is asked of a single path, so the first member answers for the whole compound. An
    // empty compound leaves the question to the copy itself.
    if (item.kind == kCompoundKind) {
      const std::vector<AIArtHandle> members = suites.ListChildArt(copy);
      if (!members.empty()) path = members.front();
    }
    ASBoolean closed = 0;
    ThrowIfSdkError(HostCall(suites.Path(), &AIPathSuite::GetPathClosed, path, &closed), "读取 UV 路径闭合状态");
    if (closed != 0) {
      style.fillPaint = 1;
    } else {
      style.strokePaint = 1;
      // Written as a negated test so that zero, negative and not-a-number widths all become 1; a
      // width of 0.25 is kept.
      if (!(style.stroke.width > 0)) style.stroke.width = 1.0;
    }
  }
  if (style.fillPaint != 0) {
    style.fill.color = color;
    style.fill.overprint = overprint ? 1 : 0;
  }
  if (style.strokePaint != 0) {
    style.stroke.color = color;
    style.stroke.overprint = overprint ? 1 : 0;
  }
  // Clip paths of clipped groups are dealt with by their parent. One that arrives here, for
  // instance as the copy first passed in, is to be painted, so it stops being a clip.
  if (item.isClipPath) style.clip = 0;
  ThrowIfSdkError(HostCall(suites.PathStyle(), &AIPathStyleSuite::SetPathStyle, copy, &style, 0, 0),
                  "设置所选内容的 UV 颜色");
  const AIPathStyle back = suites.FingerprintPathStyle(copy, nullptr, scratch);
  // Fill and stroke are compared as on or off, since the host may report another non-zero value
  // than the one written. Colour and overprint are compared just for a side that is on.
  bool same = (back.fillPaint != 0) == (style.fillPaint != 0) && (back.strokePaint != 0) == (style.strokePaint != 0);
  if (style.fillPaint != 0)
    same = same && SameColor(back.fill.color, color) && (back.fill.overprint != 0) == overprint;
  if (style.strokePaint != 0)
    same = same && SameColor(back.stroke.color, color) && (back.stroke.overprint != 0) == overprint;
  RequireOrThrow(same, "所选内容的 UV 颜色或叠印未生效");
  return 0;
}

}  // namespace pexa
