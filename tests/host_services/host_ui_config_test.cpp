// The Host UI configuration validator: each case names the first violation's message, or
// passes; and the menu comparison that decides between rebuilding and refreshing the menu.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/json/json_parser.h"
#include "host_services/host_ui/config.h"
#include "host_services/services.h"
#include "plugin/lifecycle_steps.h"

namespace pexa {
namespace {

JsonValue Parse(const std::string& text) { return JsonParser(text, 1 << 20, 100000).Parse(); }

std::string Repeat(const std::string& item, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += (i ? "," : "") + item;
  return out;
}

std::string Chinese(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "佩";
  return out;
}

std::string EventCommand(const std::string& id) {
  return R"({"id":")" + id + R"(","title":"T","type":"event"})";
}

std::string Commands(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += (i ? "," : "") + EventCommand("c" + std::to_string(i));
  return out;
}

// A scene command whose definition passes; `extra` adds members.
std::string SceneCommand(const std::string& mode, const std::string& extra) {
  return R"({"id":"s","title":"S","type":"scene","scene":{"protocol":1,"mode":")" + mode +
         R"(","steps":[{"key":"a"}],"items":[{"id":"l","type":"line","from":[0,0],"to":"a"}]})" + extra + "}";
}

std::string WithControl(const std::string& control) {
  return R"({"commands":[{"id":"go","title":"Go","type":"event"}],"controls":[)" + control + "]}";
}

// A model object whose compact text has exactly `bytes` bytes: {"k":"xxx..."} is 8 + n.
std::string ModelOfBytes(size_t bytes) { return R"({"k":")" + std::string(bytes - 8, 'x') + R"("})"; }

struct Case {
  const char* name;
  std::string config;
  std::string message;  // empty: accepted
};

// Scene definitions are checked by the tools, which the validator reaches through the hooks that
// start-up sets; these tests run without a start-up.
struct ToolHooksForTest {
  ToolHooksForTest() { SetToolHooks(PluginToolHooks()); }
  ~ToolHooksForTest() { ClearToolHooks(); }
};

TEST(HostUiConfig, EachCaseAnswersItsFirstViolation) {
  const ToolHooksForTest hooks;
  const std::string numberAction =
      R"("type":"numberAction","label":"N","command":"go","width":132,"value":1,"icon":[[0,0,24,24]])";
  const Case cases[] = {
      {"empty object", "{}", "Missing field: commands"},
      {"no commands", R"({"commands":[]})", ""},
      {"unknown member", R"({"commands":[],"panel":1})", "Unknown field: panel"},
      {"97 commands", "{\"commands\":[" + Commands(97) + "]}", "Array limit exceeded"},
      {"96 commands", "{\"commands\":[" + Commands(96) + "]}", ""},
      {"17 menus", "{\"commands\":[" + Commands(17) + "],\"menus\":[" +
                       [] {
                         std::string ids;
                         for (int i = 0; i < 17; ++i) ids += (i ? ",\"c" : "\"c") + std::to_string(i) + "\"";
                         return ids;
                       }() +
                       "]}",
       "Array limit exceeded"},
      {"3 tools", R"({"commands":[)" + Commands(3) + R"(],"tools":["c0","c1","c2"]})", "Array limit exceeded"},
      {"81 controls", WithControl(Repeat(R"({"id":"x","type":"label","label":"L"})", 81)), "Array limit exceeded"},
      {"128-byte title", R"({"commands":[{"id":"a","title":")" + std::string(128, 't') + R"(","type":"event"}]})",
       ""},
      {"129-byte title", R"({"commands":[{"id":"a","title":")" + std::string(129, 't') + R"(","type":"event"}]})",
       "Invalid UI label"},
      {"42 Chinese characters are 126 bytes", R"({"commands":[{"id":"a","title":")" + Chinese(42) + R"(","type":"event"}]})",
       ""},
      {"43 Chinese characters are 129 bytes", R"({"commands":[{"id":"a","title":")" + Chinese(43) + R"(","type":"event"}]})",
       "Invalid UI label"},
      {"title with a tab", R"({"commands":[{"id":"a","title":"a\tb","type":"event"}]})", "Invalid UI label"},
      {"duplicate command", R"({"commands":[)" + EventCommand("a") + "," + EventCommand("a") + "]}",
       "Duplicate command"},
      {"unknown command type", R"({"commands":[{"id":"a","title":"A","type":"macro"}]})", "Unsupported command type"},
      {"event with editable false", R"({"commands":[{"id":"a","title":"A","type":"event","editable":false}]})",
       "Event commands cannot contain scene data"},
      {"editable data scene", R"({"commands":[)" + SceneCommand("data", R"(,"editable":true)") + "]}",
       "Editable scenes must create artwork"},
      {"model without editable", R"({"commands":[)" + SceneCommand("artwork", R"(,"model":{})") + "]}",
       "Invalid editable command model"},
      {"model of 4096 bytes",
       R"({"commands":[)" + SceneCommand("artwork", R"(,"editable":true,"model":)" + ModelOfBytes(4096)) + "]}", ""},
      {"model of 4097 bytes",
       R"({"commands":[)" + SceneCommand("artwork", R"(,"editable":true,"model":)" + ModelOfBytes(4097)) + "]}",
       "Invalid editable command model"},
      {"scene refused by its parser",
       R"({"commands":[{"id":"s","title":"S","type":"scene","scene":{"protocol":2}}]})",
       "Unsupported interactive protocol"},
      {"enabled not a boolean", R"({"commands":[{"id":"a","title":"A","type":"event","enabled":1}]})",
       "Expected boolean"},
      {"same menu id twice", R"({"commands":[)" + EventCommand("a") + R"(],"menus":["a","a"]})",
       "Unknown or duplicate UI command"},
      {"menu id of no command", R"({"commands":[)" + EventCommand("a") + R"(],"menus":["b"]})",
       "Unknown or duplicate UI command"},
      {"same id in menus and tools", R"({"commands":[)" + EventCommand("a") + R"(],"menus":["a"],"tools":["a"]})",
       ""},
      {"separator without width", WithControl(R"({"id":"x","type":"separator","label":"-"})"),
       "Integer out of range"},
      {"separator width 24", WithControl(R"({"id":"x","type":"separator","label":"-","width":24})"), ""},
      {"separator width 25", WithControl(R"({"id":"x","type":"separator","label":"-","width":25})"),
       "Integer out of range"},
      {"button width 100.5", WithControl(R"({"id":"x","type":"button","label":"B","command":"go","width":100.5})"),
       "Integer out of range"},
      {"duplicate control", WithControl(Repeat(R"({"id":"x","type":"label","label":"L"})", 2)), "Duplicate control"},
      {"unit on a number control", WithControl(R"({"id":"x","type":"number","label":"N","value":1,"unit":"mm"})"),
       "Only numeric actions accept a unit"},
      {"unit mm", WithControl("{\"id\":\"x\"," + numberAction + R"(,"unit":"mm","options":[]})"), ""},
      {"9-byte unit", WithControl("{\"id\":\"x\"," + numberAction + R"(,"unit":"millimetr","options":[]})"),
       "Invalid input unit"},
      {"polyline of three numbers",
       WithControl(R"({"id":"x","type":"iconButton","label":"I","command":"go","width":28,"icon":[[0,0,24]]})"),
       "Invalid icon polyline"},
      {"coordinate 24.5",
       WithControl(R"({"id":"x","type":"iconButton","label":"I","command":"go","width":28,"icon":[[0,0,24.5,24]]})"),
       "Icon coordinate outside viewport"},
      {"icon on a button",
       WithControl(R"({"id":"x","type":"button","label":"B","command":"go","icon":[[0,0,24,24]]})"),
       "Only icon buttons and numeric actions accept line drawings"},
      {"empty button menu", WithControl(R"({"id":"x","type":"button","label":"B","command":"go","menu":[]})"),
       "Empty button menu"},
      {"button of no command", WithControl(R"({"id":"x","type":"button","label":"B","command":"gone"})"),
       "Unknown control command"},
      {"presets 1 and 1.0",
       WithControl("{\"id\":\"x\"," + numberAction +
                   R"(,"options":[{"value":1,"label":"one"},{"value":1.0,"label":"uno"}]})"),
       "Duplicate numeric preset"},
      {"preset above max",
       WithControl("{\"id\":\"x\"," + numberAction + R"(,"max":5,"options":[{"value":6,"label":"six"}]})"),
       "Invalid numeric preset"},
      {"min above max", WithControl(R"({"id":"x","type":"number","label":"N","value":3,"min":5,"max":1})"),
       "Control number is outside its limits"},
      {"integer control with 2.5",
       WithControl(R"({"id":"x","type":"number","label":"N","value":2.5,"integer":true})"),
       "Control requires an integer"},
      {"selected value not an option",
       WithControl(R"({"id":"x","type":"select","label":"S","value":"b","options":[{"value":"a","label":"A"}]})"),
       "Unknown selected value"},
      {"select without options", WithControl(R"({"id":"x","type":"select","label":"S","value":"a","options":[]})"),
       "Unknown selected value"},
      {"toggle with a number", WithControl(R"({"id":"x","type":"toggle","label":"T","value":1})"),
       "Expected boolean"},
      {"unknown control type", WithControl(R"({"id":"x","type":"slider","label":"S"})"), "Unsupported control type"},
      {"label ignores members it does not use",
       WithControl(R"({"id":"x","type":"label","label":"L","options":5,"min":"a","command":"nothing"})"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const JsonValue config = Parse(c.config);
    if (c.message.empty()) {
      EXPECT_NO_THROW(ParseHostUiConfig(config));
      continue;
    }
    try {
      ParseHostUiConfig(config);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(c.message, e.what());
    }
  }
}

TEST(HostUiConfig, RecordKeepsOrderAndSource) {
  const JsonValue source = Parse(R"({"commands":[{"id":"b","title":"B","type":"event"},)"
                                 R"({"id":"a","title":"A","type":"event"}],"menus":["b","a"],)"
                                 R"("controls":[{"id":"y","type":"label","label":"Y"},)"
                                 R"({"id":"x","type":"label","label":"X"}]})");
  const HostUiConfig config = ParseHostUiConfig(source);
  EXPECT_EQ((std::vector<std::string>{"b", "a"}), config.menus);
  ASSERT_EQ(2u, config.controls.size());
  EXPECT_EQ("y", config.controls[0].members.at("id").text);
  EXPECT_EQ(2u, config.commands.size());
  EXPECT_EQ(source.members.size(), config.source.members.size());
}

TEST(HostUiConfig, MenusUnchangedComparesIdsInOrderAndTitles) {
  auto config = [](const char* text) { return ParseHostUiConfig(Parse(text)); };
  const HostUiConfig current = config(R"({"commands":[{"id":"a","title":"A","type":"event"},)"
                                      R"({"id":"b","title":"B","type":"event"}],"menus":["a","b"]})");
  struct Row {
    const char* name;
    const char* candidate;
    bool unchanged;
  };
  const Row rows[] = {
      {"same menus, other flags",
       R"({"commands":[{"id":"a","title":"A","type":"event","enabled":false},)"
       R"({"id":"b","title":"B","type":"event","checked":true}],"menus":["a","b"]})",
       true},
      {"reordered", R"({"commands":[{"id":"a","title":"A","type":"event"},)"
                    R"({"id":"b","title":"B","type":"event"}],"menus":["b","a"]})",
       false},
      {"retitled", R"({"commands":[{"id":"a","title":"A2","type":"event"},)"
                   R"({"id":"b","title":"B","type":"event"}],"menus":["a","b"]})",
       false},
      {"shorter", R"({"commands":[{"id":"a","title":"A","type":"event"}],"menus":["a"]})", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.unchanged, HostUiMenusUnchanged(current, config(row.candidate)));
  }
}

}  // namespace
}  // namespace pexa
