// pexa-host with documents: --doc opens one, and the final document is written as JSON and PNG.
#include <cairo.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "simhost/io/document_json.h"
#include "tests/support/suite_host_test.h"
#include "tests/support/test_env.h"

namespace {
namespace fs = std::filesystem;

int RunHost(const std::string& args, std::string* errors) {
  std::string command = std::string(PEXA_HOST_PATH) + " " + args + " --plugin " + PEXA_PLUGIN_PATH + " 2>&1 >/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) errors->append(buf, n);
  return pclose(pipe);
}

int RunHostExit(const std::string& args, std::string* errors) {
  int status = RunHost(args, errors);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class PexaHostDocument : public ::testing::Test {
 protected:
  PexaHostDocument() {
    std::ofstream(steps_) << R"({"select":["Title Bar"]})"
                          << "\n"
                          << R"({"script":"Get Version","request":{}})"
                          << "\n";
  }
  pexa_test::TestFolder folder_;
  fs::path steps_ = folder_.path() / "steps.jsonl";
  fs::path out_ = folder_.path() / "out";
  std::string sample_ = std::string(PEXA_SOURCE_DIR) + "/examples/sample-document.json";
};

TEST_F(PexaHostDocument, OpensTheDocumentAndWritesItBack) {
  std::string errors;
  ASSERT_EQ(RunHost("--doc " + sample_ + " --steps " + steps_.string() + " --out " + out_.string(), &errors), 0)
      << errors;
  auto written = simhost::LoadDocumentFile((out_ / "document.json").string());
  auto& doc = *written;
  const simhost::Art& title = *doc.art(doc.FindByName("Title Bar").at(0));
  EXPECT_TRUE(title.selected);
  EXPECT_FALSE(doc.art(doc.FindByName("Panel").at(0))->selected);
  EXPECT_EQ(doc.layers().size(), 3u);

  cairo_surface_t* png = cairo_image_surface_create_from_png((out_ / "document.png").c_str());
  EXPECT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 400);
  EXPECT_EQ(cairo_image_surface_get_height(png), 300);
  cairo_surface_destroy(png);
}

TEST_F(PexaHostDocument, WithoutDocAHostStartsFromANewDocument) {
  std::ofstream(steps_) << R"({"script":"Get Version","request":{}})"
                        << "\n";
  std::string errors;
  ASSERT_EQ(RunHost("--steps " + steps_.string() + " --out " + out_.string(), &errors), 0) << errors;
  EXPECT_EQ(pexa_test::ReadText(out_ / "document.json"), simhost::WriteDocumentJson(*simhost::Document::New()));
  EXPECT_TRUE(fs::exists(out_ / "document.png"));
}

TEST_F(PexaHostDocument, MissingOrMalformedDocumentsStopWithAClearMessage) {
  fs::path broken = folder_.path() / "broken.json";
  std::ofstream(broken)
      << R"({"format":"pexa-document","version":1,"artboards":[],"layers":[{"art":[{"kind":"oval"}]}]})";
  const struct {
    fs::path doc;
    std::string message;
  } cases[] = {
      {folder_.path() / "absent.json", "pexa-host: cannot open the document: cannot read the document "},
      {broken, "pexa-host: cannot open the document: " + broken.string() + ": layers[0].art[0].kind: expected"},
  };
  for (const auto& c : cases) {
    std::string errors;
    EXPECT_NE(RunHost("--doc " + c.doc.string() + " --steps " + steps_.string() + " --out " + out_.string(), &errors),
              0);
    EXPECT_EQ(errors.rfind(c.message, 0), 0u) << errors;
    EXPECT_FALSE(fs::exists(out_ / "document.json"));
  }
}

TEST_F(PexaHostDocument, MalformedInputsStopWithTheirMessageAndExitCode) {
  fs::path folder = folder_.path() / "a-folder";
  fs::create_directories(folder);
  fs::path huge = folder_.path() / "huge.json";  // sparse: refused by its size, never read
  std::ofstream(huge).close();
  fs::resize_file(huge, simhost::kMaxJsonDocumentFileBytes + 1);
  fs::path nul = folder_.path() / "nul.jsonl";
  std::ofstream(nul) << R"({"script":"Get Version"})" << "\n" << R"({"script":"Get\u0000Version"})" << "\n";
  fs::path badStep = folder_.path() / "bad-utf8.jsonl", badDoc = folder_.path() / "bad-utf8.json";
  std::ofstream(badStep) << "{\"script\":\"Get\xC0\xAFVersion\"}\n";
  std::ofstream(badDoc) << "{\"format\":\"pexa-document\",\"version\":1,\"layers\":[{\"name\":\"\xFF\"}]}";
  const std::string steps = " --steps " + steps_.string();
  const std::string large = ": it is larger than the 256 MiB a document may hold";
  const struct {
    std::string what, args;
    int exit;
    std::string message;  // the start of what pexa-host says
  } cases[] = {
      {"steps in a folder", "--steps " + folder.string(), 2,
       "pexa-host: cannot read the steps file " + folder.string() + ": it is a folder\n"},
      {"steps that cannot be read", "--steps /proc/self/mem", 1,
       "pexa-host: cannot read the steps file /proc/self/mem after line 0\n"},
      {"a step that is not UTF-8", "--steps " + badStep.string(), 1,
       "pexa-host: step 1: JSON bad UTF-8 at byte 14\n"},
      {"a selector with a NUL", "--steps " + nul.string(), 1,
       "pexa-host: step 2: \"script\" must not hold a NUL character\n"},
      {"a document that is not UTF-8", "--doc " + badDoc.string() + steps, 1,
       "pexa-host: cannot open the document: " + badDoc.string() + ": JSON bad UTF-8 at byte 57\n"},
      {"an endless document", "--doc /dev/zero" + steps, 1,
       "pexa-host: cannot open the document: cannot read the document /dev/zero" + large},
      {"a document past the cap", "--doc " + huge.string() + steps, 1,
       "pexa-host: cannot open the document: cannot read the document " + huge.string() + large},
      {"a document that is a folder", "--doc " + folder.string() + steps, 1,
       "pexa-host: cannot open the document: cannot read the document " + folder.string() + ": it is a folder"},
      {"a document that cannot be read", "--doc /proc/self/mem" + steps, 1,
       "pexa-host: cannot open the document: cannot read the document /proc/self/mem\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string errors;
    EXPECT_EQ(RunHostExit(c.args + " --out " + out_.string(), &errors), c.exit);
    EXPECT_EQ(errors.rfind(c.message, 0), 0u) << errors;
  }
  // The step before the NUL ran, and only it was recorded.
  EXPECT_EQ(pexa_test::Lines(pexa_test::ReadText(out_ / "replies.jsonl")).size(), 1u);
}

TEST_F(PexaHostDocument, AByteOrderMarkBeforeStepsOrDocumentIsSkipped) {
  fs::path doc = folder_.path() / "bom.json", steps = folder_.path() / "bom.jsonl";
  std::ofstream(doc) << "\xEF\xBB\xBF" << pexa_test::ReadText(sample_);
  std::ofstream(steps) << "\xEF\xBB\xBF" << R"({"select":["Title Bar"]})" << "\n";
  std::string errors;
  ASSERT_EQ(RunHostExit("--doc " + doc.string() + " --steps " + steps.string() + " --out " + out_.string(), &errors), 0)
      << errors;
  auto written = simhost::LoadDocumentFile((out_ / "document.json").string());
  EXPECT_TRUE(written->art(written->FindByName("Title Bar").at(0))->selected);
}

TEST_F(PexaHostDocument, AResultThatCannotBeWrittenFailsTheRun) {
  fs::create_directories(out_ / "replies.jsonl");
  std::string errors;
  EXPECT_NE(RunHost("--steps " + steps_.string() + " --out " + out_.string(), &errors), 0);
  EXPECT_NE(errors.find("pexa-host: cannot write " + (out_ / "replies.jsonl").string() + "\n"), std::string::npos)
      << errors;
  EXPECT_TRUE(fs::exists(out_ / "document.json"));
}

}  // namespace
