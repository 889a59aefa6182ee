/*
 * Checks which document the artwork code works on and when it refuses to go on: no open window, no
 * stored basic suite, or a locked source layer. The tests start with the fixture's open document
 * and take the window or the suite away to reach the refusals.
 */
#include <gtest/gtest.h>

#include <string>

#include "artwork/art/documents.h"
#include "artwork/art/layer_chain.h"
#include "core/suites/scoped_suite.h"
#include "tests/artwork/art_host_test.h"
#include "tests/support/thrown_message.h"

namespace {
using namespace pexa;
using namespace pexa_test;

using ArtDocumentsTest = ArtSuiteHostTest;

// A substring search is enough to tell the two suites apart: "AI Document Suite" does not occur in
// "AI Document List Suite".
bool AskedFor(const std::vector<std::string>& requests, const std::string& suite) {
  for (const std::string& request : requests)
    if (request.find(suite) != std::string::npos) return true;
  return false;
}

TEST_F(ArtDocumentsTest, TheSelectionDocumentIsTheCurrentOneWhileAWindowIsOpen) {
  const AIDocumentHandle current = GetCurrentDocument(basic());
  // Without this, two null handles would pass as equal.
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(GetSelectionDocument(basic()), current);

  CloseDocument();
  // Drops the requests of the lookups above, so the log holds just those made with no window open.
  host().Suites().ClearRequestLog();
  EXPECT_EQ(GetSelectionDocument(basic()), nullptr);
  EXPECT_TRUE(AskedFor(requests(), "AI Document List Suite"));
  // Read before GetCurrentDocument runs below, whose own requests would blur the answer.
  EXPECT_FALSE(AskedFor(requests(), "AI Document Suite"));
  EXPECT_EQ(GetCurrentDocument(basic()), nullptr);
}

TEST_F(ArtDocumentsTest, TheCraftWorkflowsRequireAnOpenDocument) {
  ScopedDocumentSuite documents(basic(), kAIDocumentSuite, kAIDocumentSuiteVersion16);
  const auto* suite = documents.As<AIDocumentSuite>();
  EXPECT_EQ(RequireCurrentDocument(suite), GetCurrentDocument(basic()));
  CloseDocument();
  EXPECT_EQ(ThrownMessage([&] { RequireCurrentDocument(suite); }), "请先打开 Illustrator 文档");
}

TEST_F(ArtDocumentsTest, TheSelectionDocumentNeedsTheStoredBasicSuite) {
  EXPECT_EQ(ThrownMessage([] { CurrentSelectionDocument(); }), "Invalid SDK suite provider");
  StoreSelectionBasicSuite(basic());
  EXPECT_EQ(CurrentSelectionDocument(), GetCurrentDocument(basic()));
  // The stored suite outlives the test, and the first expectation above holds only while none is
  // stored.
  StoreSelectionBasicSuite(nullptr);
}

TEST_F(ArtDocumentsTest, ASourceLayerMustBeVisibleAndUnlockedUpToItsTopLayer) {
  const simhost::LayerId top = doc().currentLayer();
  const simhost::LayerId sub = doc().AddLayer("Sub", 0, top);
  ScopedSuite layers(basic(), kAILayerSuite, kAILayerSuiteVersion);
  const auto* suite = layers.As<AILayerSuite>();
  EXPECT_EQ(ThrownMessage([&] { RequireVisibleUnlockedLayers(suite, LayerHandle(sub)); }), "");
  EXPECT_EQ(ThrownMessage([&] { RequireVisibleUnlockedLayers(suite, nullptr); }), "");
  // The sublayer itself stays unlocked, so the refusal can come only from walking up to its
  // parent.
  doc().layer(top)->locked = true;
  EXPECT_EQ(ThrownMessage([&] { RequireVisibleUnlockedLayers(suite, LayerHandle(sub)); }), "请先显示并解锁源图层");
}

}  // namespace
