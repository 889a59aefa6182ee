#include <cstdint>

#include "artwork/craft/craft_suites.h"
#include "artwork/craft/fingerprint.h"
#include "artwork/craft/text_range_ref.h"
#include "core/errors.h"
#include "core/suites/host_call.h"
#include "core/text_engine/text_engine_suites.h"
#include "sdk/suites/ate_application_paint.h"
#include "sdk/suites/ate_char_features.h"
#include "sdk/suites/ate_font.h"
#include "sdk/suites/ate_text_frame.h"

namespace pexa {
namespace {

constexpr int32_t kMaxFrameCharacters = 10000;

const ATETextRangeSuite* Ranges() { return static_cast<const ATETextRangeSuite*>(gTextEngineSuites.textRange); }
const ATECharFeaturesSuite* Features() {
  return static_cast<const ATECharFeaturesSuite*>(gTextEngineSuites.charFeatures);
}

// One counted text engine reference, given back through its suite's Release.
template <class Suite, class Ref>
class Counted {
 public:
  explicit Counted(const Suite* suite) : suite_(suite) {}
  ~Counted() {
    // Nothing is left to do with a reference the engine will not take back.
    if (ref_ != nullptr) (void)HostCall(suite_, &Suite::Release, ref_);
  }
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;
  Ref* Out() { return &ref_; }
  Ref Get() const { return ref_; }

 private:
  const Suite* suite_;
  Ref ref_ = nullptr;
};

// Appends the paint's colour (a none colour when unassigned or null) and gives its PaintColor.
PaintColor AppendTextPaint(CraftSuites& suites, bool assigned, ATEApplicationPaintRef paint, const char* stage,
                           std::string& fp) {
  AIColor color{};
  color.kind = kNoneColor;
  if (assigned && paint != nullptr)
    ThrowIfSdkError(HostCall(suites.AtePaint(), &AIATEPaintSuite::GetAIColor, paint, &color), stage);
  PaintColor pc;
  suites.ReadPaintColor(pc, color, fp, 0);
  return pc;
}

// The paint-on setting (assigned flag, value) and the colour (assigned flag, its fingerprint) of
// the fill or the stroke; the PaintColor is the colour's when the paint is on, else none.
using FeatureFlag = ATEErr (*ATECharFeaturesSuite::*)(ATECharFeaturesRef, ATEBool8*, ATEBool8*);
using FeaturePaint = ATEErr (*ATECharFeaturesSuite::*)(ATECharFeaturesRef, ATEBool8*, ATEApplicationPaintRef*);
PaintColor AppendPaintState(CraftSuites& suites, ATECharFeaturesRef features, FeatureFlag getOn, FeaturePaint getColor,
                            const char* colorStage, std::string& fp) {
  ATEBool8 assigned = 0;
  ATEBool8 on = 0;
  ThrowIfSdkError(HostCall(Features(), getOn, features, &assigned, &on), "读取文字样式");
  AppendFingerprintFlag(fp, assigned);
  AppendFingerprintFlag(fp, on);
  Counted<ATEApplicationPaintSuite, ATEApplicationPaintRef> color(gTextEngineSuites.applicationPaint);
  ThrowIfSdkError(HostCall(Features(), getColor, features, &assigned, color.Out()), "读取文字样式");
  AppendFingerprintFlag(fp, assigned);
  const PaintColor paint = AppendTextPaint(suites, assigned, color.Get(), colorStage, fp);
  return on != 0 ? paint : PaintColor{};
}

struct CharacterPaint {
  TextRun run;
  PaintColor fill;
  PaintColor stroke;
};

CharacterPaint AppendCharacter(CraftSuites& suites, ATECharFeaturesRef features, std::string& fp) {
  const ATECharFeaturesSuite* f = Features();
  const char* stage = "读取文字样式";
  ATEBool8 assigned = 0;

  double size = 0;
  ThrowIfSdkError(HostCall(f, &ATECharFeaturesSuite::GetFontSize, features, &assigned, &size), stage);
  AppendFingerprintFlag(fp, assigned);
  if (assigned) AppendFingerprintNumber(fp, size);

  const ATEFontSuite* fonts = gTextEngineSuites.font;
  Counted<ATEFontSuite, ATEFontRef> font(fonts);
  ThrowIfSdkError(HostCall(f, &ATECharFeaturesSuite::GetFont, features, &assigned, font.Out()), stage);
  AppendFingerprintFlag(fp, assigned);
  if (assigned && font.Get() != nullptr) {
    uint64_t identity = 0;
    ThrowIfSdkError(HostCall(fonts, &ATEFontSuite::GetIdentity, font.Get(), &identity), "读取字体");
    AppendFingerprintValue(fp, identity);
  }

  const PaintColor fillPaint = AppendPaintState(suites, features, &ATECharFeaturesSuite::GetFill,
                                                &ATECharFeaturesSuite::GetFillColor, "读取文字填色", fp);
  const PaintColor strokePaint = AppendPaintState(suites, features, &ATECharFeaturesSuite::GetStroke,
                                                  &ATECharFeaturesSuite::GetStrokeColor, "读取文字描边", fp);

  // The overprints give their value before the assigned flag.
  ATEBool8 overprint = 0;
  ThrowIfSdkError(HostCall(f, &ATECharFeaturesSuite::GetFillOverprint, features, &assigned, &overprint), stage);
  AppendFingerprintFlag(fp, overprint);
  AppendFingerprintFlag(fp, assigned);
  ThrowIfSdkError(HostCall(f, &ATECharFeaturesSuite::GetStrokeOverprint, features, &assigned, &overprint), stage);
  AppendFingerprintFlag(fp, overprint);
  AppendFingerprintFlag(fp, assigned);

  double lineWidth = 0;
  ThrowIfSdkError(HostCall(f, &ATECharFeaturesSuite::GetLineWidth, features, &assigned, &lineWidth), stage);
  AppendFingerprintFlag(fp, assigned);
  if (assigned) AppendFingerprintNumber(fp, lineWidth);

  return {{fillPaint.HasPaint(), strokePaint.HasPaint()}, fillPaint, strokePaint};
}

}  // namespace

TextRangeRef CraftSuites::ReadTextRange(AIArtHandle frame) {
  AcquireTextSuites();
  ATETextRangeRef range = nullptr;
  ThrowIfSdkError(HostCall(TextFrame(), &AITextFrameSuite::GetATETextRange, frame, &range), "读取文字范围");
  TextRangeRef held(range);
  RequireOrThrow(range != nullptr, "文字范围无效");
  return held;
}

void CraftSuites::SnapshotTextFrame(AIArtHandle frame, ArtSnapshotItem& item, std::string& fp) {
  SnapshotTextFrame(frame, item, fp, SIZE_MAX);
}

void CraftSuites::SnapshotTextFrame(AIArtHandle frame, ArtSnapshotItem& item, std::string& fp, size_t byteLimit) {
  const size_t appendedFrom = fp.size();
  TextRangeRef range = ReadTextRange(frame);
  const ATETextRangeSuite* ranges = Ranges();
  int32_t size = 0;
  int32_t start = 0;
  ThrowIfSdkError(HostCall(ranges, &ATETextRangeSuite::GetSize, range.Get(), &size), "读取文字范围");
  ThrowIfSdkError(HostCall(ranges, &ATETextRangeSuite::GetStart, range.Get(), &start), "读取文字范围");
  RequireOrThrow(size >= 0 && size <= kMaxFrameCharacters, "单个文本框过长，请拆分后识别");

  std::vector<ATEUnicode> text(static_cast<size_t>(size) + 1);
  int32_t read = 0;
  ThrowIfSdkError(HostCall(ranges, &ATETextRangeSuite::GetContents, range.Get(), text.data(), size + 1, &read),
                  "读取文字内容");
  RequireOrThrow(read >= 0 && read <= size, "文字内容读取不完整");
  AppendFingerprintValue(fp, read);
  for (int32_t i = 0; i < read; ++i) AppendFingerprintValue(fp, text[static_cast<size_t>(i)]);

  const ATETextFrameSuite* frames = gTextEngineSuites.textFrame;
  Counted<ATETextFrameSuite, ATETextFrameRef> engineFrame(frames);
  ThrowIfSdkError(HostCall(TextFrame(), &AITextFrameSuite::GetATETextFrame, frame, engineFrame.Out()), "读取文字变换");
  AIRealMatrix matrix{};
  ThrowIfSdkError(HostCall(frames, &ATETextFrameSuite::GetMatrix, engineFrame.Get(), &matrix), "读取文字变换");
  AppendFingerprintMatrix(fp, matrix);

  const ATECharFeaturesSuite* features = Features();
  {
    Counted<ATECharFeaturesSuite, ATECharFeaturesRef> whole(features);
    ThrowIfSdkError(HostCall(ranges, &ATETextRangeSuite::GetUniqueCharFeatures, range.Get(), whole.Out()),
                    "读取文字样式");
    ATEBool8 assigned = 0;
    double fontSize = 0;
    ThrowIfSdkError(HostCall(features, &ATECharFeaturesSuite::GetFontSize, whole.Get(), &assigned, &fontSize),
                    "读取文字样式");
    item.fontSize = assigned ? fontSize : 0;
  }

  ATETextRangeRef cloned = nullptr;
  ThrowIfSdkError(HostCall(ranges, &ATETextRangeSuite::Clone, range.Get(), &cloned), "读取文字范围");
  TextRangeRef one(cloned);
  for (int32_t j = 0; j < size; ++j) {
    ThrowIfSdkError(HostCall(ranges, &ATETextRangeSuite::SetRange, one.Get(), start + j, start + j + 1),
                    "读取文字范围");
    Counted<ATECharFeaturesSuite, ATECharFeaturesRef> chars(features);
    ThrowIfSdkError(HostCall(ranges, &ATETextRangeSuite::GetUniqueCharFeatures, one.Get(), chars.Out()),
                    "读取文字样式");
    const CharacterPaint c = AppendCharacter(*this, chars.Get(), fp);
    // A character's colours may be gradients of many stops: the limit is checked as they come.
    RequireOrThrow(fp.size() - appendedFrom <= byteLimit, "源图层快照过大，请拆分后识别");
    item.textRuns.push_back(c.run);
    // The first visible paints stand for the frame's.
    if (!item.fill.HasPaint() && c.run.fillVisible) item.fill = c.fill;
    if (!item.stroke.HasPaint() && c.run.strokeVisible) item.stroke = c.stroke;
  }
}

}  // namespace pexa
