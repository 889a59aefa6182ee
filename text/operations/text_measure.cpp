/*
 * Measures a character range on a cut-down duplicate of its frame. MeasureTextRange makes the copy
 * and hands it to MeasureCopy, which trims, indents, checks and outlines it in that order, since
 * each step works on the layout the previous one left. Both temporaries are held in one
 * MeasurementCopies record, so the caller can dispose of them whether MeasureCopy returns or
 * throws.
 */
#include "text/operations/text_measure.h"

#include <stdexcept>
#include <string>

#include "core/errors.h"
#include "core/suites/host_call.h"

namespace pexa {

namespace {

// Owns the measurement copy and its outline; Dispose deletes the outline, then the copy.
struct MeasurementCopies {
  const AIArtSuite* art = nullptr;
  AIArtHandle copy = nullptr;
  AIArtHandle outline = nullptr;

  // The first failing disposal's code, kNoErr when both went.
  ASErr Dispose() {
    ASErr first = kNoErr;
    // A failure does not stop the loop, and each handle is cleared even when its deletion failed,
    // so a second call finds nothing left to delete.
    for (AIArtHandle* held : {&outline, &copy}) {
      if (*held == nullptr) continue;
      const ASErr code = HostCall(art, &AIArtSuite::DisposeArt, *held);
      *held = nullptr;
      if (first == kNoErr) first = code;
    }
    return first;
  }
};

void ThrowCleanupFailed(ASErr code) {
  ThrowIfSdkError(code, "Text measurement cleanup failed; undo required");
}

TextBounds MeasureCopy(MeasurementCopies& held, const AITextFrameSuite* textFrames, AIArtHandle frame,
                       const JsonValue& range, int32_t start, int32_t end) {
  const AIArtSuite* art = held.art;
  ThrowIfSdkError(HostCall(art, &AIArtSuite::SetArtUserAttr, held.copy, kArtSelected, 0), "Deselect measurement copy");

  const int32_t n = GetFrameTextRange(textFrames, held.copy).GetSize();
  // The tail goes first because removing the head shifts all later offsets. For 3 to 7 of 10
  // units, removing 7 to 10 and then 0 to 3 leaves the wanted 4. The tests skip empty removals.
  if (end < n) GetFrameSubRange(textFrames, held.copy, end, n).Remove();
  if (start > 0) GetFrameSubRange(textFrames, held.copy, 0, start).Remove();

  const bool left = HasMember(range, "leftIndent"), first = HasMember(range, "firstLineIndent");
  if (left || first) {
    // Only the indents the range names are assigned, so the copy keeps its own value for the
    // other.
    ATE::IParaFeatures indents = ATE::IParaFeatures::Empty();
    if (left) indents.SetStartIndent(ReadTextNumberField(range, "leftIndent", -kMaxTextIndent, kMaxTextIndent));
    if (first)
      indents.SetFirstLineIndent(ReadTextNumberField(range, "firstLineIndent", -kMaxTextIndent, kMaxTextIndent));
    GetFrameTextRange(textFrames, held.copy).ReplaceOrAddLocalParaFeatures(indents);
  }

  // Lines are counted after the trim and the indents, as both can change where the text breaks. A
  // second line ends the walk at once.
  if (OptionalBool(range, "singleLine", false)) {
    ATETextFrameRef engineFrame = nullptr;
    ThrowIfSdkError(HostCall(textFrames, &AITextFrameSuite::GetATETextFrame, held.copy, &engineFrame),
                    "Read measurement lines");
    ATE::ITextFrame lines(engineFrame);
    RequireOrThrow(!lines.IsNull(), "Missing measurement frame");
    int32_t count = 0;
    for (ATE::ITextLinesIterator it = lines.GetTextLinesIterator(); !it.IsDone(); it.Next()) {
      ++count;
      RequireOrThrow(count < 2, "Text range wraps beyond one line");
    }
    RequireOrThrow(count == 1, "Text range is not visible");
  }

  AIArtHandle outline = nullptr;
  ThrowIfSdkError(HostCall(textFrames, &AITextFrameSuite::CreateOutline, held.copy, &outline),
                  "Outline measurement text");
  // Never delete the frame or the copy twice: a handle that is either is forgotten.
  RequireOrThrow(outline != frame && outline != held.copy, "Invalid measurement outline ownership");
  RequireOrThrow(outline != nullptr, "Missing measurement outline");
  held.outline = outline;

  AIArtHandle measured = outline;
  if (OptionalString(range, "metric", "ink") == "lastGlyph") {
    // Glyphs go into the group on top, so its first child is the last glyph.
    AIArtHandle child = nullptr;
    ThrowIfSdkError(HostCall(art, &AIArtSuite::GetArtFirstChild, outline, &child), "Read last outlined glyph");
    RequireOrThrow(child != nullptr, "Missing last glyph");
    measured = child;
  }
  const TextBounds b = ReadTextBounds(art, measured);
  // Top is the larger value here. Bounds of zero width or height are refused rather than answered
  // as an empty box.
  RequireOrThrow(b.right > b.left && b.top > b.bottom, "Invalid text ink bounds");
  return b;
}

}  // namespace

TextBounds MeasureTextRange(const AIArtSuite* art, const AITextFrameSuite* textFrames, AIArtHandle frame,
                            const JsonValue& range, int32_t start, int32_t end) {
  MeasurementCopies held;
  held.art = art;
  AIArtHandle copy = nullptr;
  ThrowIfSdkError(HostCall(art, &AIArtSuite::DuplicateArt, frame, static_cast<int16_t>(kPlaceAbove), frame, &copy),
                  "Copy text for measurement");
  // Checked before the record takes the handle, because Dispose would otherwise delete the
  // caller's own frame.
  RequireOrThrow(copy != frame, "Invalid measurement copy ownership");
  RequireOrThrow(copy != nullptr, "Missing measurement copy");
  held.copy = copy;
  TextBounds bounds;
  try {
    bounds = MeasureCopy(held, textFrames, frame, range, start, end);
  } catch (...) {
    // A failed cleanup replaces the first failure; a clean one lets it go on.
    if (ASErr code = held.Dispose(); code != kNoErr) ThrowCleanupFailed(code);
    throw;
  }
  // The bounds are given out only if both temporaries went; a failed deletion turns a good
  // measurement into an error.
  if (ASErr code = held.Dispose(); code != kNoErr) ThrowCleanupFailed(code);
  return bounds;
}

}  // namespace pexa
