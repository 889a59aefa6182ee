/*
 * Checks the JSON document format by taking documents through the writer and the reader, and by
 * handing the reader text it must refuse. The round trip builds a document in memory, writes it,
 * reads the text back, writes that again and compares the two texts, then looks into the read
 * document for the parts it set. The refusals look for part of the error message, so each case
 * shows which rule stopped the reader.
 */
#include <gtest/gtest.h>

#include "simhost/io/document_json.h"
#include "tests/support/thrown_message.h"

namespace {
using namespace simhost;

TEST(DocumentJsonParts, SublayersMasksBlendingGuidesKeyAndDocumentDictionaryRoundTrip) {
  auto doc = Document::New();
  DocumentSettings& st = doc->settings();
  st.rulerUnits = 3;
  st.scale = 10;
  st.dictionary = Dictionary{{"job", Dictionary{{"id", int32_t{7}}, {"deep", Dictionary{{"on", true}}}}}};
  LayerId main = doc->currentLayer();
  LayerId sub = doc->AddLayer("Sub", 0, main);
  doc->layer(sub)->hidden = true;
  doc->SetCurrentLayer(sub);
  ArtId guide = doc->NewArt(ArtKind::Path, Place::InsideTop, doc->layer(sub)->group);
  doc->art(guide)->guide = true;
  // The guide has no check of its own further down; the comparison of the two texts is what covers
  // it.
  doc->art(guide)->segments = {Segment::Corner({0, 0}), Segment::Corner({0, 100})};
  ArtId masked = doc->NewArt(ArtKind::Group, Place::InsideBottom, doc->layer(main)->group);
  Art& m = *doc->art(masked);
  m.name = "masked";
  m.blendMode = 2;
  m.note = "a note";
  m.keptAttributes = 0x40000;
  ASSERT_TRUE(doc->CreateMask(masked));
  doc->art(masked)->mask->inverted = true;
  // The two flags get opposite values, so a reader that swapped them would fail.
  doc->art(masked)->mask->linked = false;
  ArtId maskPath = doc->NewArt(ArtKind::Path, Place::InsideTop, doc->art(masked)->mask->art);
  doc->art(maskPath)->name = "mask path";
  ASSERT_TRUE(doc->CreateMask(maskPath));  // a mask inside a mask
  doc->SetSelected(masked, true);
  st.keyArt = masked;

  const std::string text = WriteDocumentJson(*doc);
  auto read = ReadDocumentJson(text);
  // Equal texts cover what the writer puts out, but not a value it would leave out both times,
  // hence the separate checks that follow.
  EXPECT_EQ(WriteDocumentJson(*read), text);

  ASSERT_EQ(read->Sublayers(LayerId::None).size(), 1u);
  // Asking for the sublayers of None gives the top layers, here one; that layer's own list then
  // holds "Sub".
  std::vector<LayerId> subs = read->Sublayers(read->Sublayers(LayerId::None)[0]);
  ASSERT_EQ(subs.size(), 1u);
  EXPECT_TRUE(read->layer(subs[0])->hidden);
  EXPECT_EQ(read->currentLayer(), subs[0]);
  EXPECT_EQ(read->state().dictionary, st.dictionary);
  EXPECT_EQ(read->state().scale, 10);
  // Art is looked up by name and the key art compared with the id found there, so nothing relies
  // on ids staying the same through the file.
  ArtId readMasked = read->FindByName("masked").at(0);
  const Art& rm = *read->art(readMasked);
  EXPECT_EQ(rm.blendMode, 2);
  EXPECT_EQ(rm.note, "a note");
  EXPECT_EQ(read->state().keyArt, readMasked);
  ASSERT_TRUE(rm.mask.has_value());
  EXPECT_TRUE(rm.mask->inverted);
  EXPECT_FALSE(rm.mask->linked);
  const Art& readMaskPath = *read->art(read->art(rm.mask->art)->children().at(0));
  EXPECT_EQ(readMaskPath.name, "mask path");
  EXPECT_TRUE(readMaskPath.mask.has_value());
  // Art inside a mask is no art of the layers.
  EXPECT_TRUE(read->FindByName("mask path").empty());
  EXPECT_EQ(read->MaskOwnerOf(readMaskPath.id()), readMasked);
}

TEST(DocumentJsonParts, RefusesWhatTheModelCannotHold) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"format":"pexa-document","version":1,"artboards":[],"layers":[{"art":[{"kind":"group","children":[{"kind":"layer","art":[]}]}]}]})",
       "a sublayer lies only among a layer's art"},
      {R"({"format":"pexa-document","version":1,"artboards":[],"layers":[{"art":[{"kind":"path","segments":[],"attributes":1}]}]})",
       "only bits 0x10000 and 0x40000 are kept"},
      {R"({"format":"pexa-document","version":1,"artboards":[],"scale":0,"layers":[]})", "scale: expected a number above 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string message = pexa_test::ThrownMessage([&] { ReadDocumentJson(c.text); });
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

}  // namespace
