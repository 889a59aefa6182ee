// Text inside clip groups that Release Masks judges: blank point text adds nothing, and point
// text whose frame sticks out of a mask is measured by its real glyphs.
#include <vector>

#include "artwork/art/art_state.h"
#include "artwork/craft/text_range_ref.h"
#include "batch/release_masks.h"
#include "core/errors.h"
#include "core/suites/host_call.h"
#include "sdk/suites/ai_art_style.h"
#include "sdk/suites/ai_mask.h"

namespace pexa {
namespace {

constexpr int kMaxDepth = 128;
constexpr int32_t kMaxCharacters = 500000;
constexpr int32_t kEffects = 0x10000;

// Answers false when the engine cannot tell, so callers treat the text as decorated and leave it
// alone. The unique features hold a value only where the whole range agrees; a single underlined
// word therefore leaves underlineSet at 0 and gives false.
bool HasNoUnderlineOrStrikethrough(ATETextRangeRef range) {
  ATECharFeaturesRef features = nullptr;
  if (HostCall(gTextEngineSuites.textRange, &ATETextRangeSuite::GetUniqueCharFeatures, range, &features) != kNoErr ||
      features == nullptr)
    return false;
  ATEBool8 underlineSet = 0, underline = 0, strikeSet = 0, strike = 0;
  // Both reads finish before the features reference is released, and it is released whether or not
  // they succeed.
  const bool read =
      HostCall(gTextEngineSuites.charFeatures, &ATECharFeaturesSuite::GetUnderline, features, &underlineSet, &underline) ==
          kNoErr &&
      HostCall(gTextEngineSuites.charFeatures, &ATECharFeaturesSuite::GetStrikethrough, features, &strikeSet, &strike) ==
          kNoErr;
  (void)HostCall(gTextEngineSuites.charFeatures, &ATECharFeaturesSuite::Release, features);
  return read && underlineSet && strikeSet && !underline && !strike;
}

TextRangeRef RangeOf(const TextFrameTools& tools, AIArtHandle text, const char* stage) {
  ATETextRangeRef range = nullptr;
  ThrowIfSdkError(HostCall(tools.Frames(), &AITextFrameSuite::GetATETextRange, text, &range), stage);
  RequireOrThrow(range != nullptr, "无法读取文字范围");
  return TextRangeRef(range);
}

bool IsPointText(const TextFrameTools& tools, AIArtHandle text, const char* stage) {
  int16_t type = -1;
  ThrowIfSdkError(HostCall(tools.Frames(), &AITextFrameSuite::GetType, text, &type), stage);
  return type == kATEPointText;
}

}  // namespace

TextFrameTools::TextFrameTools(const SPBasicSuite* basic)
    : engine(basic), textFrame(basic, kAITextFrameSuite, kAITextFrameSuiteVersion) {}

// True for point text that draws nothing: no characters, or white space without underline or
// strikethrough, since those lines would show even under spaces.
bool TextFrameTools::IsBlankPointText(AIArtHandle text) const {
  if (!IsPointText(*this, text, "读取空白文字类型失败")) return false;
  const TextRangeRef range = RangeOf(*this, text, "读取空白文字失败");
  int32_t size = 0;
  ThrowIfSdkError(HostCall(gTextEngineSuites.textRange, &ATETextRangeSuite::GetSize, range.Get(), &size),
                  "读取空白文字失败");
  // Checked before the buffer is allocated: a negative size would turn into a huge size_t.
  RequireOrThrow(size >= 0 && size <= kMaxCharacters, "文字数量过多，未执行释放");
  if (size == 0) return true;
  std::vector<ATEUnicode> units(static_cast<size_t>(size));
  int32_t read = 0;
  ThrowIfSdkError(
      HostCall(gTextEngineSuites.textRange, &ATETextRangeSuite::GetContents, range.Get(), units.data(), size, &read),
      "读取空白文字失败");
  // A short read would leave zeros in the buffer that are not part of the text, so it stops the
  // run rather than being judged.
  RequireOrThrow(read >= size, "文字内容读取不完整");
  // Space, tab, line feed and carriage return count as blank. Other characters, a no-break space
  // (160) included, count as content.
  for (ATEUnicode u : units)
    if (u != 32 && u != 9 && u != 10 && u != 13) return false;
  return HasNoUnderlineOrStrikethrough(range.Get());
}

// Decides whether MeasureTextGlyphs may stand in for the frame's bounds; decorated text is
// excluded and keeps its frame bounds.
bool TextFrameTools::IsMeasurablePointText(AIArtHandle text) const {
  if (!IsPointText(*this, text, "读取文字类型失败")) return false;
  const TextRangeRef range = RangeOf(*this, text, "读取文字范围失败");
  return HasNoUnderlineOrStrikethrough(range.Get());
}

TextFrameTools& ReleaseMasksContext::Text() {
  // Built on first use, so a document whose scan never needs to look into text does not acquire
  // the text suites.
  if (!text) text = std::make_unique<TextFrameTools>(basic);
  return *text;
}

// Tests a different attribute set from IsAppearancePlain, kEffects instead of kExtraAppearance,
// and also turns away text that takes part in text wrap.
bool IsTextAppearancePlain(ReleaseMasksContext& c, AIArtHandle text) {
  AIArtStyleHandle style = nullptr;
  const AIArtStyleSuite* styles = c.artStyle.As<AIArtStyleSuite>();
  ThrowIfSdkError(HostCall(styles, &AIArtStyleSuite::GetArtStyle, text, &style), "读取文字外观失败");
  if (style != nullptr && HostCall(styles, &AIArtStyleSuite::StyleHasAttributes, style, kEffects)) return false;
  AIMaskRef mask = nullptr;
  ThrowIfSdkError(HostCall(c.mask.As<AIMaskSuite>(), &AIMaskSuite::GetMask, text, &mask), "读取文字不透明度蒙版失败");
  return mask == nullptr && (ReadArtStateFlags(c.Art(), text) & kArtIsTextWrap) == 0;
}

bool IsBlankText(ReleaseMasksContext& c, AIArtHandle text) {
  // The appearance test comes first: styled text is settled there, without building the text tools
  // or reading its characters.
  return IsTextAppearancePlain(c, text) && c.Text().IsBlankPointText(text);
}

// Goes down from a child that crosses the mask to the text frames responsible, leaving each branch
// as soon as its bounds are empty or inside the mask.
void QueueOverflowingText(ReleaseMasksContext& c, AIArtHandle art, const HostRect& mask, MaskScan& scan, int depth) {
  RequireOrThrow(depth <= kMaxDepth, "文字边界层级过深，未执行释放");
  if ((ReadArtStateFlags(c.Art(), art) & kArtStateMask) != 0) return;
  const OptionalRect b = ComputeContentBounds(c, art, scan, depth);
  if (b.empty || HostRectContains(mask, b.rect)) return;
  const int16_t type = ReadArtType(c.Art(), art);
  if (type == kAITextFrameArt) {
    // Text that was already measured is not queued again, so its glyph bounds are final for this
    // request.
    if (c.measuredText.count(art) != 0 || !IsTextAppearancePlain(c, art) || !c.Text().IsMeasurablePointText(art)) return;
    // Queued, not measured here: measuring edits the document, and scans also serve dry runs.
    scan.pendingText.insert(art);
    return;
  }
  if (type != kAIGroupArt || !IsAppearancePlain(c, art, nullptr)) return;
  for (AIArtHandle child : CollectGroupChildren(c, art)) QueueOverflowingText(c, child, mask, scan, depth + 1);
}

// Has the host create outlines of the text, reads their bounds and removes them again. This
// changes the document for a moment, so it runs inside the try of ReleaseMaskCandidates, whose
// undo covers a failure halfway.
void MeasureTextGlyphs(ReleaseMasksContext& c, AIArtHandle text) {
  const AIArtSuite* art = c.Art();
  AIArtHandle outlines = nullptr;
  ThrowIfSdkError(HostCall(c.Text().Frames(), &AITextFrameSuite::CreateOutline, text, &outlines), "测量实际字形失败");
  // If the host handed back the text itself, the disposal below would delete the user's object.
  RequireOrThrow(outlines != nullptr && outlines != text, "宿主未返回独立的实际字形");
  const HostRect glyphs = ReadFullBounds(c, outlines, 0);
  // The neighbours have to be read before the disposal, as the outlines' handle cannot be used
  // afterwards.
  AIArtHandle parent = nullptr, above = nullptr, below = nullptr;
  ThrowIfSdkError(HostCall(art, &AIArtSuite::GetArtParent, outlines, &parent), "读取临时字形位置失败");
  if (parent != nullptr) {
    ThrowIfSdkError(HostCall(art, &AIArtSuite::Function12, outlines, &above), "读取临时字形上项失败");
    ThrowIfSdkError(HostCall(art, &AIArtSuite::GetArtSibling, outlines, &below), "读取临时字形下项失败");
  }
  ThrowIfSdkError(HostCall(art, &AIArtSuite::DisposeArt, outlines), "清理临时字形失败");
  // Proves the removal through the neighbours. For the order A, outlines, B, the sibling after A
  // must now be B; with nothing above, the parent's first child must be B.
  if (parent != nullptr) {
    AIArtHandle now = nullptr;
    ThrowIfSdkError(above != nullptr ? HostCall(art, &AIArtSuite::GetArtSibling, above, &now)
                                     : HostCall(art, &AIArtSuite::GetArtFirstChild, parent, &now),
                    "校验临时字形清理失败");
    RequireOrThrow(now == below, "宿主未清除临时字形");
  }
  // Recorded only once the outlines are known to be gone. The map belongs to the context, not to a
  // scan, so the next scan finds it.
  c.measuredText[text] = glyphs;
}

}  // namespace pexa
