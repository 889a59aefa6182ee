// The simulated host on documents of a studio's size (generated label sheets): a message costs
// what it changes, undo and redo on a large document return every state exactly, a large
// document written by the host reopens as itself, and pexa-host stays within its memory. The
// timing and memory checks run in the release build only: the sanitizers' own costs would be
// measured instead.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "simhost/document/label_sheet.h"
#include "simhost/io/document_json.h"
#include "simhost/json.h"
#include "simhost/steps.h"
#include "tests/support/test_env.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;
using simhost::Json;

constexpr char kFrame[] = "__pexapro_barcode_text_sheet";

#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
constexpr bool kReleaseBuild = true;
#else
constexpr bool kReleaseBuild = false;
#endif

// The plug-in started in a host whose document is a sheet of `labels`, all of them selected.
class Sheet {
 public:
  explicit Sheet(size_t labels) {
    host_.Link(PluginMain);
    host_.OpenDocument(simhost::LabelSheet(labels, kFrame));
    EXPECT_EQ(host_.Startup(), kNoErr);
    Select("label");
  }
  ~Sheet() { host_.Shutdown(); }
  simhost::Host& host() { return host_; }
  // The host's own selection step: the art of that name, with what it contains.
  void Select(const std::string& name) { runner_.Run(R"({"select":[")" + name + R"("]})", 1); }
  std::string Ask(const std::string& selector, const std::string& request) {
    simhost::ScriptReply reply = host_.Script(selector, request);
    EXPECT_EQ(reply.code, kNoErr) << selector;
    return reply.reply;
  }
  // An Object Data write of the `index`th selected object, named through a fresh context.
  std::string WriteObjectData(size_t index, int value) {
    const Json context = Json::Parse(Ask("Host Context", R"({"limit":64})"));
    const Json& data = *context.Find("data");
    const std::string reference = data.Find("selection")->AsArray().at(index).Find("reference")->AsString();
    return Ask("Object Data", R"({"action":"write","namespace":"panel.one","documentId":")" +
                                  data.Find("documentId")->AsString() + R"(","revision":")" +
                                  data.Find("revision")->AsString() + R"(","reference":")" + reference +
                                  R"(","data":{"station":)" + std::to_string(value) + "}}");
  }
  std::string CopyBarcodeFrame() {
    return Ask("Barcode Text", std::string(R"({"protocol":1,"action":"copy","token":")") + kFrame + "\"}");
  }
  std::string Written() { return simhost::WriteDocumentJson(host_.CurrentDocument()); }

 private:
  pexa_test::TestFolder folder_;
  simhost::Host host_;
  simhost::StepRunner runner_{host_};
};

// Twenty messages that change a 10,000-label sheet (data stored on labels, barcode frames
// copied, the selection changed between them by the host), undone one by one back to the
// first state and redone to the last, each state written exactly as it was written before.
// Under the sanitizers the sheet has 1,000 labels, which run the same way at a tenth of the cost.
TEST(HostScale, TwentyMessagesOnALabelSheetUndoAndRedoToEveryStateExactly) {
  Sheet sheet(kReleaseBuild ? 10000 : 1000);
  std::vector<std::string> states = {sheet.Written()};
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE("message " + std::to_string(i));
    const std::string reply =
        i % 4 == 3 ? sheet.CopyBarcodeFrame() : sheet.WriteObjectData(static_cast<size_t>(i % 8), i);
    ASSERT_NE(reply.find("\"type\":\"success\""), std::string::npos) << reply;
    // Between messages the host itself changes the selection: undone with the message before.
    if (i % 5 == 4) sheet.Select(i % 10 == 4 ? "row" : "label");
    states.push_back(sheet.Written());
    ASSERT_TRUE(states.back() != states[states.size() - 2]);
  }
  ASSERT_EQ(sheet.host().CurrentDocument().history().UndoCount(), 20u);
  for (size_t back = 20; back-- > 0;) {
    ASSERT_TRUE(sheet.host().Undo());
    ASSERT_TRUE(sheet.Written() == states[back]) << "undone to state " << back;
  }
  EXPECT_FALSE(sheet.host().Undo());
  for (size_t forward = 1; forward <= 20; ++forward) {
    ASSERT_TRUE(sheet.host().Redo());
    ASSERT_TRUE(sheet.Written() == states[forward]) << "redone to state " << forward;
  }
  EXPECT_FALSE(sheet.host().Redo());
}

// Microseconds of the cheapest of `rounds` sends.
template <class Send>
double BestMicroseconds(int rounds, Send send) {
  double best = 1e300;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    send();
    best = std::min(best, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

TEST(HostScale, AMessageThatChangesNothingCostsTheSameOnATenTimesLargerDocument) {
  if (!kReleaseBuild) GTEST_SKIP() << "timed in the release build only";
  double at[2] = {};
  const size_t sizes[2] = {1000, 10000};
  for (int k = 0; k < 2; ++k) {
    Sheet sheet(sizes[k]);
    at[k] = BestMicroseconds(500, [&] { sheet.Ask("Prepress Capabilities", "{}"); });
  }
  EXPECT_LT(at[1], 3 * at[0]) << "1k: " << at[0] << " us, 10k: " << at[1] << " us";
}

// Runs pexa-host and answers its exit status and peak resident memory in kilobytes.
int RunHost(const std::vector<std::string>& args, long* peakKb) {
  std::vector<std::string> all = {PEXA_HOST_PATH};
  all.insert(all.end(), args.begin(), args.end());
  all.insert(all.end(), {"--plugin", PEXA_PLUGIN_PATH});
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) return -1;
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  *peakKb = usage.ru_maxrss;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// 100,000 labels opened, all selected, read as the panel reads them, a barcode frame copied and
// the document written: well under the 2 GB the host once took.
TEST(HostScale, PexaHostOnAHundredThousandLabelsStaysUnderFourHundredMegabytes) {
  if (!kReleaseBuild) GTEST_SKIP() << "measured in the release build only";
  pexa_test::TestFolder folder;
  const fs::path document = folder.path() / "sheet.json", steps = folder.path() / "steps.jsonl",
                 out = folder.path() / "out";
  simhost::SaveDocumentFile(*simhost::LabelSheet(100000, kFrame), document.string());
  std::ofstream(steps) << R"({"select":["label"]})" << "\n"
                       << R"({"script":"Host Context","request":{"limit":64}})" << "\n"
                       << R"({"script":"Barcode Text","request":{"protocol":1,"action":"copy","token":")" << kFrame
                       << R"("}})" << "\n"
                       << R"({"writeDocument":"sheet.json"})" << "\n";
  long peakKb = 0;
  ASSERT_EQ(RunHost({"--doc", document.string(), "--steps", steps.string(), "--out", out.string()}, &peakKb), 0);
  const std::string replies = pexa_test::ReadText(out / "replies.jsonl");
  EXPECT_NE(replies.find(R"(\"copyName\":\"__pexapro_barcode_text_sheet_copy\")"), std::string::npos) << replies;
  EXPECT_LT(peakKb, 400 * 1024) << "peak " << peakKb / 1024 << " MB";
}

// A sheet too large for the host's old 64 MiB cap, every label selected: written by a
// writeDocument step, opened with --doc and written again, it is the same text.
TEST(HostScale, AHundredAndFiftyThousandLabelsWrittenByTheHostReopenAsThemselves) {
  if (!kReleaseBuild) GTEST_SKIP() << "a release-build case: its documents are large";
  pexa_test::TestFolder folder;
  std::string written;
  {
    simhost::Host host;
    host.OpenDocument(simhost::LabelSheet(150000, kFrame));
    simhost::StepRunner runner(host);
    runner.SetOutputFolder(folder.path().string());
    runner.Run(R"({"select":["label"]})", 1);
    runner.Run(R"({"writeDocument":"sheet.json"})", 2);
    written = pexa_test::ReadText(folder.path() / "sheet.json");
  }
  ASSERT_GT(written.size(), simhost::kMaxDocumentFileBytes);
  const fs::path steps = folder.path() / "steps.jsonl", out = folder.path() / "out";
  std::ofstream(steps) << R"({"writeDocument":"again.json"})" << "\n";
  long peakKb = 0;
  ASSERT_EQ(RunHost({"--doc", (folder.path() / "sheet.json").string(), "--steps", steps.string(), "--out",
                     out.string()},
                    &peakKb),
            0);
  EXPECT_TRUE(pexa_test::ReadText(out / "again.json") == written);
}

}  // namespace
