// Live effects in the document format: every list, every parameter and the unsafe flag come
// back as written, and what the model cannot hold is refused.
#include <gtest/gtest.h>

#include "simhost/io/document_json.h"
#include "tests/support/thrown_message.h"

namespace {
using namespace simhost;

TEST(DocumentJsonEffects, EveryListAndParameterRoundTrips) {
  auto doc = Document::New();
  // The path sits inside the group so that effects are carried both by a container and by art
  // within it.
  const ArtId group = doc->NewArt(ArtKind::Group, Place::InsideBottom, doc->layer(doc->currentLayer())->group);
  const ArtId path = doc->NewArt(ArtKind::Path, Place::InsideBottom, group);
  Art& p = *doc->art(path);
  p.name = "shadowed";
  p.segments = {Segment::Corner({0, 0}), Segment::Corner({100, 0}), Segment::Corner({100, 100})};
  p.closed = true;
  p.appearance.second = {LiveEffect::DropShadow(7, -7, 5, 0.5, Color::Cmyk(0.1, 0.2, 0.3, 0.4))};
  p.appearance.first = {LiveEffect::Feather(2.5)};
  p.appearance.fill = {LiveEffect::OuterGlow(4, 1)};
  // Two entries show that a list keeps its length and order, and the default-made effect that an
  // entry with nothing set is not dropped.
  p.appearance.stroke = {LiveEffect::OuterGlow(3), LiveEffect{}};
  Art& g = *doc->art(group);
  g.name = "glowing";
  g.appearance.second = {LiveEffect::OuterGlow(6, 0.25, Color::Rgb(1, 0, 0))};
  g.appearance.unsafe = true;

  const std::string text = WriteDocumentJson(*doc);
  auto read = ReadDocumentJson(text);
  // Equal text alone would not reveal a value the writer leaves out, since it would be absent both
  // times. The appearances are therefore also compared with the ones built above.
  EXPECT_EQ(WriteDocumentJson(*read), text);
  EXPECT_EQ(read->art(read->FindByName("shadowed").at(0))->appearance, p.appearance);
  EXPECT_EQ(read->art(read->FindByName("glowing").at(0))->appearance, g.appearance);
}

TEST(DocumentJsonEffects, RefusesEffectsTheModelCannotHold) {
  // The message fragments name the offending member, so a case cannot pass because something else
  // in the text was refused.
  const struct {
    const char* effects;
    const char* message;
  } cases[] = {
      {R"({"second":[{"name":"Adobe Outer Glow","radius":-1}]})", "radius: expected a number from 0"},
      {R"({"second":[{"name":"Adobe Outer Glow","opacity":2}]})", "opacity: expected a number from 0 to 1"},
      {R"({"middle":[]})", "effects.middle: unknown member"},
      {R"({"first":[{"name":"Adobe Feather","size":1}]})", "first[0].size: unknown member"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.effects);
    // The effects are set into an otherwise valid document holding a single path without segments.
    // The pieces must join into well-formed JSON, or the parser would refuse the text before the
    // effects are looked at.
    const std::string text =
        std::string(R"({"format":"pexa-document","version":1,"artboards":[],"layers":[{"art":[)") +
        R"({"kind":"path","segments":[],"effects":)" + c.effects + "}]}]}";
    std::string message = pexa_test::ThrownMessage([&] { ReadDocumentJson(text); });
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

}  // namespace
