// "ATE TextFrame Suite" 101: the text-engine side of text frame art (sdk/suites/ate_text_frame.h).
#include "sdk/suites/ate_text_frame.h"

#include "simhost/suites/served.h"
#include "simhost/suites/text_engine.h"

namespace simhost {

namespace {

// Answers a plug-in's questions about text frame art: its story, text range, type, matrix, lines
// and ink bounds. Each call first resolves the handle to live art through FrameOf. What depends on
// line breaking is then read from FrameLayoutOf, the rest from the art's own text data.
constexpr char kName[] = kATETextFrameSuite;
constexpr auto K = TextRefKind::Frame;

// The handle stores the frame's id, not a pointer to the art, so the art is looked up on each
// call. Null covers both an unknown handle and a frame that is no longer live.
Art* FrameOf(ATETextFrameRef ref) {
  TextObject* o = CurrentTextRefs().Find(ref, K);
  return o == nullptr ? nullptr : LiveTextFrame(o->frame);
}

// Compares art ids, so separate handles to one frame are equal.
ATEErr IsEqual(ATETextFrameRef a, ATETextFrameRef b, ATEBool8* equal) {
  Art* x = FrameOf(a);
  Art* y = FrameOf(b);
  if (x == nullptr || y == nullptr || equal == nullptr) return kATEBadParameter;
  *equal = x->id() == y->id();
  return kATENoError;
}

ATEErr GetStory(ATETextFrameRef ref, ATEStoryRef* story) {
  Art* a = FrameOf(ref);
  if (a == nullptr || story == nullptr) return kATEBadParameter;
  *story = MakeStoryRef(a->text().story);
  return kATENoError;
}

// The range is the part of the story that this frame's layout covers, from f.start to f.end, not
// the whole story; in a story threaded through several frames each has its own part.
ATEErr GetTextRange(ATETextFrameRef ref, ATETextRangeRef* range) {
  Art* a = FrameOf(ref);
  if (a == nullptr || range == nullptr) return kATEBadParameter;
  FrameLayout f = FrameLayoutOf(a->id());
  *range = MakeRangeRef({a->text().story, static_cast<int32_t>(f.start), static_cast<int32_t>(f.end)});
  return kATENoError;
}

ATEErr GetType(ATETextFrameRef ref, int32_t* type) {
  Art* a = FrameOf(ref);
  if (a == nullptr || type == nullptr) return kATEBadParameter;
  *type = static_cast<int32_t>(a->text().type);
  return kATENoError;
}

// Only point text reports its own matrix. Any other type gets a default-constructed Matrix,
// converted in the same way.
ATEErr GetMatrix(ATETextFrameRef ref, AIRealMatrix* matrix) {
  Art* a = FrameOf(ref);
  if (a == nullptr || matrix == nullptr) return kATEBadParameter;
  *matrix = ToHostMatrix(a->text().type == TextType::Point ? a->text().matrix : Matrix{});
  return kATENoError;
}

// Stores the layout in the iterator, so its lines stay as they are now even if the text changes
// later. The story id goes along because the iterator needs it to build text ranges from line
// offsets.
ATEErr GetTextLinesIterator(ATETextFrameRef ref, ATETextLinesIteratorRef* lines) {
  Art* a = FrameOf(ref);
  if (a == nullptr || lines == nullptr) return kATEBadParameter;
  TextObject o{TextRefKind::LinesIterator};
  o.layout = FrameLayoutOf(a->id());
  o.span.story = a->text().story;
  *lines = CurrentTextRefs().Make<ATETextLinesIteratorRef>(std::move(o));
  return kATENoError;
}

// Asks for the layout at the time of the call, so the count can differ from that of a lines
// iterator made earlier.
ATEErr GetLineCount(ATETextFrameRef ref, int32_t* count) {
  Art* a = FrameOf(ref);
  if (a == nullptr || count == nullptr) return kATEBadParameter;
  *count = static_cast<int32_t>(FrameLayoutOf(a->id()).lines.size());
  return kATENoError;
}

ATEErr GetInkBounds(ATETextFrameRef ref, AIRealRect* bounds) {
  Art* a = FrameOf(ref);
  if (a == nullptr || bounds == nullptr) return kATEBadParameter;
  FrameLayout f = FrameLayoutOf(a->id());
  // InkBounds gives no value when it has no bounds to report; the caller then gets a default Rect
  // with kATENoError, not an error.
  Rect r = InkBounds(f, f.start, f.end).value_or(Rect{});
  *bounds = {r.left, r.top, r.right, r.bottom};
  return kATENoError;
}

}  // namespace

void InstallATETextFrameSuite(Host& host) {
  constexpr int32_t V = kATETextFrameSuiteVersion;
  host.Suites().Offer(kName, V,
                      ServedTable<kName, V, ATETextFrameSuite>()
                          .Put<&ATETextFrameSuite::AddRef, AddRefText<ATETextFrameRef, K>>()
                          .Put<&ATETextFrameSuite::Release, ReleaseText<ATETextFrameRef, K>>()
                          .Put<&ATETextFrameSuite::IsEqual, IsEqual>()
                          .Put<&ATETextFrameSuite::GetStory, GetStory>()
                          .Put<&ATETextFrameSuite::GetTextRange, GetTextRange>()
                          .Put<&ATETextFrameSuite::GetType, GetType>()
                          .Put<&ATETextFrameSuite::GetMatrix, GetMatrix>()
                          .Put<&ATETextFrameSuite::GetTextLinesIterator, GetTextLinesIterator>()
                          .Put<&ATETextFrameSuite::GetLineCount, GetLineCount>()
                          .Put<&ATETextFrameSuite::GetInkBounds, GetInkBounds>()
                          .Take());
}

}  // namespace simhost
