// "ATE TextFramesIterator Suite" 1: a snapshot of frames, walked in thread order
// (sdk/suites/ate_text_frames_iterator.h).
#include "sdk/suites/ate_text_frames_iterator.h"

#include "simhost/suites/served.h"
#include "simhost/suites/text_engine.h"

namespace simhost {

namespace {

// Walks the list of frames that the story suite copied into the iterator. The position is an index
// kept in the handle's TextObject, so everyone who uses the same handle shares it. The usual loop
// tests IsDone, reads Item and then calls Next.
constexpr char kName[] = kATETextFramesIteratorSuite;
constexpr auto K = TextRefKind::FramesIterator;

TextObject* Of(ATETextFramesIteratorRef ref) { return CurrentTextRefs().Find(ref, K); }

// An empty list is done from the start, as any index is >= 0.
ATEErr IsDone(ATETextFramesIteratorRef ref, ATEBool8* done) {
  TextObject* o = Of(ref);
  if (o == nullptr || done == nullptr) return kATEBadParameter;
  *done = o->index >= o->frames.size();
  return kATENoError;
}

// Moves at most one step past the last frame. With two frames, Next succeeds at index 0 and 1 and
// answers kATEOutOfRange at 2, leaving the index there.
ATEErr Next(ATETextFramesIteratorRef ref) {
  TextObject* o = Of(ref);
  if (o == nullptr) return kATEBadParameter;
  if (o->index >= o->frames.size()) return kATEOutOfRange;
  ++o->index;
  return kATENoError;
}

// Reads without moving, so repeated calls give the same frame until Next. The frame id comes from
// the copied list; whether that frame is still live is tested when the frame suite uses the
// handle.
ATEErr Item(ATETextFramesIteratorRef ref, ATETextFrameRef* frame) {
  TextObject* o = Of(ref);
  if (o == nullptr || frame == nullptr) return kATEBadParameter;
  if (o->index >= o->frames.size()) return kATEOutOfRange;
  *frame = MakeFrameRef(o->frames[o->index]);
  return kATENoError;
}

// Counts the whole list, not what is left to visit.
ATEErr GetCount(ATETextFramesIteratorRef ref, int32_t* count) {
  TextObject* o = Of(ref);
  if (o == nullptr || count == nullptr) return kATEBadParameter;
  *count = static_cast<int32_t>(o->frames.size());
  return kATENoError;
}

}  // namespace

void InstallATETextFramesIteratorSuite(Host& host) {
  constexpr int32_t V = kATETextFramesIteratorSuiteVersion;
  host.Suites().Offer(kName, V,
                      ServedTable<kName, V, ATETextFramesIteratorSuite>()
                          .Put<&ATETextFramesIteratorSuite::AddRef, AddRefText<ATETextFramesIteratorRef, K>>()
                          .Put<&ATETextFramesIteratorSuite::Release, ReleaseText<ATETextFramesIteratorRef, K>>()
                          .Put<&ATETextFramesIteratorSuite::IsDone, IsDone>()
                          .Put<&ATETextFramesIteratorSuite::Next, Next>()
                          .Put<&ATETextFramesIteratorSuite::Item, Item>()
                          .Put<&ATETextFramesIteratorSuite::GetCount, GetCount>()
                          .Take());
}

}  // namespace simhost
