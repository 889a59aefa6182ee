/*
 * Fails one host suite function at a time and checks that a plug-in style walk over the selected
 * art still gives back what it took. The fixture builds a small document; WalkSelection reads it
 * through the suites and returns at the first error, while two guard structs release handles on
 * the way out. The test runs the walk once without a fault, then once per suite position, clearing
 * each fault before the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/suites/scoped_suite.h"
#include "sdk/suites/ai_dictionary.h"
#include "tests/simhost/artwork_fixture.h"

namespace {
using namespace simhost;
using pexa_test::HeldArtSuites;

// What a walk of the selection holds of the host, given back however the walk ends.
struct MatchingAnswer {
  // Held by reference, so the suites must outlive the answer; WalkSelection declares s first, so
  // it is destroyed last.
  const HeldArtSuites& s;
  AIArtHandle** handle = nullptr;
  int32_t count = 0;
  ~MatchingAnswer() {
    if (handle != nullptr) s.Memory().MdMemoryDisposeHandle(reinterpret_cast<AIMdMemoryHandle>(handle));
  }
};
struct HeldDictionary {
  const AIDictionarySuite& d;
  AIDictionaryRef ref = nullptr;
  ~HeldDictionary() {
    if (ref != nullptr) reinterpret_cast<AIDictReleaseFn>(d.ReleaseDictionary)(ref);
  }
};

// Walks the selected art as a plug-in would, stopping at the first host error: types,
// attributes, bounds, the tree below and each art's dictionary.
ASErr WalkSelection(const SPBasicSuite* basic) {
  HeldArtSuites s(basic);
  pexa::ScopedDictionarySuite dictionaries(basic, kAIDictionarySuite, 8);
  const auto& d = *dictionaries.As<AIDictionarySuite>();
  MatchingAnswer selected{s};
  if (ASErr code = s.Matching().GetSelectedArt(&selected.handle, &selected.count)) return code;
  for (int32_t i = 0; i < selected.count; ++i) {
    AIArtHandle art = (*selected.handle)[i];
    int16_t type = 0;
    int32_t attrs = 0;
    AIRealRect bounds{};
    AILayerHandle layer = nullptr;
    ASBoolean visible = 0;
    if (ASErr code = s.At<AIArtTypeFn>(6)(art, &type)) return code;
    if (ASErr code = s.At<AIArtGetUserAttrFn>(7)(art, kArtLocked | kArtHidden, &attrs)) return code;
    if (ASErr code = s.At<AIArtTransformBoundsFn>(17)(art, nullptr, kNoStrokeBounds, &bounds)) return code;
    if (ASErr code = s.At<AIArtLayerOfFn>(5)(art, &layer)) return code;
    if (ASErr code = s.Layers().GetLayerVisible(layer, &visible)) return code;
    // Declared inside the loop, so the reference is released before the next art is read, and on
    // an early return too.
    HeldDictionary dict{d};
    if (ASErr code = s.At<AIArtDictionaryFn>(32)(art, &dict.ref)) return code;
    AIDictKey key = reinterpret_cast<AIDictKeyFn>(d.KeyFromName)("tag");
    // KeyFromName returns no code, so a null key is turned into one here, which is why the test
    // also accepts kBadParameterCode.
    if (key == nullptr) return kBadParameterCode;
    const char* text = nullptr;
    if (reinterpret_cast<AIDictIsKnownFn>(d.IsKnown)(dict.ref, key))
      if (ASErr code = reinterpret_cast<AIDictGetStringFn>(d.GetStringEntry)(dict.ref, key, &text)) return code;
    MatchingAnswer inside{s};
    AIMatchingArtSpec any{kAIAnyArt, 0, 0};
    if (ASErr code = s.Matching().GetMatchingArtFromArt(art, &any, 1, &inside.handle, &inside.count)) return code;
  }
  return kNoErr;
}

class FaultsTest : public pexa_test::ArtworkTest {
 protected:
  void SetUp() override {
    ArtId group = Add(ArtKind::Group, Place::InsideTop, LayerGroup(), "g");
    ArtId a = Polygon({{0, 0}, {1, 0}, {1, 1}}, Place::InsideTop, group, "a");
    Polygon({{2, 2}, {3, 2}, {3, 3}}, Place::InsideTop, LayerGroup(), "b");
    // Without this entry IsKnown would answer no, the walk would not reach GetStringEntry and the
    // count of failures would fall to nine.
    doc().art(a)->dictionary = Dictionary{{"tag", "x"}};
    doc().ForEachArt([&](const Art& art) { doc().SetSelected(art.id(), true); });
  }
};

struct Faulted {
  const char* suite;
  int32_t version;
  size_t size;
  std::vector<size_t> spared;  // the functions that give things back
};

TEST_F(FaultsTest, EachFunctionFailingInTurnLeavesNothingOutstanding) {
  ASSERT_EQ(WalkSelection(basic()), kNoErr);
  const ASErr kCode = PEXA_FOURCC('F', 'A', 'I', 'L');
  const std::vector<Faulted> suites = {
      {kAIArtSuite, 19, kAIArtSuiteCount19, {}},
      {kAILayerSuite, 13, kAILayerSuiteCount13, {}},
      {kAIMatchingArtSuite, 7, kAIMatchingArtSuiteCount7, {}},
      {kAIMdMemorySuite, 3, kAIMdMemorySuiteCount3, {1}},
      {kAIDictionarySuite, 8, kAIDictionarySuiteCount8, {2}},
  };
  int failed = 0;
  for (const Faulted& f : suites) {
    for (size_t position = 0; position < f.size; ++position) {
      // A release made to fail could leave its handle outstanding however careful the walk is.
      if (std::find(f.spared.begin(), f.spared.end(), position) != f.spared.end()) continue;
      SCOPED_TRACE(std::string(f.suite) + " at " + std::to_string(position));
      host().Suites().SetFunctionFailure(f.suite, f.version, position, kCode);
      ASErr code = WalkSelection(basic());
      // Cleared before the next position, or a later walk would stop at an earlier fault.
      host().Suites().SetFunctionFailure(f.suite, f.version, position, kNoErr);
      // Ten positions stop the walk: art 5, 6, 7, 17 and 32, GetLayerVisible, the two matching
      // calls, KeyFromName and GetStringEntry. Positions the walk does not call leave it at
      // kNoErr.
      if (code != kNoErr) ++failed;
      EXPECT_TRUE(code == kNoErr || code == kCode || code == kBadParameterCode) << code;
      EXPECT_EQ(host().Outstanding(), std::vector<std::string>{});
    }
  }
  // Each function the walk answers an error from stopped it once (a known-key test that fails
  // answers no instead).
  EXPECT_EQ(failed, 10);
}

}  // namespace
