// "ATE Story Suite" 1 over the current document's stories (sdk/suites/ate_story.h).
#include "sdk/suites/ate_story.h"

#include "simhost/suites/served.h"
#include "simhost/suites/text_engine.h"

namespace simhost {

namespace {

// Gives plug-ins access to the stories of the current document: their size, text ranges, frames
// and position among the other stories. A handle holds only a story id, and StoryOf resolves it
// anew on each call, so a handle can outlive its story and then answers kATEBadParameter. Ranges,
// frames and iterators are handed out as new handles.
constexpr char kName[] = kATEStorySuite;
constexpr auto K = TextRefKind::Story;

// Resolves in two steps, handle to id and id to live story, and either can give null. `id` is
// filled before the story is looked up, so a caller may use it only when the result is non-null.
Story* StoryOf(ATEStoryRef ref, StoryId* id = nullptr) {
  TextObject* o = CurrentTextRefs().Find(ref, K);
  if (o == nullptr) return nullptr;
  if (id != nullptr) *id = o->span.story;
  return LiveStory(o->span.story);
}

// The || chain stops at the first failure, so x and y are compared only after StoryOf has filled
// both.
ATEErr IsEqual(ATEStoryRef a, ATEStoryRef b, ATEBool8* equal) {
  StoryId x, y;
  if (StoryOf(a, &x) == nullptr || StoryOf(b, &y) == nullptr || equal == nullptr) return kATEBadParameter;
  *equal = x == y;
  return kATENoError;
}

ATEErr GetSize(ATEStoryRef ref, int32_t* size) {
  Story* s = StoryOf(ref);
  if (s == nullptr || size == nullptr) return kATEBadParameter;
  *size = static_cast<int32_t>(s->text.size());
  return kATENoError;
}

// The range runs from 0 to the size at the time of the call.
ATEErr GetTextRangeEntire(ATEStoryRef ref, ATETextRangeRef* range) {
  StoryId id;
  Story* s = StoryOf(ref, &id);
  if (s == nullptr || range == nullptr) return kATEBadParameter;
  *range = MakeRangeRef({id, 0, static_cast<int32_t>(s->text.size())});
  return kATENoError;
}

ATEErr GetTextRange(ATEStoryRef ref, int32_t start, int32_t end, ATETextRangeRef* range) {
  StoryId id;
  Story* s = StoryOf(ref, &id);
  if (s == nullptr || range == nullptr) return kATEBadParameter;
  // An empty range is allowed, even at the very end. For a story of size 5, (5, 5) passes, while
  // (2, 6) and (3, 2) answer kATEOutOfRange.
  if (start < 0 || end < start || end > static_cast<int32_t>(s->text.size())) return kATEOutOfRange;
  *range = MakeRangeRef({id, start, end});
  return kATENoError;
}

ATEErr GetFrameCount(ATEStoryRef ref, int32_t* count) {
  Story* s = StoryOf(ref);
  if (s == nullptr || count == nullptr) return kATEBadParameter;
  *count = static_cast<int32_t>(s->frames.size());
  return kATENoError;
}

ATEErr GetFrame(ATEStoryRef ref, int32_t index, ATETextFrameRef* frame) {
  Story* s = StoryOf(ref);
  if (s == nullptr || frame == nullptr) return kATEBadParameter;
  // The sign is tested before the cast, since a negative index would turn into a huge size_t.
  if (index < 0 || static_cast<size_t>(index) >= s->frames.size()) return kATEOutOfRange;
  *frame = MakeFrameRef(s->frames[static_cast<size_t>(index)]);
  return kATENoError;
}

// The iterator gets its own copy of the frame list, so later changes to the story's list do not
// disturb a walk in progress.
ATEErr GetTextFramesIterator(ATEStoryRef ref, ATETextFramesIteratorRef* frames) {
  Story* s = StoryOf(ref);
  if (s == nullptr || frames == nullptr) return kATEBadParameter;
  TextObject o{TextRefKind::FramesIterator};
  o.frames = s->frames;
  *frames = CurrentTextRefs().Make<ATETextFramesIteratorRef>(std::move(o));
  return kATENoError;
}

// The index is the number of stories that come before this one in the document's iteration order.
// With ids met in the order 2, 5, 9, story 5 has index 1. It is counted afresh on each call and
// can change as stories come and go.
ATEErr GetIndex(ATEStoryRef ref, int32_t* index) {
  StoryId id;
  if (StoryOf(ref, &id) == nullptr || index == nullptr) return kATEBadParameter;
  int32_t i = 0;
  for (const auto& [sid, story] : CurrentDocument()->stories()) {
    if (sid == id) break;
    ++i;
  }
  *index = i;
  return kATENoError;
}

}  // namespace

void InstallATEStorySuite(Host& host) {
  host.Suites().Offer(kName, kATEStorySuiteVersion,
                      ServedTable<kName, kATEStorySuiteVersion, ATEStorySuite>()
                          .Put<&ATEStorySuite::AddRef, AddRefText<ATEStoryRef, K>>()
                          .Put<&ATEStorySuite::Release, ReleaseText<ATEStoryRef, K>>()
                          .Put<&ATEStorySuite::IsEqual, IsEqual>()
                          .Put<&ATEStorySuite::GetSize, GetSize>()
                          .Put<&ATEStorySuite::GetTextRange_Entire, GetTextRangeEntire>()
                          .Put<&ATEStorySuite::GetTextRange, GetTextRange>()
                          .Put<&ATEStorySuite::GetFrameCount, GetFrameCount>()
                          .Put<&ATEStorySuite::GetFrame, GetFrame>()
                          .Put<&ATEStorySuite::GetTextFramesIterator, GetTextFramesIterator>()
                          .Put<&ATEStorySuite::GetIndex, GetIndex>()
                          .Take());
}

}  // namespace simhost
