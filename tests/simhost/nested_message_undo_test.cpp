// A tool pick made while a message is delivered sends its "AI Deselect" and "AI Select" inside
// that message: what their handlers change belongs to the outer message's one undo entry, under
// its silence, with the change notifiers sent once the outer message is over.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sdk/suites/ai_undo.h"
#include "simhost/suites/tools.h"
#include "simhost/ui/tool_events.h"
#include "tests/support/test_env.h"

namespace {
using namespace simhost;

// The plug-in: two tools; every tool message adds a path named for the tool and the selector,
// and the mouse press on "draw" picks "measure" (silently when asked), then adds one more path.
struct Plugin {
  AIToolHandle draw = nullptr;
  AIToolHandle measure = nullptr;
  bool silent = false;
  std::vector<std::string> seen;
};
Plugin* plugin = nullptr;

void AddNamedPath(const std::string& name) {
  Document& doc = Host::Current().CurrentDocument();
  doc.art(doc.NewArt(ArtKind::Path, Place::InsideTop))->name = name;
}

ASErr ToolPlugin(const char* caller, const char* selector, void* message) {
  if (std::string(caller) != kCallerAITool) return kNoErr;
  const AIToolHandle tool = static_cast<AIToolMessage*>(message)->tool;
  const std::string name = tool->name + " " + selector;
  plugin->seen.push_back(name);
  AddNamedPath(name);
  if (tool == plugin->draw && std::string(selector) == "AI Mouse Down") {
    if (plugin->silent) {
      const void* table = nullptr;
      Host& host = Host::Current();
      if (host.Basic()->AcquireSuite(kAIUndoSuite, kAIUndoSuiteVersion8, &table) != kNoErr) return kBadParameterCode;
      static_cast<const AIUndoSuite*>(table)->SetSilent(true);
      host.Basic()->ReleaseSuite(kAIUndoSuite, kAIUndoSuiteVersion8);
    }
    if (PickTool(Host::Current(), plugin->measure) != kNoErr) return kBadParameterCode;
    AddNamedPath("after the pick");
  }
  return kNoErr;
}

class NestedMessageUndoTest : public pexa_test::HostTest {
 protected:
  NestedMessageUndoTest() : HostTest(&ToolPlugin) {
    plugin = &plugin_;
    Tools& tools = host().Service<Tools>();
    plugin_.draw = AddTool(tools, "draw");
    plugin_.measure = AddTool(tools, "measure");
    tools.Select(plugin_.draw);
  }
  ~NestedMessageUndoTest() override { plugin = nullptr; }

  AIToolHandle AddTool(Tools& tools, const char* name) {
    auto tool = std::make_unique<AIToolOpaque>();
    tool->name = name;
    tool->plugin = host().PluginRef();
    return tools.Add(std::move(tool));
  }

  std::vector<std::string> PathNames() {
    std::vector<std::string> names;
    host().CurrentDocument().ForEachArt([&](const Art& a) {
      if (a.kind() == ArtKind::Path) names.push_back(a.name);
    });
    return names;
  }

  Plugin plugin_;
};

TEST_F(NestedMessageUndoTest, ThePickInsideAMessageJoinsItsUndoEntryAndSilence) {
  const std::vector<std::string> made = {"draw AI Mouse Down", "draw AI Deselect", "measure AI Select",
                                         "after the pick"};
  struct Case {
    bool silent;
    size_t entries;  // new undo entries
  };
  for (const Case c : {Case{false, 1}, Case{true, 0}}) {
    SCOPED_TRACE(c.silent ? "silent" : "recorded");
    plugin_ = {plugin_.draw, plugin_.measure, c.silent, {}};
    host().Service<Tools>().Select(plugin_.draw);
    host().OpenDocument(Document::New());
    const std::vector<std::string> before = PathNames();
    const size_t undos = host().CurrentDocument().history().UndoCount();
    host().ClearNotifications();

    ASSERT_EQ(SendMouse(host(), MouseAction::kDown, {10, 10}, false), kNoErr);

    EXPECT_EQ(plugin_.seen, std::vector<std::string>(made.begin(), made.end() - 1));
    EXPECT_EQ(host().Service<Tools>().selected(), plugin_.measure);
    std::vector<std::string> after = before;
    after.insert(after.begin(), made.rbegin(), made.rend());
    EXPECT_EQ(PathNames(), after);
    EXPECT_EQ(host().CurrentDocument().history().UndoCount(), undos + c.entries);
    EXPECT_FALSE(host().CurrentDocument().history().InTransaction());
    // Once, after the outer message: none from inside it.
    EXPECT_EQ(host().Notifications(),
              (std::vector<std::string>{"AI Art Properties Changed Notifier", "AI Document Changed Notifier"}));

    if (c.silent) continue;
    // One step back removes what the press and both nested messages made; one forward brings it all.
    ASSERT_TRUE(host().Undo());
    EXPECT_EQ(PathNames(), before);
    EXPECT_EQ(host().CurrentDocument().history().UndoCount(), undos);
    ASSERT_TRUE(host().Redo());
    EXPECT_EQ(PathNames(), after);
  }
}

}  // namespace
