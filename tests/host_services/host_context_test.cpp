#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_document.h"
#include "tests/host_services/artwork_native_fixture.h"

namespace {

using pexa_test::ArtworkNativeTest;

TEST_F(ArtworkNativeTest, ContextDescribesTheFirstSixtyFourOfSixtyFiveSelectedObjects) {
  Start();
  AddRects(65);
  doc().settings().rulerUnits = 2;
  doc().settings().modified = true;
  simhost::Json first = Context();
  EXPECT_EQ(first.Find("hasDocument")->AsBool(), true);
  EXPECT_EQ(first.Find("selectionCount")->AsNumber(), 65);
  EXPECT_EQ(first.Find("truncated")->AsBool(), true);
  EXPECT_EQ(first.Find("rulerUnits")->AsNumber(), 2);
  EXPECT_EQ(first.Find("modified")->AsBool(), true);
  const auto& selection = first.Find("selection")->AsArray();
  ASSERT_EQ(selection.size(), 64u);
  // Selected art is listed front to back: the first rectangle added is in front.
  const simhost::Json& front = selection[0];
  EXPECT_EQ(front.Find("artType")->AsNumber(), 2);
  EXPECT_EQ(front.Find("name")->AsString(), "<Path>");
  EXPECT_EQ(front.Find("bounds")->Dump(), "[0,110,10,100]");
  const std::string& reference = front.Find("reference")->AsString();
  EXPECT_EQ(reference.rfind(first.Find("hostSession")->AsString() + "-art-", 0), 0u) << reference;

  // Nothing changed: the same revision and the same references.
  simhost::Json again = Context();
  EXPECT_EQ(again.Find("revision")->AsString(), first.Find("revision")->AsString());
  EXPECT_EQ(again.Find("selection")->Dump(), first.Find("selection")->Dump());

  simhost::Json one = Context(1);
  EXPECT_EQ(one.Find("selection")->AsArray().size(), 1u);
  EXPECT_EQ(one.Find("selection")->AsArray()[0].Dump(), front.Dump());
}

TEST_F(ArtworkNativeTest, ContextWithoutADocumentHasNoDocumentProperties) {
  Start();
  CloseAllDocuments();
  simhost::Json context = Context();
  EXPECT_EQ(context.Find("documentId")->AsString(), "");
  EXPECT_EQ(context.Find("hasDocument")->AsBool(), false);
  EXPECT_EQ(context.Find("selection")->Dump(), "[]");
  EXPECT_EQ(context.Find("selectionCount")->AsNumber(), 0);
  EXPECT_EQ(context.Find("truncated")->AsBool(), false);
  EXPECT_EQ(context.Find("rulerUnits"), nullptr);
  EXPECT_EQ(context.Find("modified"), nullptr);
}

TEST_F(ArtworkNativeTest, FailingHostCallsGiveTheirStage) {
  Start();
  AddRects(1);
  struct Case {
    const char* suite;
    int version;
    size_t position;
    const char* message;
  } cases[] = {
      {kAIDocumentSuite, 16, 4, "Read document units (SDK 1346458189)"},
      {kAIDocumentSuite, 16, 12, "Read document modified state (SDK 1346458189)"},
      {kAIArtSuite, 19, 6, "Read object type (SDK 1346458189)"},
      {kAIArtSuite, 19, 36, "Read object name (SDK 1346458189)"},
      {kAIArtSuite, 19, 13, "Read object bounds (SDK 1346458189)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    host().Suites().SetFunctionFailure(c.suite, c.version, c.position, kBadParameterCode);
    EXPECT_EQ(Refusal("Host Context", "{}"), c.message);
    host().Suites().ClearFunctionFailures();
  }
}

// Empty groups are common in files from other programs. Their bounds are a finite inverted box,
// so every reply that describes the selection stays a success.
TEST_F(ArtworkNativeTest, ASelectedEmptyGroupIsDescribedWithTheInvertedBox) {
  Start();
  simhost::ArtId group = pexa_test::AddGroup(doc());
  doc().SetSelected(group, true);
  // The one object of a description's selection, with its bounds as left, top, right, bottom.
  auto boundsOfOnly = [](const simhost::Json& described) {
    std::vector<double> edges;
    const simhost::Json* selection = described.Find("selection");
    EXPECT_TRUE(selection != nullptr && selection->AsArray().size() == 1);
    if (selection == nullptr || selection->AsArray().empty()) return edges;
    EXPECT_EQ(selection->AsArray()[0].Find("artType")->AsNumber(), 1);
    for (const simhost::Json& edge : selection->AsArray()[0].Find("bounds")->AsArray()) edges.push_back(edge.AsNumber());
    return edges;
  };
  const std::vector<double> inverted = {1e7, -1e7, -1e7, 1e7};

  EXPECT_EQ(boundsOfOnly(Context()), inverted);
  simhost::Json subscribed = Subscribe("panel");
  ASSERT_NE(subscribed.Find("context"), nullptr);
  EXPECT_EQ(boundsOfOnly(*subscribed.Find("context")), inverted);
  simhost::Json capture = Data("Object Reference", R"({"action":"capture","limit":4})");
  EXPECT_EQ(capture.Find("selectionCount")->AsNumber(), 1);
  EXPECT_EQ(boundsOfOnly(capture), inverted);
}

}  // namespace
