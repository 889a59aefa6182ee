#include <gtest/gtest.h>

#include <filesystem>

#include "simhost/io/document_json.h"
#include "simhost/steps.h"
#include "simhost/suites/views.h"
#include "tests/support/test_env.h"
#include "tests/support/thrown_message.h"

namespace {
using namespace simhost;

// A plug-in that takes every message and does nothing with it.
ASErr QuietPlugin(const char*, const char*, void*) { return kNoErr; }

class HistorySteps : public pexa_test::HostTest {
 protected:
  void SetUp() override {
    host().Link(QuietPlugin);
    runner_.SetOutputFolder(folder_.path().string());
    ArtId path = host().CurrentDocument().NewArt(ArtKind::Path, Place::InsideTop);
    host().CurrentDocument().art(path)->name = std::string(1, 'p');
  }
  StepRunner runner_{host()};
};

TEST_F(HistorySteps, UndoRedoNotifyAndWriteDocumentShowEachChange) {
  Document& doc = host().CurrentDocument();
  const std::string before = WriteDocumentJson(doc);
  doc.BeginTransaction();
  doc.art(doc.FindByName("p").at(0))->name = "renamed";
  doc.EndTransaction();
  const std::string after = WriteDocumentJson(doc);

  runner_.Run(R"({"undo": true})", 1);
  runner_.Run(R"({"writeDocument": "undone.json"})", 2);
  runner_.Run(R"({"redo": true})", 3);
  runner_.Run(R"({"writeDocument": "redone.json"})", 4);
  runner_.Run(R"({"notify": "AI Document Changed Notifier"})", 5);
  EXPECT_EQ(pexa_test::ReadText(folder_.path() / "undone.json"), before);
  EXPECT_EQ(pexa_test::ReadText(folder_.path() / "redone.json"), after);
  EXPECT_EQ(host().Notifications(),
            (std::vector<std::string>{"AI Command Notifier: Before Undo", "AI Document Changed Notifier",
                                      "AI Command Notifier: Before Redo", "AI Document Changed Notifier",
                                      "AI Document Changed Notifier"}));
}

TEST_F(HistorySteps, MalformedStepsAreRefused) {
  const struct {
    const char* step;
    const char* message;
  } cases[] = {
      {R"({"undo": false})", "step 1: \"undo\" must be true"},
      {R"({"redo": true, "x": 1})", "step 1: a redo step has no other member"},
      {R"({"notify": ""})", "step 1: \"notify\" must be a notifier type"},
      {R"({"writeDocument": "../out.json"})", "step 1: \"writeDocument\" must be a file name ending in .json"},
      {R"({"writeDocument": "out.txt"})", "step 1: \"writeDocument\" must be a file name ending in .json"},
      {R"({"writeDocument": "a\u0000.json"})", "step 1: \"writeDocument\" must be a file name ending in .json"},
      {R"({"writeDocument": "a.json", "pretty": 1})", "step 1: \"pretty\" must be true or false"},
      {R"({"writeDocument": "a.json", "indent": true})", "step 1: a writeDocument step has no member but \"pretty\""},
  };
  for (const auto& c : cases) EXPECT_EQ(pexa_test::ThrownMessage([&] { runner_.Run(c.step, 1); }), c.message);
  EXPECT_FALSE(std::filesystem::exists(folder_.path().parent_path() / "out.json"));
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "a"));
}

// Written compact unless asked for people; either form reads back as the same document.
TEST_F(HistorySteps, WriteDocumentIsCompactUnlessAskedPretty) {
  Document& doc = host().CurrentDocument();
  doc.SetSelected(doc.FindByName("p").at(0), true);
  runner_.Run(R"({"writeDocument": "compact.json"})", 1);
  runner_.Run(R"({"writeDocument": "pretty.json", "pretty": true})", 2);
  runner_.Run(R"({"writeDocument": "plain.json", "pretty": false})", 3);
  const std::string compact = pexa_test::ReadText(folder_.path() / "compact.json");
  const std::string pretty = pexa_test::ReadText(folder_.path() / "pretty.json");
  EXPECT_EQ(compact, WriteDocumentJson(doc));
  EXPECT_EQ(compact.find_first_of("\n"), std::string::npos);
  EXPECT_NE(compact.find("\"layers\":[{\"name\":\"Layer 1\",\"art\":[{\"kind\":\"path\""), std::string::npos) << compact;
  EXPECT_EQ(pretty, WriteDocumentJson(doc, {.pretty = true}));
  EXPECT_NE(pretty.find("\n  \"layers\": [\n"), std::string::npos) << pretty;
  EXPECT_EQ(pexa_test::ReadText(folder_.path() / "plain.json"), compact);
  EXPECT_EQ(WriteDocumentJson(*ReadDocumentJson(pretty)), compact);
}

TEST_F(HistorySteps, ViewsFollowTheArtboardsOfTheCurrentDocumentAtTheirZoom) {
  Views& views = host().Service<Views>();
  AIDocumentViewHandle view = views.Nth(0);
  // The new document's letter-sized artboard, whole, at zoom 1.
  EXPECT_EQ(view->origin.h, 0);
  EXPECT_EQ(view->origin.v, 792);
  EXPECT_EQ(view->width, 612);
  EXPECT_EQ(view->height, 792);
  ASSERT_TRUE(views.Show(view, host().CurrentDocument(), 0, 2));
  EXPECT_EQ(view->width, 1224);
  auto other = std::make_unique<Document>();
  other->artboards().push_back({"Wide", {-100, 50, 300, -50}});
  host().AddDocument(std::move(other));
  EXPECT_EQ(view->origin.h, -100);
  EXPECT_EQ(view->origin.v, 50);
  EXPECT_EQ(view->width, 800);
  EXPECT_EQ(view->height, 200);
  EXPECT_FALSE(views.Show(view, host().CurrentDocument(), 0, 0));
}

}  // namespace
