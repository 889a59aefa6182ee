// The invalidation of the whole current view that the annotations share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/suites/ai_annotator.h"
#include "simhost/ui/annotators.h"
#include "tests/support/test_env.h"
#include "tools/services.h"

namespace pexa {
namespace {

// Needs no document or tool of its own: the function is called directly with the host's basic
// suite, and the host's list of invalidations shows what it asked for.
class DocumentViewTest : public pexa_test::HostTest {
 protected:
  DocumentViewTest() : HostTest(PluginMain) {}
  void SetUp() override { ASSERT_EQ(host().Startup(), kNoErr); }
  void TearDown() override {
    host().Shutdown();
    EXPECT_EQ(host().Outstanding(), std::vector<std::string>{});
  }
  std::vector<simhost::Invalidation>& invalidations() { return host().Service<simhost::Annotators>().invalidations; }
};

TEST_F(DocumentViewTest, TheWholeCurrentViewIsInvalidatedWith64PixelsAround) {
  // Drops whatever startup left, so the single entry below comes from this call.
  invalidations().clear();
  ASSERT_EQ(InvalidateDocumentView(host().Basic()), kNoErr);
  ASSERT_EQ(invalidations().size(), 1u);
  const AIRect& r = invalidations()[0].rect;
  EXPECT_EQ(invalidations()[0].view, nullptr);
  EXPECT_EQ(r.left, -64);
  EXPECT_EQ(r.top, -64);
  // With 64 pixels added on the far side as well, an empty view would end at 64. More than 128
  // shows that the view's real size went in.
  EXPECT_GT(r.right, 128);
  EXPECT_GT(r.bottom, 128);

  // Without the Annotator suite nothing is asked.
  invalidations().clear();
  host().Suites().SetMissingAll(kAIAnnotatorSuite);
  EXPECT_EQ(InvalidateDocumentView(host().Basic()), kSuiteNotFoundCode);
  EXPECT_TRUE(invalidations().empty());
}

}  // namespace
}  // namespace pexa
