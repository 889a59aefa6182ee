#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/dispatch/message_routing.h"
#include "simhost/messages.h"
#include "tests/support/test_env.h"

namespace {
using Calls = std::vector<std::string>;

// Recording stand-ins for every routed operation; each answers a code of its own.
struct Fake {
  Calls calls;
  bool selectionToolTakes = false, marqueeTimerTakes = false, nativeTimerTakes = false;
  bool closing = false, collecting = false;
  AIAnnotatorHandle marqueeAnnotator = nullptr, interactiveAnnotator = nullptr;
  enum class Throw { kNo, kStandard, kOther } menuThrows = Throw::kNo, toolThrows = Throw::kNo;
};
Fake fake;

void Call(const char* name, const SPBasicSuite* basic = nullptr) {
  fake.calls.push_back(name);
  if (basic != nullptr && basic != simhost::Host::Current().Basic()) fake.calls.push_back("wrong basic suite");
}

void MaybeThrow(Fake::Throw how, const char* what) {
  if (how == Fake::Throw::kStandard) throw std::runtime_error(what);
  if (how == Fake::Throw::kOther) throw 7;
}

const pexa::HostMessageRoutes kFakeRoutes{
    .startup = [](SPBasicSuite* b, SPPluginRef) -> ASErr {
      Call("startup", b);
      return 22;
    },
    .shutdown = [](SPBasicSuite*) { Call("shutdown"); },
    .selectionTool = [](const char*, AIToolMessage*) {
      Call("selection tool");
      MaybeThrow(fake.toolThrows, "tool broke");
      return fake.selectionToolTakes;
    },
    .interactiveTool = [](SPBasicSuite* b, const char*, AIToolMessage*) -> ASErr {
      Call("interactive tool", b);
      return 11;
    },
    .directMarqueeTimer = [](AITimerMessage*) {
      Call("marquee timer");
      return fake.marqueeTimerTakes;
    },
    .nativeHostTimer = [](AITimerMessage*) {
      Call("native timer");
      return fake.nativeTimerTakes;
    },
    .interactionTimer = [](SPBasicSuite* b, AITimerMessage*) -> ASErr {
      Call("interaction timer", b);
      return 12;
    },
    .directMarqueeNotifier = [](AINotifierMessage*) { Call("marquee notifier"); },
    .isDocumentClosingNotifier = [](AINotifierMessage*) {
      Call("is closing");
      return fake.closing;
    },
    .clearPrepressSessions = [] { Call("clear prepress"); },
    .nativeHostNotifier = [](AINotifierMessage*) { Call("native notifier"); },
    .interactionNotifier = [](SPBasicSuite* b, AINotifierMessage*) -> ASErr {
      Call("interaction notifier", b);
      return 13;
    },
    .nativeMenu = [](const char*, AIMenuMessage*) {
      Call("menu");
      MaybeThrow(fake.menuThrows, "menu broke");
      return true;
    },
    .liveSceneGroup = [](const char*, AIPluginGroupMessage*) -> ASErr {
      Call("plugin group");
      return 14;
    },
    .directMarqueeAnnotator = [] { return fake.marqueeAnnotator; },
    .interactiveAnnotator = [] { return fake.interactiveAnnotator; },
    .drawDirectMarquee = [](AIAnnotatorMessage*) -> ASErr {
      Call("draw marquee");
      return 15;
    },
    .invalidateDirectMarquee = [](AIAnnotatorMessage*) -> ASErr {
      Call("invalidate marquee");
      return 16;
    },
    .drawInteraction = [](SPBasicSuite* b, AIAnnotatorMessage*) -> ASErr {
      Call("draw interaction", b);
      return 17;
    },
    .isInteractionCollecting = [] { return fake.collecting; },
    .invalidateDocumentView = [](SPBasicSuite* b) -> ASErr {
      Call("invalidate view", b);
      return 18;
    },
    .drawOverlay = [](SPBasicSuite* b, AIAnnotatorMessage*) -> ASErr {
      Call("draw overlay", b);
      return 19;
    },
    .invalidateOverlay = [](SPBasicSuite* b, AIAnnotatorMessage*) -> ASErr {
      Call("invalidate overlay", b);
      return 20;
    },
    .scriptMessage = [](SPBasicSuite* b, SPPluginRef, const char*, AIScriptMessage*) -> ASErr {
      Call("script", b);
      return 21;
    },
};

ASErr FakePluginMain(const char* caller, const char* selector, void* message) {
  return pexa::RouteHostMessage(kFakeRoutes, caller, selector, message);
}

AIAnnotatorHandle Annotator(intptr_t id) {
  return reinterpret_cast<AIAnnotatorHandle>(id);  // handles named by number, never read
}

class RoutingTest : public pexa_test::HostTest {
 protected:
  RoutingTest() {
    fake = Fake{};
    host().Link(FakePluginMain);
  }
  // Sends one message of `caller` (any selector) and answers the code and the calls it made.
  ASErr Send(const std::string& caller, const char* selector, simhost::WithBasic basic = simhost::WithBasic::kYes,
             AIAnnotatorHandle annotator = nullptr) {
    fake.calls.clear();
    if (caller == kCallerAITool) return simhost::SendToolMessage(host(), selector, {}, basic);
    if (caller == kCallerAITimer) return simhost::SendTimerMessage(host(), nullptr, basic);
    if (caller == kCallerAINotifier)
      return simhost::SendNotifierMessage(host(), nullptr, "AI Notifier", nullptr, basic);
    if (caller == kCallerAIMenu) return simhost::SendMenuMessage(host(), selector, nullptr, basic);
    if (caller == kCallerAIPluginGroup) return simhost::SendPluginGroupMessage(host(), selector, {}, basic);
    if (caller == kCallerAIAnnotation) {
      simhost::AnnotationRequest request;
      request.annotator = annotator;
      return simhost::SendAnnotationMessage(host(), selector, request, basic);
    }
    AIScriptMessage message{};
    message.d = host().Header(basic == simhost::WithBasic::kYes);
    return host().Send(caller.c_str(), selector, &message);
  }
};

TEST_F(RoutingTest, NullArgumentsAreRefusedBeforeAnything) {
  SPMessageData header = host().Header();
  EXPECT_EQ(FakePluginMain(nullptr, "Startup", &header), kBadParameterCode);
  EXPECT_EQ(FakePluginMain("SP Interface", nullptr, &header), kBadParameterCode);
  EXPECT_EQ(FakePluginMain("SP Interface", "Startup", nullptr), kBadParameterCode);
  EXPECT_TRUE(fake.calls.empty());
  EXPECT_EQ(Log(), "");
}

TEST_F(RoutingTest, EachCallerReachesItsOperationsInOrder) {
  struct Case {
    const char* name;
    void (*arrange)();
    std::string caller;
    const char* selector;
    ASErr code;
    Calls calls;
  } cases[] = {
      {"start-up", [] {}, "SP Interface", "Startup", 22, {"startup"}},
      {"shut-down", [] {}, "SP Interface", "Shutdown", 0, {"shutdown"}},
      {"another interface selector", [] {}, "SP Interface", "Reload", 0, {}},
      {"selection tool takes it", [] { fake.selectionToolTakes = true; }, "AI Tool", "AI Mouse Down", 0,
       {"selection tool"}},
      {"interactive tool", [] {}, "AI Tool", "AI Mouse Down", 11, {"selection tool", "interactive tool"}},
      {"marquee timer", [] { fake.marqueeTimerTakes = true; }, "AI Timer", "AI Go Timer", 0, {"marquee timer"}},
      {"native timer", [] { fake.nativeTimerTakes = true; }, "AI Timer", "AI Go Timer", 0,
       {"marquee timer", "native timer"}},
      {"interaction timer", [] {}, "AI Timer", "AI Go Timer", 12,
       {"marquee timer", "native timer", "interaction timer"}},
      {"notifier", [] {}, "AI Notifier", "AI Notify", 13,
       {"marquee notifier", "is closing", "native notifier", "interaction notifier"}},
      {"closing notifier clears before the native handler", [] { fake.closing = true; }, "AI Notifier", "AI Notify",
       13, {"marquee notifier", "is closing", "clear prepress", "native notifier", "interaction notifier"}},
      {"menu", [] {}, "AI Menu", "AI Go Menu Item", 0, {"menu"}},
      {"plugin group", [] {}, "AI Plugin Group", "AI Notify Edits", 14, {"plugin group"}},
      {"script", [] {}, "AI Script Message Caller", "Get Version", 21, {"script"}},
      {"unknown caller", [] {}, "AI Something Else", "AI Go", 0, {}},
      {"callers compare case-sensitively", [] {}, "ai tool", "AI Mouse Down", 0, {}},
  };
  for (const Case& c : cases) {
    fake = Fake{};
    c.arrange();
    EXPECT_EQ(Send(c.caller, c.selector), c.code) << c.name;
    EXPECT_EQ(fake.calls, c.calls) << c.name;
  }
  EXPECT_EQ(Log(), "");
}

TEST_F(RoutingTest, WithoutABasicSuiteOnlyTheInterfaceMessagesRun) {
  for (const char* caller : {kCallerAITool, kCallerAITimer, kCallerAINotifier, kCallerAIMenu, kCallerAIPluginGroup,
                             kCallerAIAnnotation, kCallerAIScriptMessage}) {
    // A script message owes its caller a reply, so it is refused as a bad parameter.
    const ASErr expected = std::string(caller) == kCallerAIScriptMessage ? kBadParameterCode : kNoErr;
    EXPECT_EQ(Send(caller, kSelectorAIDrawAnnotation, simhost::WithBasic::kNo), expected) << caller;
    EXPECT_TRUE(fake.calls.empty()) << caller;
  }
  EXPECT_EQ(Send("SP Interface", "Shutdown", simhost::WithBasic::kNo), kNoErr);
  EXPECT_EQ(fake.calls, Calls{"shutdown"});
}

TEST_F(RoutingTest, AnnotationsGoToTheAnnotatorTheyName) {
  const AIAnnotatorHandle marquee = Annotator(1), interactive = Annotator(2), overlay = Annotator(3);
  struct Case {
    const char* name;
    AIAnnotatorHandle annotator;
    const char* selector;
    bool collecting;
    ASErr code;
    Calls calls;
  } cases[] = {
      {"marquee draw", marquee, "AI Draw", false, 15, {"draw marquee"}},
      {"marquee invalidate", marquee, "AI Invalidate", false, 16, {"invalidate marquee"}},
      {"marquee other selector", marquee, "AI Erase", false, 0, {}},
      {"interactive draw", interactive, "AI Draw", false, 17, {"draw interaction"}},
      {"interactive invalidate while collecting", interactive, "AI Invalidate", true, 18, {"invalidate view"}},
      {"interactive invalidate otherwise", interactive, "AI Invalidate", false, 0, {}},
      {"overlay draw", overlay, "AI Draw", false, 19, {"draw overlay"}},
      {"overlay invalidate", overlay, "AI Invalidate", false, 20, {"invalidate overlay"}},
      {"overlay other selector", overlay, "AI Erase", false, 0, {}},
  };
  for (const Case& c : cases) {
    fake = Fake{};
    fake.marqueeAnnotator = marquee;
    fake.interactiveAnnotator = interactive;
    fake.collecting = c.collecting;
    EXPECT_EQ(Send(kCallerAIAnnotation, c.selector, simhost::WithBasic::kYes, c.annotator), c.code) << c.name;
    EXPECT_EQ(fake.calls, c.calls) << c.name;
  }

  // Before the marquee and interactive annotators exist, a message naming no annotator is the
  // overlay's to judge, not the unregistered marquee's.
  fake = Fake{};
  EXPECT_EQ(Send(kCallerAIAnnotation, "AI Draw", simhost::WithBasic::kYes, nullptr), 19);
  EXPECT_EQ(fake.calls, Calls{"draw overlay"});
}

TEST_F(RoutingTest, AThrowingMenuHandlerIsLoggedAndAnswered) {
  fake.menuThrows = Fake::Throw::kStandard;
  EXPECT_EQ(Send(kCallerAIMenu, "AI Go Menu Item"), kNoErr);
  fake.menuThrows = Fake::Throw::kOther;
  EXPECT_EQ(Send(kCallerAIMenu, "AI Go Menu Item"), kNoErr);
  EXPECT_EQ(Log(), "menu broke\r\nnative menu exception\r\n");
}

TEST_F(RoutingTest, NoExceptionLeavesTheEntryPoint) {
  fake.toolThrows = Fake::Throw::kStandard;
  EXPECT_EQ(Send(kCallerAITool, "AI Mouse Down"), kNoErr);
  fake.toolThrows = Fake::Throw::kOther;
  EXPECT_EQ(Send(kCallerAITool, "AI Mouse Down"), kNoErr);
  EXPECT_EQ(Log(), "AI Tool exception: tool broke\r\nAI Tool exception: unknown exception\r\n");
}

}  // namespace
