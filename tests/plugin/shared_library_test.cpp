// The plug-in as the host loads it: the shared library and the pexa-host command line.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "plugin/selector_table.h"
#include "simhost/json.h"
#include "tests/support/test_env.h"

namespace {
namespace fs = std::filesystem;

// The command goes through the shell and only its standard output is collected, so a caller that
// wants the error text must redirect it. If popen fails, the result is empty and *status keeps its
// old value, which is why the callers start it at -1. Otherwise *status is the wait status from
// pclose, not a plain exit code: 0 means the command exited with 0, while an exit code of 1
// typically arrives as 256.
std::string RunCommand(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  *status = pclose(pipe);
  return out;
}

// The run's own values masked: process ids, host session numbers and durations, in a reply or in
// a line of replies.jsonl (where the reply's quotes are escaped).
std::string MaskRunValues(std::string text) {
  // The patterns are static so that they are compiled once, although the function runs for every
  // reply. The group `(\\?")` takes a quote with or without a backslash before it, so one pattern
  // fits both a parsed reply and a raw line of the file.
  static const std::regex session(R"(p[0-9]+_([0-9]{23}))"), pid(R"(pid(\\?"):[0-9]+)"),
      host(R"((h[0-9]{18})-[0-9]+)"), duration(R"(durationMs(\\?"):[0-9]+)");
  // Only the process id is dropped. For example, p4711_20260101000000000000000 becomes
  // pPID_20260101000000000000000, so the 23 digits are still compared.
  text = std::regex_replace(text, session, "pPID_$1");
  // The captured quote is put back as it was found: pid\":4711 becomes pid\":PID. A bare PID is no
  // longer valid JSON, so a reply has to be parsed before it is masked, not after.
  text = std::regex_replace(text, pid, "pid$1:PID");
  // The 18 digits stay and the number after the dash goes: h134116992000000000-4711 becomes
  // h134116992000000000-PID.
  text = std::regex_replace(text, host, "$1-PID");
  return std::regex_replace(text, duration, "durationMs$1:D");
}

TEST(SharedLibrary, ExportsOnlyPluginMain) {
  int status = -1;
  // nm lists the dynamic symbols the library defines and awk keeps the last column, the name. The
  // status is that of awk, the last command of the pipe, so a failing nm shows up as empty output
  // in the comparison below and not in the status.
  std::string out = RunCommand(std::string("nm -D --defined-only ") + PEXA_PLUGIN_PATH + " | awk '{print $NF}'", &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(out, "PluginMain\n");
}

TEST(SharedLibrary, PexaHostRunsStepsThroughTheLibrary) {
  pexa_test::TestFolder folder;
  fs::path steps = folder.path() / "steps.jsonl";
  // The stream is a temporary that closes at the end of this statement, so both steps are on disk
  // before the host starts. The second step differs in letter case and sends its request as raw
  // text that is not JSON.
  std::ofstream(steps) << R"({"script":"Get Version","request":{}})" << "\n"
                       << R"({"script":"get version","requestText":"{not json"})" << "\n";
  fs::path out = folder.path() / "out";
  int status = -1;
  // The host's own output is thrown away because the answers are read from replies.jsonl in the
  // output folder.
  RunCommand(std::string(PEXA_HOST_PATH) + " --steps " + steps.string() + " --out " + out.string() + " --plugin " +
          PEXA_PLUGIN_PATH + " >/dev/null 2>&1",
      &status);
  EXPECT_EQ(status, 0);
  std::string replies = pexa_test::ReadText(out / "replies.jsonl");
  std::istringstream lines(replies);
  std::string line;
  std::vector<simhost::Json> records;
  while (std::getline(lines, line)) records.push_back(simhost::Json::Parse(line));
  // This has to be fatal, since the checks below index records[0] and records[1]. The whole file
  // is printed on a mismatch.
  ASSERT_EQ(records.size(), 2u) << replies;
  EXPECT_EQ(records[0].Find("code")->AsNumber(), 0);
  EXPECT_EQ(records[0].Find("reply")->AsString(),
            R"({"type":"success","msg":"ok","data":{"name":"PexaRur","version":25,"versionText":"1.0.53",)"
            R"("protocolVersion":1,"platform":"windows","sdkYear":2017,"sourceHash":""}})");
  // The lower-case name is not taken for "Get Version", so selectors match by exact case. The
  // refusal travels in the reply text while the code stays 0, so a caller cannot tell failure from
  // the code alone.
  EXPECT_EQ(records[1].Find("code")->AsNumber(), 0);
  EXPECT_EQ(records[1].Find("reply")->AsString(), R"({"type":"error","msg":"Unknown RUR selector"})");
}

// Each row answers exactly as built: the commands that exist with their data, the native services in
// their own envelope (refusing an empty request where it lacks an action, and services still to come
// as "Not implemented"), the craft selectors refusing the empty request in theirs, every other row
// "Not implemented" as a failure (the process ids and the durations masked).
TEST(SharedLibrary, EverySelectorAnswersAsBuilt) {
  const std::string kNativeNotImplemented = R"({"code":"NATIVE_REQUEST_FAILED","msg":"Not implemented","type":"error"})";
  const std::string kNoKeyObject =
      R"({"type":"error","msg":"No key object. Click one selected object again with the Selection tool."})";
  const std::string kNativeMissingAction =
      R"({"code":"NATIVE_REQUEST_FAILED","msg":"Missing field: action","type":"error"})";
  pexa_test::TestFolder folder;
  fs::path steps = folder.path() / "steps.jsonl";
  {
    // The enclosing braces close the file before the host is started; without them the last steps
    // could still sit in the stream's buffer.
    std::ofstream file(steps);
    // The steps are written in table order, one for each row, which lets the loop over the replies
    // check each one against the row with the same index.
    for (size_t i = 0; i < pexa::kScriptSelectorCount; ++i) {
      simhost::Json step = simhost::Json::MakeObject();
      step.Set("script", pexa::ScriptSelectorTable()[i].selector);
      step.Set("requestText", "");
      file << step.Dump() << "\n";
    }
  }
  fs::path out = folder.path() / "out";
  int status = -1;
  RunCommand(std::string(PEXA_HOST_PATH) + " --steps " + steps.string() + " --out " + out.string() + " --plugin " +
                 PEXA_PLUGIN_PATH + " >/dev/null 2>&1",
             &status);
  ASSERT_EQ(status, 0);
  // The expected replies are written in masked form, with PID and D in place of the run's values.
  // A key must equal the table's selector exactly, because a row without an entry here is expected
  // to answer "Not implemented". A selector that gains a real answer therefore needs an entry.
  std::map<std::string, std::string> built = {
      {"Get Version", R"({"type":"success","msg":"ok","data":{"name":"PexaRur","version":25,"versionText":"1.0.53",)"
                      R"("protocolVersion":1,"platform":"windows","sdkYear":2017,"sourceHash":""}})"},
      {"Get Host Session",
       R"({"type":"success","msg":"ok","data":{"session":"pPID_20260101000000000000000","pid":PID}})"},
      {"Host Capabilities",
       R"({"data":{"features":{"context":{"available":true,"reason":""},)"
       R"js("controlBar":{"available":true,"reason":""},)js"
       R"js("controlBarIcons":{"available":true,"reason":""},)js"
       R"js("controlBarInputs":{"available":true,"reason":""},)js"
       R"js("controlBarMenus":{"available":true,"reason":""},)js"
       R"js("controlBarOverflow":{"available":true,"reason":""},)js"
       R"("directLasso":{"available":true,"reason":""},)"
       R"("directMarquee":{"available":true,"reason":""},)"
       R"("events":{"available":true,"reason":""},)"
       R"("interactiveScene":{"available":true,"reason":""},)"
       R"("liveObject":{"available":true,"reason":""},)"
       R"("menus":{"available":true,"reason":""},)"
       R"("objectData":{"available":true,"reason":""},"objectReference":{"available":true,"reason":""},)"
       R"("tools":{"available":true,"reason":""}},)"
       R"("hostSession":"h134116992000000000-PID",)"
       R"("limits":{"commands":96,"controls":80,"eventHistory":128,"liveObjectBytes":24576,"toolSlots":0},)"
       R"("protocol":1},"msg":"","type":"success"})"},
      {"Host Context",
       R"({"data":{"documentId":"h134116992000000000-PID-doc-1","hasDocument":true,)"
       R"("hostSession":"h134116992000000000-PID","modified":false,"revision":"2","rulerUnits":0,)"
       R"("selection":[],"selectionCount":0,"truncated":false},"msg":"","type":"success"})"},
      {"Selection State", kNativeMissingAction},
      {"Selection Batch", R"({"type":"error","msg":"RUR批量选区失败：Missing JSON value"})"},
      {"Show Overlay", R"({"type":"error","msg":"Overlay payload has no drawable items"})"},
      {"Clear Overlay", R"({"type":"success","msg":"Overlay cleared"})"},
      {"Script Shortcuts", kNativeMissingAction},
      {"Host Events", kNativeMissingAction},
      {"Host UI", kNativeMissingAction},
      {"Object Reference", kNativeMissingAction},
      {"Object Data", kNativeMissingAction},
      {"Live Object", kNativeMissingAction},
      {"Interactive Scene", R"({"msg":"Missing JSON value","type":"error"})"},
      {"Prepress Capabilities",
       R"({"data":{"available":true,"bleedOutline":1,"imageBackground":1,"trapping":3,"underbase":6,"uv":3,)"
       R"("uvQuality":1,"whiteQuality":1},"engine":"PexaRur","protocol":1,"type":"success"})"},
      {"Trap", R"({"type":"error","msg":"Please select objects to trap"})"},
      {"Bleed", R"({"type":"error","msg":"please select artwork and pexa_cut line"})"},
      {"Get Key Art Index", kNoKeyObject},
      {"Draw Rectangle", kNoKeyObject},
      // The empty document's layer group, with the finite inverted bounds of art without geometry.
      {"Query Art",
       R"({"type":"success","msg":"ok","data":{"scope":"document","scanned":1,"matched":1,"limit":5000,)"
       R"("truncated":false,"items":[{"uid":1,"artType":"GroupArt","art_type":"GroupArt","scanIndex":0,)"
       R"("selectionIndex":-1,"select_index":-1,"name":"Layer 1","bounds":[1e+07,-1e+07,-1e+07,1e+07]}]}})"},
      {"Get Bounds", R"({"type":"error","msg":"Please select at least one object"})"},
      {"Path Snapshot",
       R"({"data":{"cleaned":false,"protocol":1,"writeAttempted":false},"msg":"Missing JSON value","type":"error"})"},
      {"Draw Batch",
       R"({"data":{"cleaned":false,"protocol":1,"writeAttempted":false},"msg":"Missing JSON value","type":"error"})"},
      {"Palette Color",
       R"({"type":"error","msg":"RUR填色失败：Missing JSON value","data":{"backend":"rur","applied":0}})"},
      {"VD Fill Batch", R"({"type":"error","msg":"缺少绑定数据 bindings"})"},
      {"Clone Batch", R"({"type":"error","msg":"缺少克隆条目 items"})"},
      {"Transform Art", R"({"type":"error","msg":"缺少变换条目 items"})"},
      {"Text Operations", R"({"data":{"cleanupFailed":false,"protocol":1,"rolledBack":false,"token":"",)"
                          R"("writeAttempted":false},"msg":"Missing JSON value","type":"error"})"},
      {"Find Text", R"({"type":"error","msg":"缺少查找内容 findString"})"},
      {"Replace Text", R"({"type":"error","msg":"请先执行查找"})"},
      {"Text Search", R"({"type":"error","msg":"Missing JSON value"})"},
      {"OCR Text", R"({"type":"error","msg":"RUR 文字处理失败：Missing JSON value"})"},
      {"Release Masks", R"({"type":"error","msg":"RUR释放蒙版：Missing JSON value"})"},
      {"Smart Group", R"({"type":"error","msg":"Please select at least two objects"})"},
      {"Crop Masked Images", R"({"type":"error","msg":"按蒙版裁切失败：Missing JSON value"})"},
      {"Raster Levels",
       R"({"data":{"protocol":1,"rolledBack":false,"writeAttempted":false},"msg":"Missing JSON value","type":"error"})"},
  };
  // These five share one envelope, with protocol 2 and a duration. emplace does not replace an
  // existing entry, so an answer listed above for one of these names would win over this one.
  for (const char* craft : {"Underbase Workflow", "Bleed Outline", "Trap Workflow", "UV Workflow", "Barcode Text"})
    built.emplace(craft, R"({"durationMs":D,"engine":"PexaRur","msg":"Missing JSON value","protocol":2,"type":"error"})");
  std::istringstream lines(pexa_test::ReadText(out / "replies.jsonl"));
  std::string line;
  size_t count = 0;
  while (std::getline(lines, line)) {
    // Parsing removes the escapes of the line, so the reply taken from the record has plain quotes
    // when it is masked below.
    simhost::Json record = simhost::Json::Parse(line);
    const std::string selector = record.Find("selector")->AsString();
    SCOPED_TRACE(selector);
    // The check is fatal and comes before the table is indexed, so a host that writes more replies
    // than there are rows cannot cause a read past the table's end.
    ASSERT_LT(count, pexa::kScriptSelectorCount);
    // count is the index of the current row and moves on only after the lookup: the first reply is
    // held against row 0, and after the loop count equals the number of replies read.
    EXPECT_EQ(selector, pexa::ScriptSelectorTable()[count++].selector);
    EXPECT_EQ(record.Find("code")->AsNumber(), 0);
    const std::string reply = MaskRunValues(record.Find("reply")->AsString());
    const auto it = built.find(selector);
    EXPECT_EQ(reply, it != built.end() ? it->second : R"({"type":"error","msg":"Not implemented"})");
  }
  // The loop ends quietly when replies run out, so this is what catches a host that stopped early
  // or skipped steps.
  EXPECT_EQ(count, pexa::kScriptSelectorCount);
}

TEST(SharedLibrary, PexaHostRefusesAMalformedStep) {
  pexa_test::TestFolder folder;
  fs::path steps = folder.path() / "steps.jsonl";
  std::ofstream(steps) << R"({"script":42})" << "\n";
  int status = -1;
  // The order of the redirections matters. Standard error is first pointed at the pipe and only
  // then is standard output discarded; the other way round both would be discarded and err would
  // stay empty.
  std::string err = RunCommand(std::string(PEXA_HOST_PATH) + " --steps " + steps.string() + " --out " +
                            (folder.path() / "out").string() + " 2>&1 >/dev/null",
                        &status);
  EXPECT_NE(status, 0);
  // Steps are counted from 1 in the message. This check also covers a popen that failed, since
  // status would still be -1 and pass the line above, but err would be empty.
  EXPECT_NE(err.find("step 1: \"script\" must be a string"), std::string::npos) << err;
}

// The demo's steps on the sample document: the replies stay as recorded (the process ids and the
// durations masked), and the selection and the picture of the document are written.
TEST(SharedLibrary, DemoScenarioAnswersAsRecorded) {
  pexa_test::TestFolder folder;
  const fs::path source(PEXA_SOURCE_DIR);
  const fs::path out = folder.path() / "out";
  int status = -1;
  RunCommand(std::string(PEXA_HOST_PATH) + " --doc " + (source / "examples/sample-document.json").string() +
                 " --steps " + (source / "examples/steps.jsonl").string() + " --out " + out.string() + " --plugin " +
                 PEXA_PLUGIN_PATH + " >/dev/null 2>&1",
             &status);
  ASSERT_EQ(status, 0);
  // The file is masked whole and unparsed, so here the patterns meet quotes with a backslash
  // before them.
  const std::string replies = MaskRunValues(pexa_test::ReadText(out / "replies.jsonl"));
  // The recording is compared byte for byte and holds masked text. A change to the masks, to a
  // reply or to the demo's steps means recording it again.
  EXPECT_EQ(replies, pexa_test::ReadText(source / "tests/scenarios/demo.replies.jsonl"));
  const std::string document = pexa_test::ReadText(out / "document.json");
  // This looks only for the key anywhere in the written document, not for which art is selected.
  EXPECT_NE(document.find("\"selected\""), std::string::npos);
  // file_size throws when the picture does not exist, which also fails the test.
  EXPECT_GT(fs::file_size(out / "document.png"), 0u);
}

}  // namespace
