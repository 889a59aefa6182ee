// Plugin art in the document file: its group, its data block byte for byte and its two groups
// come back as they were written; a file whose plugin art lacks a group is refused.
#include <gtest/gtest.h>

#include "simhost/document/plugin_arts.h"
#include "simhost/io/document_json.h"
#include "tests/support/thrown_message.h"

namespace {
using namespace simhost;

TEST(DocumentJsonPluginArt, GroupDataAndBothGroupsRoundTrip) {
  auto doc = Document::New();
  const ArtId live = doc->NewPluginArt(Place::InsideTop);
  doc->art(live)->name = "Span";
  doc->art(live)->plugin() = {"Pexa Live Scene", "{\"a\":\"\\u00e9\\n\",\"b\":[1,2]}\x7f"};
  const ArtId control = doc->NewArt(ArtKind::Path, Place::InsideTop, PluginEditGroup(*doc, live));
  doc->art(control)->segments = {Segment::Corner({1, 2}), Segment::Corner({3, 4})};
  const ArtId result = doc->NewArt(ArtKind::Group, Place::InsideTop, PluginResultGroup(*doc, live));
  doc->art(result)->name = "built";

  const std::string text = WriteDocumentJson(*doc);
  auto read = ReadDocumentJson(text);
  EXPECT_EQ(WriteDocumentJson(*read), text);
  const ArtId again = read->FindByName("Span").at(0);
  const Art& a = *read->art(again);
  ASSERT_TRUE(a.IsPluginArt());
  EXPECT_EQ(a.plugin(), doc->art(live)->plugin());
  EXPECT_EQ(read->art(read->art(PluginEditGroup(*read, again))->children().at(0))->segments,
            doc->art(control)->segments);
  EXPECT_EQ(read->art(read->art(PluginResultGroup(*read, again))->children().at(0))->name, "built");

  // Expanding leaves the result group, named after the plugin art, where the plugin art was.
  const ArtId expanded = ExpandPluginArt(*read, again);
  ASSERT_NE(expanded, ArtId::None);
  EXPECT_EQ(read->art(again), nullptr);
  EXPECT_FALSE(read->art(expanded)->IsPluginArt());
  EXPECT_EQ(read->art(expanded)->name, "Span");
  EXPECT_EQ(read->art(read->art(expanded)->children().at(0))->name, "built");
}

TEST(DocumentJsonPluginArt, PluginArtHoldsExactlyItsTwoGroups) {
  for (bool extra : {false, true}) {
    auto doc = Document::New();
    const ArtId live = doc->NewPluginArt(Place::InsideTop);
    if (extra)
      ASSERT_NE(doc->NewArt(ArtKind::Path, Place::InsideBottom, live), ArtId::None);
    else
      ASSERT_TRUE(doc->Delete(PluginResultGroup(*doc, live)));
    const std::string text = WriteDocumentJson(*doc);
    const std::string message = pexa_test::ThrownMessage([&] { ReadDocumentJson(text); });
    EXPECT_NE(message.find("plugin art holds its edit group and its result group"), std::string::npos) << message;
  }
}

}  // namespace
