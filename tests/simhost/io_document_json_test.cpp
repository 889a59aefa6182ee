/*
 * Checks that documents survive being written as JSON and read back, and that what the format
 * cannot hold is refused with a DocumentFormatError. The round trips build a document in memory,
 * write it, read the text and write it again, then compare the text and also the parts read,
 * because a value missing from both texts would go unnoticed. The refusals start from hand-written
 * text, a spoiled document or an unusable path. A reading document gives out its own ids, so art
 * is found again by name or by its place among its parent's children.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <utility>

#include "simhost/io/document_json.h"
#include "tests/support/test_env.h"

namespace {
using namespace simhost;

const std::string kSample = std::string(PEXA_SOURCE_DIR) + "/examples/sample-document.json";

TEST(DocumentJson, FilesRoundTripByteForByte) {
  // The sample is first written once and only that text is compared, so the file's own spacing
  // need not match the writer's.
  std::string once = WriteDocumentJson(*LoadDocumentFile(kSample));
  EXPECT_EQ(WriteDocumentJson(*ReadDocumentJson(once)), once);

  // Everything the format holds, away from its defaults.
  auto doc = Document::New();
  doc->AddLayer("Back", 5);
  Layer& back = *doc->layer(doc->layers()[1].id);
  back.locked = true;
  back.hidden = true;
  back.printable = false;
  doc->SetCurrentLayer(back.id);
  // Files refer to a custom colour by its name, not its id, which is why the name is looked up
  // again after reading.
  CustomColorId spot = doc->AddCustomColor({"Varnish", CustomColor::Model::Rgb, {0.2, 0.4, 0.6, 0}, false, true});
  ArtId clipGroup = doc->NewArt(ArtKind::Group, Place::InsideTop);
  Art& g = *doc->art(clipGroup);
  // Quotes and a line break must be escaped in JSON, and the other characters lie outside ASCII.
  // The name also serves to find the group again below.
  g.name = "名前 \"quoted\"\n";
  g.clipped = true;
  g.locked = g.hidden = g.selected = true;
  g.opacity = 0.25;
  // One entry of each type used here: boolean, integer, real and string. The file marks an integer
  // as such, so that -7 comes back as an integer and not as a real.
  g.dictionary = Dictionary{{"b", true}, {"i", int32_t{-7}}, {"r", 2.5}, {"s", std::string("text")}};
  ArtId compound = doc->NewArt(ArtKind::CompoundPath, Place::InsideTop, clipGroup);
  doc->art(compound)->clip = true;
  ArtId path = doc->NewArt(ArtKind::Path, Place::InsideTop, compound);
  Art& p = *doc->art(path);
  // The anchor and its two handles are all different points, so a reader or writer that swapped
  // any of them would be caught.
  p.segments = {{{1, 2}, {3, 4}, {5, 6}, true, 3}, Segment::Corner({7, 8})};
  p.closed = true;
  PathStyle& s = p.style();
  s.fill = Color::Custom(spot, 0.5);
  // The paint flags deliberately disagree with the colours: a fill colour that is not painted, and
  // a painted stroke without a colour. Neither may be worked out from the other when reading.
  s.fillPaint = false;
  s.fillOverprint = s.strokeOverprint = s.evenOdd = true;
  s.stroke = Color::None();
  s.strokePaint = true;
  s.strokeWidth = 0;
  s.cap = LineCap::Projecting;
  s.join = LineJoin::Bevel;
  s.miterLimit = 10;
  s.dash = {{1, 2, 3}, 0.5};
  for (Color c : {Color::Gray(0.5), Color::Cmyk(0.1, 0.2, 0.3, 0.4), Color::Rgb(1, 0.5, 0)}) {
    // Placed at the bottom, these paths leave the compound path as the group's first child, which
    // the lookup by children()[0] below relies on.
    ArtId extra = doc->NewArt(ArtKind::Path, Place::InsideBottom, clipGroup);
    doc->art(extra)->style().stroke = c;
    doc->art(extra)->style().strokePaint = true;
  }
  // An empty list of artboards has to come back empty rather than be filled with a default.
  doc->artboards().clear();
  std::string text = WriteDocumentJson(*doc);
  auto read = ReadDocumentJson(text);
  EXPECT_EQ(WriteDocumentJson(*read), text);
  const Art& back2 = *read->art(read->FindByName(g.name).at(0));
  EXPECT_EQ(back2.dictionary, g.dictionary);
  EXPECT_EQ(read->layers()[1].id, read->currentLayer());
  const Art& path2 = *read->art(read->art(back2.children()[0])->children()[0]);
  EXPECT_EQ(path2.segments, p.segments);
  EXPECT_EQ(read->customColor(path2.style().fill.custom)->name, "Varnish");
  PathStyle s2 = path2.style();
  s2.fill.custom = s.fill.custom;  // ids are the reading document's own
  EXPECT_EQ(s2, s);
}

// An anchor's selection is written only where it differs from its path's: selected anchors of a
// selected path, unselected ones of another, go without.
TEST(DocumentJson, AnchorsCarryTheirSelectionOnlyWhereItDiffersFromTheirPath) {
  auto doc = Document::New();
  const ArtId selected = doc->NewArt(ArtKind::Path, Place::InsideTop);
  doc->art(selected)->selected = true;
  doc->art(selected)->segments = {Segment::Corner({0, 0}), Segment::Corner({1, 0}), Segment::Corner({1, 1})};
  // Anchors 0 and 2 count as selected like their path and are written without the member; anchor 1
  // keeps 0, differs, and gets "selection":0.
  doc->art(selected)->segments[0].selection = doc->art(selected)->segments[2].selection = 1;
  const ArtId other = doc->NewArt(ArtKind::Path, Place::InsideTop);
  doc->art(other)->segments = {Segment::Corner({5, 5}), Segment::Corner({6, 5})};
  // Here the path is unselected, so 0 is the value left out and only the 2 of the last anchor is
  // written.
  doc->art(other)->segments[1].selection = 2;
  const std::string text = WriteDocumentJson(*doc);
  EXPECT_NE(text.find(R"("segments":[{"p":[5,5],"corner":true},{"p":[6,5],"corner":true,"selection":2}])"),
            std::string::npos) << text;
  EXPECT_NE(text.find(R"("selected":true,"segments":[{"p":[0,0],"corner":true},{"p":[1,0],"corner":true,"selection":0},)"
                      R"({"p":[1,1],"corner":true}])"),
            std::string::npos) << text;
  auto read = ReadDocumentJson(text);
  for (ArtId id : {selected, other}) {
    const Art& written = *std::as_const(*doc).art(id);
    const auto& children = read->art(read->layers()[0].group)->children();
    // Children are listed from the top, and the second path was added above the first, so it comes
    // back at index 0.
    const Art& back = *read->art(children.at(id == other ? 0 : 1));
    EXPECT_EQ(back.segments, written.segments);
    EXPECT_EQ(back.selected, written.selected);
  }
}

TEST(DocumentJson, NumbersSurviveExactly) {
  // Values that a careless number format loses: 0.1 + 0.2 needs 17 significant digits to differ
  // from 0.3, -0.0 can lose its sign, and 5e-324 and the maximum are the ends of the positive
  // range.
  const double values[] = {0.1 + 0.2, -0.0,   1.0 / 3, 5e-324, std::numeric_limits<double>::max(), -123456789.000000119,
                           1e21,      2.5e-17};
  auto doc = Document::New();
  ArtId id = doc->NewArt(ArtKind::Path, Place::InsideTop);
  for (double v : values) doc->art(id)->segments.push_back({{v, -v}, {v, v}, {-v, v}});
  doc->art(id)->opacity = -0.0;
  auto read = ReadDocumentJson(WriteDocumentJson(*doc));
  const Art& a = *read->art(read->layers()[0].group);
  const Art& path = *read->art(a.children().at(0));
  ASSERT_EQ(path.segments.size(), std::size(values));
  // Compares bit patterns because == holds -0.0 and 0.0 to be equal and would miss a lost sign.
  auto bits = [](double d) { return std::bit_cast<uint64_t>(d); };
  for (size_t i = 0; i < std::size(values); ++i) {
    const Segment& s = path.segments[i];
    EXPECT_EQ(bits(s.p.x), bits(values[i])) << i;
    EXPECT_EQ(bits(s.p.y), bits(-values[i])) << i;
    EXPECT_EQ(bits(s.in.y), bits(values[i])) << i;
    EXPECT_EQ(bits(s.out.x), bits(-values[i])) << i;
  }
  EXPECT_EQ(bits(path.opacity), bits(-0.0));
}

TEST(DocumentJson, WhatTheFormatCannotHoldIsNotWritten) {
  using limits = std::numeric_limits<double>;
  // JSON has no NaN or infinity, and an id the document never gave out has no name to write. The
  // lambdas capture nothing, so they convert to plain function pointers.
  const struct {
    const char* what;
    void (*spoil)(Art&);
  } cases[] = {
      {"a NaN coordinate", [](Art& a) { a.segments = {Segment::Corner({limits::quiet_NaN(), 0})}; }},
      {"an infinite opacity", [](Art& a) { a.opacity = limits::infinity(); }},
      {"a colour of a custom colour the document lacks",
       [](Art& a) { a.style().fill = Color::Custom(static_cast<CustomColorId>(999)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto doc = Document::New();
    c.spoil(*doc->art(doc->NewArt(ArtKind::Path, Place::InsideTop)));
    EXPECT_THROW(WriteDocumentJson(*doc), DocumentFormatError);
  }
}

// Wraps layers in a valid header. Whatever is passed as extra goes before the layers member and
// must end with its own comma.
std::string Doc(const std::string& layers, const std::string& extra = "") {
  return R"({"format":"pexa-document","version":1,"artboards":[],)" + extra + R"("layers":)" + layers + "}";
}

TEST(DocumentJson, MalformedFilesAreRefusedWithThePlace) {
  // Most fragments hold the path to the bad member, counted from 0, as in layers[0].art[0].kind.
  // The last case has one layer, so 0 is the only index currentLayer may take.
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"{not json", "JSON"},
      {R"({"format":"svg","version":1,"artboards":[],"layers":[]})", "format: expected \"pexa-document\""},
      {R"({"format":"pexa-document","version":2,"artboards":[],"layers":[]})", "version: expected 1"},
      {Doc("[]", R"("extra":1,)"), "extra: unknown member"},
      {Doc(R"([{"name":"L","name":"M","art":[]}])"), "duplicate key"},
      {Doc(R"([{"name":"L"}])"), "layers[0].art: missing"},
      {Doc(R"([{"art":[{"kind":"symbol"}]}])"), "layers[0].art[0].kind: expected"},
      {Doc(R"([{"art":[{"kind":"path","segments":[{"p":[1,2,3]}]}]}])"), "layers[0].art[0].segments[0].p: expected 2"},
      {Doc(R"([{"art":[{"kind":"path","segments":[{"p":[1,2],"selection":70000}]}]}])"),
       "selection: expected an integer"},
      {Doc(R"([{"art":[{"kind":"path","segments":[],"children":[]}]}])"), "layers[0].art[0].children: unknown member"},
      {Doc(R"([{"art":[{"kind":"compoundPath","children":[{"kind":"group","children":[]}]}]}])"),
       "layers[0].art[0].children[0]: a compound path holds only paths"},
      {Doc(R"([{"art":[{"kind":"path","segments":[],"style":{"fill":{"custom":"Nope"}}}]}])"),
       "style.fill.custom: no custom colour is named \"Nope\""},
      {Doc(R"([{"art":[{"kind":"path","segments":[],"style":{"fill":{"gray":0.5,"rgb":[1,1,1]}}}]}])"),
       "style.fill: expected"},
      {Doc(R"([{"art":[{"kind":"path","segments":[],"style":{"cap":"square"}}]}])"), "style.cap: expected"},
      {Doc(R"([{"art":[{"kind":"group","children":[],"dictionary":{"n":{"integer":1.5}}}]}])"),
       "dictionary.n.integer: expected an integer"},
      {Doc(R"([{"art":[{"kind":"group","children":[],"dictionary":{"n":3}}]}])"), "dictionary.n: expected"},
      {Doc("[]", R"("customColors":[{"name":"A","cmyk":[0,0,0,1]},{"name":"A","rgb":[0,0,0]}],)"),
       "customColors[1].name: named twice"},
      {Doc(R"([{"art":[]}])", R"("currentLayer":1,)"), "currentLayer: expected an integer from 0 to 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ReadDocumentJson(c.text);
      // Reached only if nothing was thrown. The failure is not fatal, so the remaining cases still
      // run.
      ADD_FAILURE() << "accepted";
    } catch (const DocumentFormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(DocumentJson, FileErrorsNameThePath) {
  pexa_test::TestFolder folder;
  std::string missing = (folder.path() / "missing.json").string();
  try {
    LoadDocumentFile(missing);
    ADD_FAILURE() << "opened a missing file";
  } catch (const DocumentFormatError& e) {
    EXPECT_EQ(std::string(e.what()), "cannot read the document " + missing);
  }
  std::string saved = (folder.path() / "saved.json").string();
  SaveDocumentFile(*Document::New(), saved);
  EXPECT_EQ(pexa_test::ReadText(saved), WriteDocumentJson(*LoadDocumentFile(saved)));
  // The parent folder does not exist, and saving must report that instead of creating it.
  EXPECT_THROW(SaveDocumentFile(*Document::New(), (folder.path() / "no" / "such.json").string()), DocumentFormatError);
}

}  // namespace
