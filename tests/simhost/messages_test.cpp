#include "simhost/messages.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_env.h"

namespace {

// What the last message looked like when it reached the plug-in's entry point.
struct Seen {
  std::string caller, selector;
  SPMessageData header{};
  AIToolMessage tool{};
  AITimerMessage timer{};
  AINotifierMessage notifier{};
  AIMenuMessage menu{};
  AIAnnotatorMessage annotation{};
  AIPluginGroupMessage group{};
};
Seen seen;

ASErr Recorder(const char* caller, const char* selector, void* message) {
  seen.caller = caller;
  seen.selector = selector;
  seen.header = *static_cast<SPMessageData*>(message);
  if (seen.caller == kCallerAITool) seen.tool = *static_cast<AIToolMessage*>(message);
  if (seen.caller == kCallerAITimer) seen.timer = *static_cast<AITimerMessage*>(message);
  if (seen.caller == kCallerAINotifier) seen.notifier = *static_cast<AINotifierMessage*>(message);
  if (seen.caller == kCallerAIMenu) seen.menu = *static_cast<AIMenuMessage*>(message);
  if (seen.caller == kCallerAIAnnotation) seen.annotation = *static_cast<AIAnnotatorMessage*>(message);
  if (seen.caller == kCallerAIPluginGroup) seen.group = *static_cast<AIPluginGroupMessage*>(message);
  return 77;
}

template <class T>
T Handle(intptr_t value) {
  return reinterpret_cast<T>(value);
}

class MessageSendersTest : public pexa_test::HostTest {
 protected:
  MessageSendersTest() {
    seen = Seen{};
    host().Link(Recorder);
  }
};

TEST_F(MessageSendersTest, EachSenderFillsItsRecordAndReturnsThePluginsCode) {
  simhost::ToolEvent event{Handle<AIToolHandle>(1), {10, -20}, 0.5, kToolModifierShift, 2};
  EXPECT_EQ(simhost::SendToolMessage(host(), "AI Mouse Down", event), 77);
  EXPECT_EQ(seen.caller, kCallerAITool);
  EXPECT_EQ(seen.selector, "AI Mouse Down");
  EXPECT_EQ(seen.tool.tool, event.tool);
  EXPECT_EQ(seen.tool.cursor.h, 10);
  EXPECT_EQ(seen.tool.cursor.v, -20);
  EXPECT_EQ(seen.tool.pressure, 0.5);
  EXPECT_EQ(seen.tool.modifiers, kToolModifierShift);
  EXPECT_EQ(seen.tool.clickCount, 2);

  EXPECT_EQ(simhost::SendTimerMessage(host(), Handle<AITimerHandle>(2)), 77);
  EXPECT_EQ(seen.caller, kCallerAITimer);
  EXPECT_EQ(seen.timer.timer, Handle<AITimerHandle>(2));

  int data = 5;
  EXPECT_EQ(
      simhost::SendNotifierMessage(host(), Handle<AINotifierHandle>(3), "AI Document Closed Notifier", &data), 77);
  EXPECT_EQ(seen.caller, kCallerAINotifier);
  EXPECT_EQ(seen.notifier.notifier, Handle<AINotifierHandle>(3));
  EXPECT_STREQ(seen.notifier.type, "AI Document Closed Notifier");
  EXPECT_EQ(seen.notifier.notifyData, &data);

  EXPECT_EQ(simhost::SendMenuMessage(host(), "AI Go Menu Item", Handle<AIMenuItemHandle>(4)), 77);
  EXPECT_EQ(seen.caller, kCallerAIMenu);
  EXPECT_EQ(seen.selector, "AI Go Menu Item");
  EXPECT_EQ(seen.menu.menuItem, Handle<AIMenuItemHandle>(4));

  simhost::AnnotationRequest request{Handle<AIAnnotatorHandle>(5), Handle<AIDocumentViewHandle>(6),
                                     Handle<AIPortRef>(7), &data, {1, 2, 3, 4}};
  EXPECT_EQ(simhost::SendAnnotationMessage(host(), kSelectorAIDrawAnnotation, request), 77);
  EXPECT_EQ(seen.caller, kCallerAIAnnotation);
  EXPECT_EQ(seen.selector, kSelectorAIDrawAnnotation);
  EXPECT_EQ(seen.annotation.annotator, request.annotator);
  EXPECT_EQ(seen.annotation.view, request.view);
  EXPECT_EQ(seen.annotation.port, request.port);
  EXPECT_EQ(seen.annotation.drawer, &data);
  EXPECT_EQ(seen.annotation.invalidationRect[3], 4);

  simhost::PluginGroupNotice notice{Handle<AIPluginGroupHandle>(8), Handle<AIArtHandle>(9), 11, 12};
  EXPECT_EQ(simhost::SendPluginGroupMessage(host(), "AI Notify Edits", notice), 77);
  EXPECT_EQ(seen.caller, kCallerAIPluginGroup);
  EXPECT_EQ(seen.group.entry, notice.entry);
  EXPECT_EQ(seen.group.art, notice.art);
  EXPECT_EQ(seen.group.code, 11);
  EXPECT_EQ(seen.group.time, 12);
}

TEST_F(MessageSendersTest, TheHeaderCarriesThePluginAndTheBasicSuiteUnlessAskedNot) {
  simhost::SendTimerMessage(host(), nullptr);
  EXPECT_EQ(seen.header.check, kSPValidMessageCheck);
  EXPECT_EQ(seen.header.self, host().PluginRef());
  EXPECT_EQ(seen.header.basic, host().Basic());
  simhost::SendMenuMessage(host(), "AI Go Menu Item", nullptr, simhost::WithBasic::kNo);
  EXPECT_EQ(seen.header.self, host().PluginRef());
  EXPECT_EQ(seen.header.basic, nullptr);
}

}  // namespace
