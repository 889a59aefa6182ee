// "ATE TextLinesIterator Suite" 1: a frame's laid-out lines as they were when the iterator was
// made (sdk/suites/ate_text_lines_iterator.h).
#include "sdk/suites/ate_text_lines_iterator.h"

#include <algorithm>

#include "simhost/suites/served.h"
#include "simhost/suites/text_engine.h"

namespace simhost {

namespace {

// Walks the lines of a frame's layout and gives out their text ranges, glyph runs, glyphs and ink
// bounds. The layout was stored in the iterator when the frame suite made it, so all answers
// describe that moment and not later edits. The handle's TextObject keeps the current line as an
// index; LineOf turns it into a line, and RunOf goes on from there to one run. Only Next moves the
// index, so the other calls can be made in any order on the same line.
constexpr char kName[] = kATETextLinesIteratorSuite;
constexpr auto K = TextRefKind::LinesIterator;

// Null means the handle is not a known lines iterator. LineOf dereferences its argument, so
// callers test this result first.
TextObject* Of(ATETextLinesIteratorRef ref) { return CurrentTextRefs().Find(ref, K); }
// The current line, null when done.
const TextLine* LineOf(TextObject* o) { return o->index < o->layout.lines.size() ? &o->layout.lines[o->index] : nullptr; }

ATEErr IsDone(ATETextLinesIteratorRef ref, ATEBool8* done) {
  TextObject* o = Of(ref);
  if (o == nullptr || done == nullptr) return kATEBadParameter;
  *done = LineOf(o) == nullptr;
  return kATENoError;
}

// Stepping off the last line succeeds and makes the iterator done; a further step answers
// kATEOutOfRange and leaves the index alone.
ATEErr Next(ATETextLinesIteratorRef ref) {
  TextObject* o = Of(ref);
  if (o == nullptr) return kATEBadParameter;
  if (LineOf(o) == nullptr) return kATEOutOfRange;
  ++o->index;
  return kATENoError;
}

// The line holds only offsets, so the story id saved with the layout completes the range.
ATEErr GetTextRange(ATETextLinesIteratorRef ref, ATETextRangeRef* range) {
  TextObject* o = Of(ref);
  if (o == nullptr || range == nullptr) return kATEBadParameter;
  const TextLine* l = LineOf(o);
  if (l == nullptr) return kATEOutOfRange;
  *range = MakeRangeRef({o->span.story, static_cast<int32_t>(l->start), static_cast<int32_t>(l->end)});
  return kATENoError;
}

ATEErr GetGlyphRunCount(ATETextLinesIteratorRef ref, int32_t* count) {
  TextObject* o = Of(ref);
  if (o == nullptr || count == nullptr) return kATEBadParameter;
  const TextLine* l = LineOf(o);
  if (l == nullptr) return kATEOutOfRange;
  *count = static_cast<int32_t>(l->runs.size());
  return kATENoError;
}

// The run, or null (with the error to answer) when the iterator or index is bad.
const GlyphRun* RunOf(ATETextLinesIteratorRef ref, int32_t run, ATEErr* error) {
  // `*error` is set ahead of each test to the code that test would answer. It still holds
  // kATEOutOfRange on success, so callers must read it only when the result is null.
  TextObject* o = Of(ref);
  *error = kATEBadParameter;
  if (o == nullptr) return nullptr;
  const TextLine* l = LineOf(o);
  *error = kATEOutOfRange;
  // Being past the last line and having a bad run index give the same code. In a line with 2 runs,
  // 0 and 1 are accepted, -1 and 2 are not.
  if (l == nullptr || run < 0 || static_cast<size_t>(run) >= l->runs.size()) return nullptr;
  // Points into the layout owned by the iterator, so it must not be kept beyond the life of that
  // object.
  return &l->runs[static_cast<size_t>(run)];
}

// The initializer fills the struct by position, so it has to follow the field order of
// ATEGlyphRunInfo. The glyph count given here is the capacity that GetGlyphs needs for the full
// run.
ATEErr GetGlyphRun(ATETextLinesIteratorRef ref, int32_t index, ATEGlyphRunInfo* info) {
  ATEErr error;
  const GlyphRun* r = RunOf(ref, index, &error);
  if (r == nullptr) return error;
  if (info == nullptr) return kATEBadParameter;
  *info = {static_cast<int32_t>(r->glyphs.size()), static_cast<int32_t>(r->charStart),
           static_cast<int32_t>(r->charCount), r->style.fontSize, r->style.horizontalScale,
           r->style.verticalScale, r->style.baselineShift};
  return kATENoError;
}

ATEErr GetGlyphRunFont(ATETextLinesIteratorRef ref, int32_t index, ATEFontRef* font) {
  ATEErr error;
  const GlyphRun* r = RunOf(ref, index, &error);
  if (r == nullptr) return error;
  if (font == nullptr) return kATEBadParameter;
  *font = MakeFontRef(*r->font);
  return kATENoError;
}

// Fills up to three parallel arrays, where entry i of each describes the same glyph. Any of them
// may be null if the caller does not want it, but those given must each have room for `capacity`
// entries.
ATEErr GetGlyphs(ATETextLinesIteratorRef ref, int32_t index, uint32_t* ids, AIRealPoint* origins, double* advances,
                 int32_t capacity, int32_t* count) {
  ATEErr error;
  const GlyphRun* r = RunOf(ref, index, &error);
  if (r == nullptr) return error;
  if (count == nullptr || capacity < 0) return kATEBadParameter;
  // A short buffer is not an error: for a run of 10 glyphs and capacity 4, the first 4 are written
  // and `*count` is 4. The count is thus what was copied, not the size of the run, and capacity 0
  // gives 0.
  size_t n = std::min(r->glyphs.size(), static_cast<size_t>(capacity));
  for (size_t i = 0; i < n; ++i) {
    const PlacedGlyph& g = r->glyphs[i];
    if (ids != nullptr) ids[i] = g.id;
    if (origins != nullptr) origins[i] = {g.origin.x, g.origin.y};
    if (advances != nullptr) advances[i] = g.advance;
  }
  *count = static_cast<int32_t>(n);
  return kATENoError;
}

ATEErr GetInkBounds(ATETextLinesIteratorRef ref, AIRealRect* bounds) {
  TextObject* o = Of(ref);
  if (o == nullptr || bounds == nullptr) return kATEBadParameter;
  const TextLine* l = LineOf(o);
  if (l == nullptr) return kATEOutOfRange;
  // Limits the stored layout to the characters of this line. Where there are no bounds to report,
  // a default Rect goes out with kATENoError.
  Rect r = InkBounds(o->layout, l->start, l->end).value_or(Rect{});
  *bounds = {r.left, r.top, r.right, r.bottom};
  return kATENoError;
}

}  // namespace

// The functions above are bound to their slots by name. The same V goes to Offer and ServedTable,
// so the offered version and the table's agree.
void InstallATETextLinesIteratorSuite(Host& host) {
  constexpr int32_t V = kATETextLinesIteratorSuiteVersion;
  host.Suites().Offer(kName, V,
                      ServedTable<kName, V, ATETextLinesIteratorSuite>()
                          .Put<&ATETextLinesIteratorSuite::AddRef, AddRefText<ATETextLinesIteratorRef, K>>()
                          .Put<&ATETextLinesIteratorSuite::Release, ReleaseText<ATETextLinesIteratorRef, K>>()
                          .Put<&ATETextLinesIteratorSuite::IsDone, IsDone>()
                          .Put<&ATETextLinesIteratorSuite::Next, Next>()
                          .Put<&ATETextLinesIteratorSuite::GetTextRange, GetTextRange>()
                          .Put<&ATETextLinesIteratorSuite::GetGlyphRunCount, GetGlyphRunCount>()
                          .Put<&ATETextLinesIteratorSuite::GetGlyphRun, GetGlyphRun>()
                          .Put<&ATETextLinesIteratorSuite::GetGlyphRunFont, GetGlyphRunFont>()
                          .Put<&ATETextLinesIteratorSuite::GetGlyphs, GetGlyphs>()
                          .Put<&ATETextLinesIteratorSuite::GetInkBounds, GetInkBounds>()
                          .Take());
}

}  // namespace simhost
