/*
 * Reads and checks one text frame through the host's art suite and the text engine.
 * GetFrameTextRange is the base of the text side: sub-ranges, the text itself and the linked-story
 * check all start from the range it returns. Bounds, names and editability come from the art suite
 * instead. The JSON helpers compare these live values with what a request claims, and the UTF-16
 * helpers let a caller step through text without splitting a surrogate pair.
 */
#include "text/frames/text_frames.h"

#include <cmath>
#include <vector>

#include "core/errors.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"
#include "platform/utf8.h"

namespace pexa {

ATE::ITextRange GetFrameTextRange(const AITextFrameSuite* textFrames, AIArtHandle art) {
  ATETextRangeRef range = nullptr;
  ThrowIfSdkError(HostCall(textFrames, &AITextFrameSuite::GetATETextRange, art, &range), "Read text range");
  ATE::ITextRange held(range);
  RequireOrThrow(!held.IsNull(), "Missing text range");
  return held;
}

ATE::ITextRange GetFrameSubRange(const AITextFrameSuite* textFrames, AIArtHandle art, int32_t start, int32_t end) {
  ATE::ITextRange whole = GetFrameTextRange(textFrames, art);
  ATE::IStory story = whole.GetStory();
  // A frame need not begin at the start of its story, so its offsets are shifted. With the frame
  // at story position 40, offsets 2..5 become 42..45.
  const int32_t offset = whole.GetStart();
  return story.GetTextRange(offset + start, offset + end);
}

std::string ReadFrameText(const AITextFrameSuite* textFrames, AIArtHandle art) {
  ATE::ITextRange range = GetFrameTextRange(textFrames, art);
  const int32_t size = range.GetSize();
  RequireOrThrow(size >= 0 && size <= kMaxTextFrameUnits, "Text frame exceeds 30000 UTF-16 units");
  // The spare unit keeps the buffer non-empty, so data() is a usable pointer for an empty frame
  // too.
  std::vector<ATEUnicode> buffer(static_cast<size_t>(size) + 1);
  const int32_t count = range.GetContents(buffer.data(), size);
  // A different count would leave part of the buffer as zeros, or mean the text no longer has the
  // size just measured.
  RequireOrThrow(count == size, "Text contents changed");
  return pexa_utf8::Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(buffer.data()), size));  // the engine's UTF-16 units
}

TextBounds ReadTextBounds(const AIArtSuite* art, AIArtHandle handle) {
  AIRealRect r{};
  ThrowIfSdkError(HostCall(art, &AIArtSuite::GetArtBoundsWithOptions, handle, nullptr, kTextBoundsOptions, &r),
                  "Read text bounds");
  TextBounds b{r.left, r.top, r.right, r.bottom};
  (void)TextBoundsToJson(b);  // refuses what cannot be answered
  return b;
}

JsonValue TextBoundsToJson(const TextBounds& b) {
  JsonValue out = MakeJsonArray();
  for (double v : {b.left, b.top, b.right, b.bottom}) out.items.push_back(MakeJsonNumber(CheckNumericRange(v)));
  return out;
}

bool TextBoundsMatch(const TextBounds& frame, const JsonValue& itemBounds) {
  RequireOrThrow(itemBounds.kind == JsonKind::kArray && itemBounds.items.size() == 4, "Invalid text bounds");
  double item[4];
  for (size_t i = 0; i < 4; ++i) item[i] = AsJsonNumber(itemBounds.items[i]);
  const double sides[4] = {frame.left, frame.top, frame.right, frame.bottom};
  // The negated <= makes a NaN difference a mismatch. Against a side of 10, an item value of 10.05
  // matches and 10.06 does not.
  for (size_t i = 0; i < 4; ++i)
    // The tolerance itself matches; the slack only absorbs the rounding of the subtraction.
    if (!(std::fabs(item[i] - sides[i]) <= kTextBoundsTolerance + 1e-9)) return false;
  return true;
}

bool TextNameMatches(const AIArtSuite* art, AIArtHandle handle, const JsonValue& item) {
  if (!HasMember(item, "name")) return true;
  const std::string wanted = AsJsonString(RequireMember(item, "name"));
  HostString name;
  ASBoolean isDefault = 0;
  ThrowIfSdkError(HostCall(art, &AIArtSuite::GetArtName, handle, name.get(), &isDefault), "Read text name");
  const std::string actual = name.Utf8();
  // A default name may still come with text from the host, so the flag alone is enough here.
  if (wanted.empty()) return isDefault != 0 || actual.empty();
  return wanted == actual;
}

void CheckTextEditable(const AIArtSuite* art, AIArtHandle handle) {
  AIArtHandle at = handle;
  // Climbs from the frame to the root, since a locked or hidden parent blocks the frame as well.
  // The level cap also ends the loop if the parent chain never does.
  for (int level = 0; level < kMaxTextNesting && at != nullptr; ++level) {
    int32_t attributes = 0;
    ThrowIfSdkError(HostCall(art, &AIArtSuite::GetArtUserAttr, at, kArtLocked | kArtHidden, &attributes),
                    "Read text editability");
    RequireOrThrow((attributes & (kArtLocked | kArtHidden)) == 0, "Text or its parent is hidden or locked");
    AIArtHandle parent = nullptr;
    ThrowIfSdkError(HostCall(art, &AIArtSuite::GetArtParent, at, &parent), "Read text parent");
    at = parent;
  }
  // A null handle means the root was passed. The frame and up to 127 parents fit; one more leaves
  // a handle here and throws.
  RequireOrThrow(at == nullptr, "Text nesting exceeds limit");
}

void CheckTextFrameKind(const AITextFrameSuite* textFrames, AIArtHandle art) {
  int16_t type = -1;
  ThrowIfSdkError(HostCall(textFrames, &AITextFrameSuite::GetType, art, &type), "Read text type");
  RequireOrThrow(type == kATEPointText || type == kATEInPathText, "Path text is unsupported");
  ATE::IStory story = GetFrameTextRange(textFrames, art).GetStory();
  int32_t count = 0;
  // Throws on reaching the second frame, so a long chain of linked frames is not walked to its
  // end. A story that yields none falls through to the last check.
  for (ATE::ITextFramesIterator frames = story.GetTextFramesIterator(); !frames.IsDone(); frames.Next()) {
    ++count;
    RequireOrThrow(count < 2, "Linked stories are unsupported");
  }
  RequireOrThrow(count == 1, "Missing text story frame");
}

double ReadTextNumberField(const JsonValue& object, const std::string& name, double min, double max) {
  const double v = AsJsonNumber(RequireMember(object, name));
  RequireOrThrow(std::isfinite(v) && v >= min && v <= max, "Invalid text field: " + name);
  return v;
}

int32_t ReadTextIntegerField(const JsonValue& object, const std::string& name, int32_t min, int32_t max) {
  // The range check comes first, so the value is finite and fits int32_t by the time it is cast.
  const double v = ReadTextNumberField(object, name, min, max);
  RequireOrThrow(std::floor(v) == v, "Text offsets/tracking must be integers");
  return static_cast<int32_t>(v);
}

bool IsUtf16Boundary(const std::u16string& text, int32_t i) {
  const auto n = static_cast<int32_t>(text.size());
  // Also keeps the reads of i - 1 and i below inside the text; negative and too large indexes
  // count as boundaries. For one letter followed by a pair, 1 and 3 are boundaries and 2 is not.
  if (i <= 0 || i >= n) return true;
  return !(IsHighSurrogate(text[i - 1]) && IsLowSurrogate(text[i]));
}

int32_t NextUtf16Index(const std::u16string& text, int32_t i) {
  const auto n = static_cast<int32_t>(text.size());
  // An unpaired surrogate advances by one unit. At or past the end the result still grows, so the
  // caller must bound its own loop.
  if (i >= 0 && i + 1 < n && IsHighSurrogate(text[i]) && IsLowSurrogate(text[i + 1])) return i + 2;
  return i + 1;
}

}  // namespace pexa
