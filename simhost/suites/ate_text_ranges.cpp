// "ATE TextRanges Suite" 1: lists of ranges (sdk/suites/ate_text_ranges.h).
#include "sdk/suites/ate_text_ranges.h"

#include "simhost/suites/served.h"
#include "simhost/suites/text_engine.h"
#include "simhost/suites/text_selection.h"

namespace simhost {

namespace {

// Keeps lists of text ranges as plain spans inside a reference-counted object and applies
// selection changes to a whole list at once. Initialize makes an empty list, Add appends the span
// of an existing range, and Item makes a range from a stored span. The spans are not updated as
// stories change, so Select and DeSelect first pass them through LiveSpans.
constexpr char kName[] = kATETextRangesSuite;
constexpr auto K = TextRefKind::Ranges;

TextObject* ListOf(ATETextRangesRef ref) { return CurrentTextRefs().Find(ref, K); }

ATEErr Initialize(ATETextRangesRef* ranges) {
  if (ranges == nullptr) return kATEBadParameter;
  *ranges = CurrentTextRefs().Make<ATETextRangesRef>(TextObject{K});
  return kATENoError;
}

// Counts stored spans, including those whose story has since gone, so it may exceed the number
// that Select acts on.
ATEErr GetSize(ATETextRangesRef ref, int32_t* size) {
  TextObject* o = ListOf(ref);
  if (o == nullptr || size == nullptr) return kATEBadParameter;
  *size = static_cast<int32_t>(o->spans.size());
  return kATENoError;
}

// Stores the span as it is now: moving the range afterwards doesn't change the list. It is neither
// clamped nor checked for a live story here, and adding the same range twice stores it twice.
ATEErr Add(ATETextRangesRef ref, ATETextRangeRef range) {
  TextObject* o = ListOf(ref);
  TextObject* r = CurrentTextRefs().Find(range, TextRefKind::Range);
  if (o == nullptr || r == nullptr) return kATEBadParameter;
  o->spans.push_back(r->span);
  return kATENoError;
}

ATEErr Item(ATETextRangesRef ref, int32_t index, ATETextRangeRef* range) {
  TextObject* o = ListOf(ref);
  if (o == nullptr || range == nullptr) return kATEBadParameter;
  // The sign is tested before the cast, which would turn -1 into a huge index. A list of 3 accepts
  // 0 to 2.
  if (index < 0 || static_cast<size_t>(index) >= o->spans.size()) return kATEOutOfRange;
  *range = MakeRangeRef(o->spans[static_cast<size_t>(index)]);
  return kATENoError;
}

// The listed spans whose stories are still there, clamped to them.
std::vector<TextSpan> LiveSpans(const TextObject& o) {
  std::vector<TextSpan> out;
  // Each span is taken by value, so clamping leaves the stored list as it was.
  for (TextSpan s : o.spans)
    if (Story* story = LiveStory(s.story)) {
      Clamp(*story, s);
      out.push_back(s);
    }
  return out;
}

// Spans of vanished stories are dropped without an error; if none remain, the selection is still
// called, with an empty list.
ATEErr Select(ATETextRangesRef ref, ATEBool8 add) {
  TextObject* o = ListOf(ref);
  if (o == nullptr) return kATEBadParameter;
  CurrentTextSelection().Select(LiveSpans(*o), add != 0);
  return kATENoError;
}

ATEErr DeSelect(ATETextRangesRef ref) {
  TextObject* o = ListOf(ref);
  if (o == nullptr) return kATEBadParameter;
  CurrentTextSelection().Deselect(LiveSpans(*o));
  return kATENoError;
}

}  // namespace

void InstallATETextRangesSuite(Host& host) {
  constexpr int32_t V = kATETextRangesSuiteVersion;
  host.Suites().Offer(kName, V,
                      ServedTable<kName, V, ATETextRangesSuite>()
                          .Put<&ATETextRangesSuite::AddRef, AddRefText<ATETextRangesRef, K>>()
                          .Put<&ATETextRangesSuite::Release, ReleaseText<ATETextRangesRef, K>>()
                          .Put<&ATETextRangesSuite::Initialize, Initialize>()
                          .Put<&ATETextRangesSuite::GetSize, GetSize>()
                          .Put<&ATETextRangesSuite::Add, Add>()
                          .Put<&ATETextRangesSuite::Item, Item>()
                          .Put<&ATETextRangesSuite::Select, Select>()
                          .Put<&ATETextRangesSuite::DeSelect, DeSelect>()
                          .Take());
}

}  // namespace simhost
