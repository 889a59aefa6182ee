// The selection tools' keyboard hook on the real message loop: during a drag, E and Esc taken off
// the thread's queue are swallowed by the plug-in's WH_GETMESSAGE hook (E switches the hit mode
// at the next poll, Esc ends the session), and after the session they reach the host again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/tools.h"
#include "simhost/ui/tool_events.h"
#include "tests/artwork/art_host_test.h"
#include "tests/support/test_env.h"
#include "tools/marquee/direct_marquee.h"

namespace {

using simhost::MouseAction;

class DirectMarqueeHookTest : public pexa_test::HostTest {
 protected:
  DirectMarqueeHookTest() : HostTest(PluginMain) {}
  void SetUp() override { ASSERT_EQ(host().Startup(), 0); }
  void TearDown() override { host().Shutdown(); }
  void Mouse(MouseAction action, double x, double y) { simhost::SendMouse(host(), action, AIRealPoint{x, y}, false); }
  const std::vector<std::string>& keys() { return host().Service<simhost::CanvasInput>().keysSeen; }
};

TEST_F(DirectMarqueeHookTest, EAndEscapeAreTheToolsDuringADragAndTheHostsAfterIt) {
  simhost::Document& doc = host().CurrentDocument();
  const simhost::ArtId first = pexa_test::AddRect(doc, 0, 10, 10, 0);
  const simhost::ArtId second = pexa_test::AddRect(doc, 20, 10, 30, 0);
  ASSERT_EQ(simhost::PickTool(host(), host().Service<simhost::Tools>().Find("Pexa Selection Marquee")), 0);
  Mouse(MouseAction::kDown, -5, -5);
  ASSERT_TRUE(pexa::DirectMarquee().session.active);
  Mouse(MouseAction::kDrag, 25, 15);
  ASSERT_EQ(pexa::DirectMarquee().session.hits.size(), 1u);
  simhost::TypeCanvasKey(host(), 'E', 'e', false);
  Mouse(MouseAction::kDrag, 25, 15);
  EXPECT_TRUE(pexa::DirectMarquee().session.touching);
  std::vector<simhost::ArtId> hits;
  for (int64_t i : pexa::DirectMarquee().session.hits)
    hits.push_back(simhost::ArtIdOf(pexa::DirectMarquee().session.candidates[i].art));
  EXPECT_EQ(hits, (std::vector<simhost::ArtId>{first, second}));
  simhost::TypeCanvasKey(host(), VK_ESCAPE, 27, false);
  Mouse(MouseAction::kDrag, 26, 15);
  EXPECT_FALSE(pexa::DirectMarquee().session.active);
  EXPECT_TRUE(keys().empty());
  Mouse(MouseAction::kUp, 26, 15);
  simhost::TypeCanvasKey(host(), 'E', 'e', false);
  EXPECT_EQ(keys(), (std::vector<std::string>{"WM_KEYDOWN 69", "WM_CHAR 101", "WM_KEYUP 69"}));
}

}  // namespace
