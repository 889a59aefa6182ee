#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "artwork/art/documents.h"
#include "artwork/selection/art_query.h"
#include "artwork/selection/native_selection.h"
#include "artwork/selection/selection_suites.h"
#include "artwork/selection/top_level_selection.h"
#include "tests/artwork/art_host_test.h"
#include "tests/support/suite_host_test.h"

namespace {
using namespace pexa;
using namespace pexa_test;
using simhost::ArtId;
using simhost::Document;
using simhost::Place;

class TopLevelSelectionTest : public ArtSuiteHostTest {
 protected:
  std::vector<AIArtHandle> Collect(ASErr* code) {
    SelectionSuites suites(basic());
    std::vector<AIArtHandle> out;
    *code = CollectSelectedTopLevelArt(suites.art, suites.matching, suites.memory, &out);
    return out;
  }
  bool Logged(const std::string& line) {
    for (const std::string& l : Lines(Log()))
      if (l == line) return true;
    return false;
  }
};

TEST_F(TopLevelSelectionTest, HostTopLevelObjectsComeAsTheyAreInHostOrder) {
  ArtId front = AddRect(doc(), 0, 10, 10, 0, Place::InsideTop);
  ArtId back = AddRect(doc(), 20, 30, 30, 20, Place::InsideBottom);
  AddRect(doc(), 40, 50, 50, 40, Place::InsideBottom);
  doc().SetSelected(back, true);
  doc().SetSelected(front, true);
  ASErr code = -1;
  EXPECT_EQ(Collect(&code), (std::vector<AIArtHandle>{ArtHandle(front), ArtHandle(back)}));
  EXPECT_EQ(code, kNoErr);
  EXPECT_FALSE(Logged("fully selected count: 2"));  // the fallback did not run
}

// A host that reports no selected top-level objects (its matching query finds nothing).
ASErr NoMatches(const AIMatchingArtSpec*, int16_t, AIArtHandle*** matches, int32_t* count) {
  *matches = nullptr;
  *count = 0;
  return kNoErr;
}

TEST_F(TopLevelSelectionTest, WithoutHostTopLevelObjectsTheOutermostWhollySelectedAreKept) {
  host().Suites().SetSlot(kAIMatchingArtSuite, 7, 1, reinterpret_cast<SPSuiteFn>(&NoMatches));
  // Inside an unselected group, a wholly selected group and its path, and a partly selected path.
  ArtId outer = AddGroup(doc());
  ArtId inner = AddGroup(doc(), Place::InsideTop, outer);
  AddRect(doc(), 0, 10, 10, 0, Place::InsideTop, inner);
  ArtId partly = AddRect(doc(), 20, 30, 30, 20, Place::InsideBottom, outer);
  doc().SetSelected(inner, true);
  doc().art(partly)->segments[1].selection = 1;
  ASErr code = -1;
  EXPECT_EQ(Collect(&code), std::vector<AIArtHandle>{ArtHandle(inner)});
  EXPECT_EQ(code, kNoErr);
  EXPECT_TRUE(Logged("fully selected count: 2"));
}

TEST_F(TopLevelSelectionTest, AFailedHostCallIsAnsweredWithItsCodeAndAppendsNothing) {
  constexpr ASErr kCode = 1234;
  struct Case {
    const char* what;
    const char* suite;
    int32_t version;
    size_t position;
    bool fallback;  // the host reports no top-level objects
  } cases[] = {
      {"the top-level query", kAIMatchingArtSuite, 7, 1, false},
      {"the selected-art query", kAIMatchingArtSuite, 7, 0, true},
      {"a parent", kAIArtSuite, 21, 9, true},
      {"the fully-selected attribute", kAIArtSuite, 21, 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshHost();
    ArtId group = AddGroup(doc());
    AddRect(doc(), 0, 10, 10, 0, Place::InsideTop, group);
    doc().SetSelected(group, true);
    if (c.fallback) host().Suites().SetSlot(kAIMatchingArtSuite, 7, 1, reinterpret_cast<SPSuiteFn>(&NoMatches));
    host().Suites().SetFunctionFailure(c.suite, c.version, c.position, kCode);
    SelectionSuites suites(basic());
    std::vector<AIArtHandle> out{ArtHandle(group)};
    EXPECT_EQ(CollectSelectedTopLevelArt(suites.art, suites.matching, suites.memory, &out), kCode);
    EXPECT_EQ(out, std::vector<AIArtHandle>{ArtHandle(group)});
  }
}

TEST_F(TopLevelSelectionTest, AnEmptySelectionIsAnEmptyListAfterTheCountLine) {
  AddRect(doc(), 0, 10, 10, 0);
  ASErr code = -1;
  EXPECT_TRUE(Collect(&code).empty());
  EXPECT_EQ(code, kNoErr);
  EXPECT_TRUE(Logged("fully selected count: 0"));
}

TEST_F(TopLevelSelectionTest, ObjectsWithoutAParentOrNotWhollySelectedAreNotKept) {
  ArtId group = AddGroup(doc());
  ArtId whole = AddRect(doc(), 0, 10, 10, 0, Place::InsideTop, group);
  ArtId partly = AddRect(doc(), 20, 30, 30, 20, Place::InsideBottom, group);
  doc().SetSelected(whole, true);
  doc().art(partly)->segments[0].selection = 1;
  const ArtId layerGroup = doc().layers().front().group;
  const AIArtHandle array[] = {ArtHandle(layerGroup), ArtHandle(partly), ArtHandle(whole)};
  SelectionSuites suites(basic());
  std::vector<AIArtHandle> out{ArtHandle(group)};  // appended to
  EXPECT_EQ(KeepTopLevelFullySelected(suites.art, array, 3, &out), kNoErr);
  EXPECT_EQ(out, (std::vector<AIArtHandle>{ArtHandle(group), ArtHandle(whole)}));
}

TEST_F(TopLevelSelectionTest, AQueryOutsideTheSelectionTakesEveryObject) {
  ArtId group = AddGroup(doc());
  ArtId inside = AddRect(doc(), 0, 10, 10, 0, Place::InsideTop, group);
  ArtId beside = AddRect(doc(), 0, 10, 10, 0, Place::InsideBottom, group);
  ArtId hidden = AddRect(doc(), 20, 30, 30, 20, Place::InsideBottom);
  doc().art(hidden)->hidden = true;
  doc().SetSelected(inside, true);
  SelectionSuites suites(basic());
  ArtQueryRun run;
  run.artSuite = suites.art;
  InitArtQuery(run.query);
  std::vector<AIArtHandle> out;
  ASSERT_EQ(run.CollectScopeArt(suites.matching, suites.memory, &out), kNoErr);
  const ArtId layerGroup = doc().layers().front().group;
  EXPECT_EQ(out, (std::vector<AIArtHandle>{ArtHandle(layerGroup), ArtHandle(group), ArtHandle(inside),
                                           ArtHandle(beside), ArtHandle(hidden)}));

  run.query.selectOnly = true;
  out.clear();
  ASSERT_EQ(run.CollectScopeArt(suites.matching, suites.memory, &out), kNoErr);
  EXPECT_EQ(out, std::vector<AIArtHandle>{ArtHandle(inside)});
}

TEST_F(TopLevelSelectionTest, TheNativeSelectionIsEmptyWithoutADocumentWindowAndAsksForNoSuite) {
  StoreSelectionBasicSuite(basic());
  ArtId path = AddRect(doc(), 0, 10, 10, 0);
  doc().SetSelected(path, true);
  EXPECT_EQ(ReadNativeSelection(), std::vector<AIArtHandle>{ArtHandle(path)});

  CloseDocument();
  host().Suites().ClearRequestLog();
  EXPECT_TRUE(ReadNativeSelection().empty());
  for (const std::string& request : requests()) EXPECT_EQ(request.find("AI Document Suite"), std::string::npos);
  for (const std::string& request : requests()) EXPECT_EQ(request.find("AI Art Suite"), std::string::npos);
  StoreSelectionBasicSuite(nullptr);
}

}  // namespace
