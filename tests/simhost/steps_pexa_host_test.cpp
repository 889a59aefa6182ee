// pexa-host with documents: --doc opens one, and the final document is written as JSON and PNG.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "simhost/io/document_json.h"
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

TEST_F(PexaHostDocument, AResultThatCannotBeWrittenFailsTheRun) {
  fs::create_directories(out_ / "replies.jsonl");
  std::string errors;
  EXPECT_NE(RunHost("--steps " + steps_.string() + " --out " + out_.string(), &errors), 0);
  EXPECT_NE(errors.find("pexa-host: cannot write " + (out_ / "replies.jsonl").string() + "\n"), std::string::npos)
      << errors;
  EXPECT_TRUE(fs::exists(out_ / "document.json"));
}

}  // namespace
