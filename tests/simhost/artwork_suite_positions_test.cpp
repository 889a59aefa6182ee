#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/suites/scoped_suite.h"
#include "core/suites/suite_holder.h"
#include "sdk/suites/ai_art_style.h"
#include "sdk/suites/ai_blend_style.h"
#include "sdk/suites/ai_custom_color.h"
#include "sdk/suites/ai_dictionary.h"
#include "sdk/suites/ai_document.h"
#include "sdk/suites/ai_document_list.h"
#include "sdk/suites/ai_group.h"
#include "sdk/suites/ai_hard_soft.h"
#include "sdk/suites/ai_isolation_mode.h"
#include "sdk/suites/ai_mask.h"
#include "sdk/suites/ai_path.h"
#include "sdk/suites/ai_path_style.h"
#include "sdk/suites/ai_transform_art.h"
#include "sdk/suites/ai_undo.h"
#include "simhost/suites/suite_calls.h"
#include "tests/simhost/artwork_fixture.h"

namespace {

template <class Fn, class... A>
void CallAt(const void* table, size_t position, A... args) {
  reinterpret_cast<Fn>(static_cast<const SPSuiteFn*>(table)[position])(args...);
}

struct Row {
  const char* suite;
  int32_t version;
  size_t position;  // where the host's table of that version holds the function
  std::function<void(const void*, size_t)> call;
};

template <class Fn, class... A>
std::function<void(const void*, size_t)> With(A... args) {
  return [=](const void* table, size_t position) { CallAt<Fn>(table, position, args...); };
}

class SuitePositionsTest : public pexa_test::ArtworkTest {
 protected:
  void SetUp() override { journal().SetEnabled(true); }
  simhost::SuiteCalls& journal() { return host().Service<simhost::SuiteCalls>(); }
};

TEST_F(SuitePositionsTest, EachVersionAnswersAtThePositionsTheDeclarationsFix) {
  int16_t n16 = 0;
  int32_t n32 = 0;
  double real = 0;
  ASBoolean flag = 0;
  AIArtHandle art = nullptr;
  AIRealPoint point{};
  using Get16 = ASErr (*)(int16_t*);
  using GetDocument = ASErr (*)(AIDocumentHandle*);
  using Scale = ASErr (*)(double*);
  using Modified = ASErr (*)(ASBoolean*);
  const std::vector<Row> rows = {
      {kAIArtSuite, 19, 7, With<AIArtGetUserAttrFn>(art, 1, &n32)},
      {kAIArtSuite, 21, 17, With<AIArtTransformBoundsFn>(art, nullptr, 2, nullptr)},
      {kAIArtSuite, 20, 36, With<AIArtGetNameFn>(art, nullptr, nullptr)},
      {kAIArtSuite, 21, 70, With<AIArtTimeStampFn>(art, 4, nullptr)},
      {kAIDictionarySuite, 8, 7, With<AIDictKeyFn>("k")},
      {kAIDictionarySuite, 9, 33, With<AIDictGetStringFn>(nullptr, nullptr, nullptr)},
      {kAIDictionarySuite, 10, 8, With<AIDictKeyFn>("k")},
      {kAIDictionarySuite, 10, 35, With<AIDictSetStringFn>(nullptr, nullptr, "v")},
      {kAIPathSuite, 12, 11, With<AIPathSetSegmentSelectedFn>(art, 0, 1)},
      {kAIPathSuite, 13, 12, With<AIPathSetSegmentSelectedFn>(art, 0, 1)},
      {kAIPathSuite, 12, 14, With<AIPathMeasureFn>(art, &real)},
      {kAIPathSuite, 13, 16, With<AIPathMeasureFn>(art, &real)},
      {kAIPathStyleSuite, 14, 23, With<AIPathStyleGetPathStyleFn>(art, nullptr, nullptr, nullptr)},
      {kAIUndoSuite, 9, 1, With<AIUndoTransactionFn>()},
      {kAIUndoSuite, 10, 3, With<AIUndoTransactionFn>()},
      {kAIUndoSuite, 12, 4, With<AIUndoTransactionFn>()},
      {kAIDocumentSuite, 16, 4, With<Get16>(&n16)},
      {kAIDocumentSuite, 19, 5, With<Get16>(&n16)},
      {kAIDocumentSuite, 21, 4, With<Scale>(&real)},
      {kAIDocumentSuite, 16, 12, With<Modified>(&flag)},
      {kAIDocumentSuite, 20, 13, With<Modified>(&flag)},
      {kAIDocumentSuite, 16, 19, With<GetDocument>(nullptr)},
      {kAIDocumentSuite, 19, 20, With<GetDocument>(nullptr)},
      {kAIDocumentListSuite, 12, 0, With<ASErr (*)(int32_t*)>(&n32)},
      {kAILayerSuite, 13, 10, With<ASErr (*)(AILayerHandle, ASBoolean*)>(nullptr, &flag)},
      {kAILayerSuite, 13, 18, With<ASErr (*)(AILayerHandle, AILayerHandle*)>(nullptr, nullptr)},
      {kAIGroupSuite, 5, 0, With<ASErr (*)(AIArtHandle, ASBoolean*)>(art, &flag)},
      {kAIMatchingArtSuite, 7, 2, With<ASBoolean (*)()>()},
      {kAIMdMemorySuite, 3, 1, With<ASErr (*)(AIMdMemoryHandle)>(nullptr)},
      {kAIMaskSuite, 5, 12, With<ASBoolean (*)(AIMaskRef)>(nullptr)},
      {kAITransformArtSuite, 3, 0, With<ASErr (*)(AIArtHandle, const AIRealMatrix*, double, int32_t)>(art, nullptr, 1, 1)},
      {kAIHardSoftSuite, 5, 0, With<ASErr (*)(const AIRealPoint*, AIRealPoint*)>(&point, &point)},
      {kAIHardSoftSuite, 6, 3, With<ASErr (*)(AIRealMatrix*)>(nullptr)},
      {kAIIsolationModeSuite, 5, 3, With<ASBoolean (*)()>()},
      {kAIIsolationModeSuite, 6, 5, With<AIIsolationInsideFn>(art)},
      {kAICustomColorSuite, 8, 2, With<ASErr (*)(AICustomColorHandle, AICustomColor*)>(nullptr, nullptr)},
      {kAIBlendStyleSuite, 5, 2, With<double (*)(AIArtHandle)>(art)},
      {kAIArtStyleSuite, 8, 2, With<ASErr (*)(AIArtStyleHandle, int32_t, int32_t*)>(nullptr, -1, &n32)},
  };
  for (const Row& row : rows) {
    const std::string label = std::string(row.suite) + " v" + std::to_string(row.version) + " at " +
                              std::to_string(row.position);
    SCOPED_TRACE(label);
    pexa::ScopedSuite suite(basic(), row.suite, row.version);
    journal().Clear();
    row.call(suite.Get(), row.position);
    ASSERT_EQ(journal().All().size(), 1u);
    EXPECT_EQ(journal().All()[0].suite, row.suite);
    EXPECT_EQ(journal().All()[0].version, row.version);
    EXPECT_EQ(journal().All()[0].position, row.position);
  }
}

// A holder asked for the oldest version, given only a newer one whose functions moved.
struct AdapterRow {
  const char* suite;
  std::vector<int32_t> versions;  // every version the host offers of it
  int32_t only;                   // the one left
  size_t requested;               // position in the requested layout
  size_t found;                   // position in the version left
  std::function<void(const pexa_test::ArtworkTest&, const SPBasicSuite*, size_t)> call;
};

template <class Holder, class Fn, class... A>
std::function<void(const pexa_test::ArtworkTest&, const SPBasicSuite*, size_t)> Through(const char* name,
                                                                                        int32_t requested, A... args) {
  return [=](const pexa_test::ArtworkTest&, const SPBasicSuite* basic, size_t position) {
    pexa::ScopedSuiteOf<Holder> held(basic, name, requested);
    CallAt<Fn>(held.Get(), position, args...);
  };
}

TEST_F(SuitePositionsTest, TheAdaptersReadFunctionsThatNewerVersionsMovedAtTheirNewPositions) {
  int32_t n32 = 0;
  double area = 0;
  const std::vector<AdapterRow> rows = {
      {kAIArtSuite, {19, 20, 21}, 21, 7, 7,
       Through<pexa::ArtSuiteHolder, AIArtGetUserAttrFn>(kAIArtSuite, 19, AIArtHandle{}, 1, &n32)},
      {kAIDictionarySuite, {8, 9, 10}, 10, 7, 8,
       Through<pexa::DictionarySuiteHolder, AIDictKeyFn>(kAIDictionarySuite, 8, "key")},
      {kAIDictionarySuite, {8, 9, 10}, 10, 34, 35,
       Through<pexa::DictionarySuiteHolder, AIDictSetStringFn>(kAIDictionarySuite, 8, AIDictionaryRef{}, AIDictKey{},
                                                              "v")},
      {kAIUndoSuite, {8, 9, 10, 12}, 12, 1, 4,
       Through<pexa::UndoSuiteHolder, AIUndoTransactionFn>(kAIUndoSuite, 8)},
      {kAIDocumentSuite, {16, 19, 20, 21}, 19, 19, 20,
       Through<pexa::DocumentSuiteHolder, AIDocumentGetDocumentFn>(kAIDocumentSuite, 16, (AIDocumentHandle*)nullptr)},
      {kAIPathSuite, {12, 13}, 13, 11, 12,
       Through<pexa::CraftPathSuiteHolder, AIPathSetSegmentSelectedFn>(kAIPathSuite, 12, AIArtHandle{}, 0, 1)},
      {kAIPathSuite, {12, 13}, 13, 14, 16,
       Through<pexa::CraftPathSuiteHolder, AIPathMeasureFn>(kAIPathSuite, 12, AIArtHandle{}, &area)},
  };
  for (const AdapterRow& row : rows) {
    SCOPED_TRACE(std::string(row.suite) + " position " + std::to_string(row.requested));
    for (int32_t v : row.versions) host().Suites().SetMissing(row.suite, v, v != row.only);
    journal().Clear();
    row.call(*this, basic(), row.requested);
    ASSERT_EQ(journal().All().size(), 1u);
    EXPECT_EQ(journal().All()[0].version, row.only);
    EXPECT_EQ(journal().All()[0].position, row.found);
    for (int32_t v : row.versions) host().Suites().SetMissing(row.suite, v, false);
  }
}

}  // namespace
