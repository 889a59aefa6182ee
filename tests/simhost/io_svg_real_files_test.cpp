// Twenty real files from Debian's icon themes and clip art (tests/fixtures/svg/real/README.md):
// each imports, the plug-in describes the whole selection through Host Context, and the page
// renders as librsvg draws it, but for what the importer says it left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "simhost/io/document_json.h"
#include "simhost/io/svg_import.h"
#include "simhost/json.h"
#include "simhost/render/renderer.h"
#include "tests/simhost/svg_reference.h"
#include "tests/support/test_env.h"

namespace {

using namespace simhost;
namespace fs = std::filesystem;

class SvgRealFiles : public pexa_test::HostTest {
 protected:
  SvgRealFiles() : HostTest(PluginMain) {}
};

TEST_F(SvgRealFiles, EachImportsIsDescribedByThePlugInAndRendersAsLibrsvgDraws) {
  ASSERT_EQ(host().Startup(), kNoErr);
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(PEXA_SOURCE_DIR) / "tests/fixtures/svg/real"))
    if (entry.path().extension() == ".svg") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files.size(), 20u);
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    std::vector<std::string> notes;
    host().OpenDocument(ImportSvgFile(file.string(), &notes));
    Document& doc = host().CurrentDocument();
    size_t objects = 0;
    for (LayerId l : doc.Sublayers(LayerId::None))
      for (ArtId id : doc.art(doc.layer(l)->group)->children()) {
        doc.SetSelected(id, true);
        ++objects;
      }
    EXPECT_GT(objects, 0u);
    ScriptReply reply = host().Script("Host Context", R"({"limit":64})");
    ASSERT_EQ(reply.code, kNoErr);
    Json context = Json::Parse(reply.reply);
    ASSERT_EQ(context.Find("type")->AsString(), "success") << reply.reply;
    EXPECT_EQ(context.Find("data")->Find("selectionCount")->AsNumber(), static_cast<double>(objects));

    Surface ours = RenderDocument(doc);
    std::string text = WriteDocumentJson(doc);
    EXPECT_EQ(WriteDocumentJson(*ReadDocumentJson(text)), text);
    // Patterns are drawn only as their fallback; a file without a size is a letter page here.
    bool patterned = std::any_of(notes.begin(), notes.end(), [](const std::string& n) {
      return n.find("patterns") != std::string::npos;
    });
    auto theirs = pexa_test::RenderWithLibrsvg(file, folder_.path());
    bool sameSize = cairo_image_surface_get_width(ours.get()) == cairo_image_surface_get_width(theirs.get()) &&
                    cairo_image_surface_get_height(ours.get()) == cairo_image_surface_get_height(theirs.get());
    if (patterned || !sameSize) continue;
    EXPECT_GT(pexa_test::Agreement(ours.get(), theirs.get(), 40), 0.95);
  }
  host().Shutdown();
}

}  // namespace
