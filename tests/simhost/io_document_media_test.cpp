// The document format holds text (stories, threads, features), raster and placed images and
// gradients: written, read and written again byte for byte, and malformed parts refused.
#include <gtest/gtest.h>

#include <string>

#include "simhost/io/document_json.h"
#include "tests/support/thrown_message.h"

namespace {

using namespace simhost;

// Builds the document both tests share. The refusal test edits its written form by exact text, so
// changing the gradient's name, the raster's pixels or the number of stories here means changing
// those cases too.
std::unique_ptr<Document> Sample() {
  auto doc = Document::New();
  GradientId g = doc->AddGradient({"Sunset", Gradient::Type::Radial,
                                   {{0, 40, Color::Rgb(1, 0.5, 0), 1}, {100, 50, Color::Cmyk(0, 0, 0, 1), 0.25}}});
  ArtId path = doc->NewArt(ArtKind::Path, Place::InsideTop);
  Art& p = *doc->art(path);
  p.segments = {Segment::Corner({0, 0}), Segment::Corner({10, 0}), Segment::Corner({10, 10})};
  p.closed = true;
  p.style().fillPaint = true;
  p.style().fill = Color::Gradient(g, {5, 5}, 30, 8);
  p.style().fill.matrix = {1, 0, 0.5, 1, 0, 0};

  ArtId raster = doc->NewArt(ArtKind::Raster, Place::InsideTop);
  RasterImage& r = doc->art(raster)->raster();
  r.width = 3;
  r.height = 1;
  r.colorSpace = 18;
  r.bitsPerPixel = 40;
  // Three pixels of 40 bits are 5 bytes each, 15 bytes in all, with no padding. The refusal test
  // expects that same 15 in its message.
  r.pixels = {1, 2, 3, 4, 255, 0, 0, 0, 0, 0, 9, 8, 7, 6, 128};
  r.matrix = {2, 0, 0, -2, 100, 200};

  ArtId placed = doc->NewArt(ArtKind::Placed, Place::InsideTop);
  doc->art(placed)->placed().file = "/images/logo.png";
  doc->art(placed)->placed().image = {1, 1, 17, 32, 255, 0, false, {}, {10, 20, 30, 40}, std::nullopt};

  // A threaded story whose second frame lies in front of (and is written before) its first.
  ArtId first = doc->NewTextFrame(TextType::InPath, Place::InsideTop, ArtId::None);
  // Passing the first frame links this one into its story, so both frames share one thread.
  ArtId second = doc->NewTextFrame(TextType::InPath, Place::InsideTop, ArtId::None, first, true);
  for (ArtId f : {first, second}) {
    doc->art(f)->segments = {Segment::Corner({0, 100}), Segment::Corner({50, 100}), Segment::Corner({50, 80})};
    doc->art(f)->closed = true;
  }
  Story& s = *doc->story(doc->art(first)->text().story);
  CharFeatures red;
  red.fillColor = Color::Rgb(1, 0, 0);
  red.fontSize = 9.5;
  red.font = "WenQuanYi Micro Hei";
  s.Insert(0, u"Hello\r你好 world", {});
  // Features are kept per UTF-16 unit. "Hello" and the return take indexes 0 to 5, so 6 and 7 are
  // the two Chinese characters, and index 5 must stay at its defaults.
  for (size_t i = 6; i < 8; ++i) s.chars[i] = red;
  // Paragraph features are indexed by character too: 6 is where the second paragraph starts.
  s.paras[6].justification = 2;
  // A second story, so that the story numbers in the file run from 0 to 1.
  ArtId point = doc->NewTextFrame(TextType::Point, Place::InsideBottom, ArtId::None);
  doc->art(point)->text().matrix = {1, 0, 0, 1, 20, 30};
  doc->story(doc->art(point)->text().story)->Insert(0, u"pt", {});
  return doc;
}

TEST(DocumentMedia, TextImagesAndGradientsRoundTripByteForByte) {
  auto doc = Sample();
  std::string text = WriteDocumentJson(*doc);
  auto back = ReadDocumentJson(text);
  EXPECT_EQ(WriteDocumentJson(*back), text);

  // What was read is the document that was written: the thread's order and each part's values.
  ASSERT_EQ(back->stories().size(), 2u);
  std::vector<std::u16string> texts;
  for (const auto& [id, story] : back->stories()) texts.push_back(story.text);
  EXPECT_NE(std::find(texts.begin(), texts.end(), u"Hello\r你好 world"), texts.end());
  // The threaded story is picked out by its text, so the check does not depend on the ids or the
  // order in which stories come back.
  for (const auto& [id, story] : back->stories()) {
    if (story.text != u"Hello\r你好 world") continue;
    ASSERT_EQ(story.frames.size(), 2u);
    EXPECT_EQ(story.chars[6].fillColor, Color::Rgb(1, 0, 0));
    EXPECT_EQ(story.chars[5], CharFeatures{});
    EXPECT_EQ(story.paras[6].justification, 2);
    // The first frame of the thread is the one written after the other.
    EXPECT_EQ(back->art(story.frames[1])->parent(), back->art(story.frames[0])->parent());
  }
  // Without this flag the pixel check would pass unnoticed if the raster were missing, as its body
  // would never run.
  bool sawRaster = false;
  back->ForEachArt([&](const Art& a) {
    if (a.kind() == ArtKind::Raster) {
      sawRaster = true;
      EXPECT_EQ(a.raster().pixels, (std::vector<uint8_t>{1, 2, 3, 4, 255, 0, 0, 0, 0, 0, 9, 8, 7, 6, 128}));
    }
  });
  EXPECT_TRUE(sawRaster);
}

TEST(DocumentMedia, MalformedPartsAreRefusedWithTheirPlace) {
  std::string good = WriteDocumentJson(*Sample());
  // Each case makes one change to good text. "AQID" is valid base64 but gives only 3 of the 15
  // bytes, while "!" is outside the alphabet. Turning story 1 into 0 moves a frame into the other
  // story, so the places of the threads no longer fit.
  const struct {
    std::string from, to, message;
  } cases[] = {
      {"\"pixels\":\"AQIDBP8AAAAAAAkIBwaA\"", "\"pixels\":\"AQID\"", "pixels: expected 15 bytes"},
      {"\"pixels\":\"AQIDBP8AAAAAAAkIBwaA\"", "\"pixels\":\"AQ!D\"", "pixels: expected base64"},
      {"\"gradient\":\"Sunset\",\"origin\"", "\"gradient\":\"Dawn\",\"origin\"", "no gradient is named \"Dawn\""},
      {"\"story\":1", "\"story\":7", "story: expected an integer from 0 to 1"},
      {"\"story\":1", "\"story\":0", "a story has one frame at each place of its thread"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    std::string bad = good;
    size_t at = bad.find(c.from);
    // If the writer's form changes and the text to replace is gone, the test stops here instead of
    // reading an unspoiled document. Only the first occurrence is replaced, so a single frame is
    // moved in the story cases.
    ASSERT_NE(at, std::string::npos);
    bad.replace(at, c.from.size(), c.to);
    std::string message = pexa_test::ThrownMessage([&] { ReadDocumentJson(bad); });
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

}  // namespace
