// Hostile SVG files: each is refused with a clear message or imported safely, and nothing
// outside the SVG's folder is read. The fixture's folder lies next to a readable secret image,
// so that any reference that escaped would show as placed art.
#include <gtest/gtest.h>

#include <cairo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "simhost/document/bounds.h"
#include "simhost/io/base64.h"
#include "simhost/io/document_json.h"
#include "simhost/io/svg_import.h"
#include "simhost/render/renderer.h"
#include "tests/support/test_env.h"
#include "tests/support/thrown_message.h"

namespace {

using namespace simhost;
namespace fs = std::filesystem;

// Writes a picture of 2 by 2 pixels in one colour, given as alpha, red, green and blue from the
// top byte down. Rows of two 4-byte pixels need no padding in cairo, so the four pixels can be
// filled in one run.
void WritePng(const fs::path& path, uint32_t argb) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 2);
  auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
  for (int i = 0; i < 4; ++i) px[i] = argb;
  // Cairo has to be told that the pixels were changed behind its back before it uses the surface
  // again.
  cairo_surface_mark_dirty(s);
  ASSERT_EQ(cairo_surface_write_to_png(s, path.c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(s);
}

// Reads the bytes unchanged, as the PNG taken through here needs. A file that cannot be opened
// gives an empty string, so searches in it fail and are reported.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The body goes in as it is, with nothing escaped. The xlink prefix is declared here because some
// of the bodies use xlink:href, which would otherwise be an unknown prefix.
std::string Svg(const std::string& body) {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="100" height="100">)" +
         body + "</svg>";
}

// Rows are found by the stride, since cairo may pad them, and a pixel takes 4 bytes. The mask
// drops the top byte, so alpha is not looked at.
bool PixelBlack(cairo_surface_t* s, int x, int y) {
  const unsigned char* data = cairo_image_surface_get_data(s);
  return (*reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(s) + x * 4) & 0xFFFFFF) == 0;
}

// Counts linked and embedded pictures alike, so a picture that got in shows up whichever way the
// importer stored it.
size_t Images(const Document& doc) {
  size_t n = 0;
  doc.ForEachArt([&](const Art& a) { n += a.kind() == ArtKind::Placed || a.kind() == ArtKind::Raster; });
  return n;
}

// Every number of every path is finite.
bool AllFinite(const Document& doc) {
  bool ok = true;
  doc.ForEachArt([&](const Art& a) {
    for (const Segment& s : a.segments)
      for (double v : {s.p.x, s.p.y, s.in.x, s.in.y, s.out.x, s.out.y}) ok = ok && std::isfinite(v);
    // Stroke width and opacity are numbers of the art as a whole, outside its segments, and one
    // infinite value there would spoil the rendering just as much.
    ok = ok && std::isfinite(a.style().strokeWidth) && std::isfinite(a.opacity);
  });
  return ok;
}

// Each test gets a fresh folder with the SVG's own folder inside it. Pictures in "inside" may be
// read; the red one lies a level higher and may not.
class SvgHostile : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture_ = folder_.path() / "fixture";
    fs::create_directories(fixture_ / "inside");
    WritePng(folder_.path() / "secret.png", 0xFFFF0000);  // next to the fixture's folder, readable
    // Green here and red for the other picture, so the pixels of an imported image tell which of
    // the two files was read.
    WritePng(fixture_ / "inside" / "ok.png", 0xFF00FF00);
  }
  fs::path Write(const std::string& name, const std::string& text) {
    fs::path p = fixture_ / name;
    // The unnamed stream closes at the end of the statement, so the file is complete when its path
    // is returned. An earlier file of the same name is replaced.
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  pexa_test::TestFolder folder_;
  fs::path fixture_;
};

TEST_F(SvgHostile, FilesThatAreNoSvgToReadAreRefusedBeforeTheyAreRead) {
  // 100,000 nested groups.
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<g>";
  deep += "<rect width=\"1\" height=\"1\"/>";
  for (int i = 0; i < 100000; ++i) deep += "</g>";
  const fs::path nested = Write("nested.svg", Svg(deep));
  // 70 MiB of blanks inside an otherwise good file.
  const fs::path large = fixture_ / "large.svg";
  {
    // The stream lives in a block of its own so that it is closed, and the file has its full
    // length, before the import looks at it.
    std::ofstream out(large, std::ios::binary);
    out << Svg("");
    std::string blanks(1 << 20, ' ');
    // Seventy blocks of 1 MiB take the file past the limit of 64 MiB. They follow the closing tag,
    // so the content in front of them is a complete small SVG and size is the one thing to object
    // to.
    for (int i = 0; i < 70; ++i) out << blanks;
  }
  // A file with a hole: ten MiB claimed, a few bytes written.
  const fs::path sparse = Write("sparse.svg", Svg(""));
  // Making a file longer with truncate writes no data, which leaves a hole from the end of the
  // text up to 10,485,760 bytes.
  ASSERT_EQ(truncate(sparse.c_str(), 10 << 20), 0);
  const fs::path zero = fixture_ / "zero.svg";
  // The link has an ordinary file name, but reading its target would never come to an end, so the
  // check has to look at what the link leads to.
  fs::create_symlink("/dev/zero", zero);
  const fs::path pipe = fixture_ / "pipe.svg";
  // Nothing ever writes to this pipe. A plain open for reading would wait for a writer and the
  // test would hang, so its kind must be found out before such an open.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);

  struct Case {
    const char* what;
    fs::path file;
    const char* message;
  } cases[] = {
      {"100,000 nested groups", nested, "the SVG nests its elements deeper than 200 levels"},
      {"a 70 MiB file", large, "it is larger than the 64 MiB an import reads"},
      {"a sparse file", sparse, "it is a sparse file (it has holes)"},
      {"a link to /dev/zero", zero, "it is not a regular file (a device, a pipe or a socket)"},
      {"a pipe", pipe, "it is not a regular file (a device, a pipe or a socket)"},
      {"a folder", fixture_ / "inside", "it is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string message = pexa_test::ThrownMessage([&] { ImportSvgFile(c.file.string()); });
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    // The message must name the file as well as the reason, so that a user who imports several can
    // tell which one was refused.
    EXPECT_NE(message.find(c.file.filename().string()), std::string::npos) << message;
  }
}

TEST_F(SvgHostile, NumbersThatDoNotStayFiniteNeverReachTheDocument) {
  struct Case {
    const char* what;
    std::string body;
    // Counts paths and compound paths. A path cut off after its first point counts as nothing
    // drawn: "M0,0 L inf,5" gives 0, while the NaN case keeps the two points before the bad number
    // and gives 1.
    size_t paths;  // what is drawn of it
  } cases[] = {
      {"a NaN in path data ends the path there", R"x(<path d="M0,0 L10,10 L nan,5 L20,20" stroke="black"/>)x", 1},
      {"infinities and overflowing exponents", R"x(<path d="M0,0 L inf,5"/><path d="M0,0 L1e400,5"/>)x", 0},
      {"relative steps that add up past the largest number",
       R"x(<path d="M1e308,0 l1e308,0 l1e308,0"/><rect width="5" height="5"/>)x", 1},
      {"an arc whose radii overflow when squared draws its chord",
       R"x(<path d="M0,0 A1e300,1e300 0 1 1 10,10 A1e-300,1e-300 0 0 1 20,0 A5,5 1e308 1 0 30,0 Z"/>)x", 1},
      {"an arc whose end lies at the largest number", R"x(<path d="M-1e308,0 A1,1 0 0 1 1e308,0"/>)x", 0},
      {"a transform that scales to infinity", R"x(<g transform="scale(1e308)"><rect width="10" height="10"/></g>)x", 0},
      {"a stroke width and dashes out of range",
       R"x(<path d="M0,0 L5,5" stroke="black" stroke-width="1e308"/><path d="M0,0 L5,5" stroke="black" stroke-dasharray="1e308 nan"/>)x",
       1},
      {"sizes and positions of text and images",
       R"x(<text x="1e308" y="nan" font-size="1e308">x</text><text x="5" y="5">kept</text>)x", 0},
  };
  // The largest double is about 1.8e308, so many of these inputs are finite as written and
  // overflow only in the arithmetic: 1e308 + 1e308 in the relative steps, 10 * 1e308 under the
  // scale, 1e300 squared in the arc. Checking the numbers as they are parsed would not catch them.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> notes;
    auto doc = ImportSvg(Svg(c.body), fixture_.string(), &notes);
    EXPECT_TRUE(AllFinite(*doc));
    size_t paths = 0;
    doc->ForEachArt([&](const Art& a) { paths += a.kind() == ArtKind::Path || a.kind() == ArtKind::CompoundPath; });
    EXPECT_EQ(paths, c.paths);
    // What is drawn renders, and writes as a document that reads back.
    RenderDocument(*doc);
    // JSON has no way to write infinity or NaN, so the trip through the file also catches numbers
    // that AllFinite does not look at.
    EXPECT_NO_THROW(ReadDocumentJson(WriteDocumentJson(*doc)));
  }
}

TEST_F(SvgHostile, ImagesAreReadOnlyFromTheSvgsFolderAndBelow) {
  // The link lies inside the permitted folder and its path has no "..", so it can be told apart
  // from a real picture only by following it to its target.
  fs::create_symlink(folder_.path() / "secret.png", fixture_ / "inside" / "link.png");
  const std::string secret = (folder_.path() / "secret.png").string();
  struct Case {
    // Escapes such as %2E and %2F have to be decoded before the path is judged: "ok%2Epng" must be
    // found, and "..%2Fsecret.png" must count as leading outside. A bare absolute path is refused
    // as such, while a file: URL may hold one as long as it ends up in the SVG's folder, which is
    // why the same secret path appears with two different reasons.
    std::string href;
    const char* why;  // empty: read
  } cases[] = {
      {"inside/ok.png", ""},
      {"./inside/../inside/ok.png", ""},
      {"file:inside/ok.png", ""},
      {"file://" + (fixture_ / "inside" / "ok.png").string(), ""},
      {"inside/ok%2Epng", ""},
      {"/etc/passwd", "an absolute path"},
      {"../secret.png", "it leads outside the SVG's folder"},
      {"inside/../../secret.png", "it leads outside the SVG's folder"},
      {"..%2Fsecret.png", "it leads outside the SVG's folder"},
      {secret, "an absolute path"},
      {"file://" + secret, "it leads outside the SVG's folder"},
      {"file:///etc/passwd", "it leads outside the SVG's folder"},
      {"file://elsewhere/x.png", "a file on another machine"},
      {"/dev/stdin", "an absolute path"},
      {"/proc/self/environ", "an absolute path"},
      {"inside/link.png", "it leads outside the SVG's folder"},
      {"inside", "not a regular file"},
      {"inside/missing.png", "no such file"},
      {"https://example.com/x.png", "not a file (https:)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.href);
    std::vector<std::string> notes;
    // The SVG is written into the fixture folder again for each case, because relative references
    // are resolved from the folder the SVG lies in.
    auto doc = ImportSvgFile(Write("image.svg", Svg("<image width=\"10\" height=\"10\" xlink:href=\"" + c.href + "\"/>")).string(),
                             &notes);
    if (*c.why == 0) {
      ASSERT_EQ(Images(*doc), 1u);
      // The text after the check is evaluated only when it fails, and then there is at least one
      // note to print.
      EXPECT_TRUE(notes.empty()) << notes[0];
      const Art* placed = nullptr;
      // Keeps the last art visited. The count above has made sure that the document holds an image
      // before its pixels are read.
      doc->ForEachArt([&](const Art& a) { placed = &a; });
      EXPECT_EQ(placed->placed().image.pixels[2], 255);  // the green one (alpha, red, green, blue)
      continue;
    }
    EXPECT_EQ(Images(*doc), 0u);
    // Exactly one note is required before the first is read, and a refusal must not be reported
    // twice.
    ASSERT_EQ(notes.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests that the note
    // begins with these words.
    EXPECT_EQ(notes[0].rfind("svg import: refused the reference \"", 0), 0u) << notes[0];
    EXPECT_NE(notes[0].find(c.why), std::string::npos) << notes[0];
  }
  // A pipe inside the folder is not opened, so the import cannot hang on it.
  ASSERT_EQ(mkfifo((fixture_ / "inside" / "fifo.png").c_str(), 0600), 0);
  std::vector<std::string> notes;
  // No process has the other end of the pipe open, so an import that opened it in the ordinary way
  // would wait here and never reach the checks.
  auto doc = ImportSvgFile(Write("fifo.svg", Svg(R"(<image width="1" height="1" href="inside/fifo.png"/>)")).string(), &notes);
  EXPECT_EQ(Images(*doc), 0u);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("not a regular file"), std::string::npos);
  // data: URIs decode in memory.
  std::string png = Read(fixture_ / "inside" / "ok.png");
  // The bytes are those of the permitted picture, now carried in the reference itself, so the
  // folder passed along plays no part in finding them.
  auto embedded = ImportSvg(Svg("<image width=\"1\" height=\"1\" href=\"data:image/png;base64," +
                                EncodeBase64(std::vector<uint8_t>(png.begin(), png.end())) + "\"/>"),
                            fixture_.string());
  EXPECT_EQ(Images(*embedded), 1u);
}

TEST_F(SvgHostile, UseReferencesFollowOnlyTheFileAndNeverLoop) {
  std::vector<std::string> notes;
  // The elements come to 98: the root, 2 for the group that shows itself, 4 for the pair that show
  // each other, 2 lone references, the rectangle, and 8 groups with 10 references each, which is
  // 88. The limit checked below is 4 * 98 + 100,000 = 100,392, so adding or removing an element
  // here changes that number.
  auto doc = ImportSvg(Svg(R"(
      <g id="self"><use href="#self"/></g>
      <g id="a"><use href="#b"/></g><g id="b"><use href="#a"/></g>
      <use href="other.svg#x"/><use href="#missing"/>
      <rect id="r" width="1" height="1"/>
      <g id="l0"><use href="#r"/><use href="#r"/><use href="#r"/><use href="#r"/><use href="#r"/><use href="#r"/><use href="#r"/><use href="#r"/><use href="#r"/><use href="#r"/></g>
      <g id="l1"><use href="#l0"/><use href="#l0"/><use href="#l0"/><use href="#l0"/><use href="#l0"/><use href="#l0"/><use href="#l0"/><use href="#l0"/><use href="#l0"/><use href="#l0"/></g>
      <g id="l2"><use href="#l1"/><use href="#l1"/><use href="#l1"/><use href="#l1"/><use href="#l1"/><use href="#l1"/><use href="#l1"/><use href="#l1"/><use href="#l1"/><use href="#l1"/></g>
      <g id="l3"><use href="#l2"/><use href="#l2"/><use href="#l2"/><use href="#l2"/><use href="#l2"/><use href="#l2"/><use href="#l2"/><use href="#l2"/><use href="#l2"/><use href="#l2"/></g>
      <g id="l4"><use href="#l3"/><use href="#l3"/><use href="#l3"/><use href="#l3"/><use href="#l3"/><use href="#l3"/><use href="#l3"/><use href="#l3"/><use href="#l3"/><use href="#l3"/></g>
      <g id="l5"><use href="#l4"/><use href="#l4"/><use href="#l4"/><use href="#l4"/><use href="#l4"/><use href="#l4"/><use href="#l4"/><use href="#l4"/><use href="#l4"/><use href="#l4"/></g>
      <g id="l6"><use href="#l5"/><use href="#l5"/><use href="#l5"/><use href="#l5"/><use href="#l5"/><use href="#l5"/><use href="#l5"/><use href="#l5"/><use href="#l5"/><use href="#l5"/></g>
      <g id="l7"><use href="#l6"/><use href="#l6"/><use href="#l6"/><use href="#l6"/><use href="#l6"/><use href="#l6"/><use href="#l6"/><use href="#l6"/><use href="#l6"/><use href="#l6"/></g>
    )"),
                       fixture_.string(), &notes);
  // Ten to the eighth copies would be drawn: the import stops at its bound (four for each of the
  // file's 98 elements, and 100,000) and says so.
  std::string all;
  // The notes are joined into one text because the checks ask only whether each message is there,
  // not in which place.
  for (const std::string& n : notes) all += n + "\n";
  EXPECT_NE(all.find("svg import: refused the reference \"other.svg#x\": a <use> shows only elements of its own file"),
            std::string::npos) << all;
  // Covers a group that refers to itself and two groups that refer to each other; following either
  // without a check would never end.
  EXPECT_NE(all.find("left out <use> elements that show themselves: "), std::string::npos) << all;
  EXPECT_NE(all.find("left out <use> elements of missing elements: 1"), std::string::npos) << all;
  EXPECT_NE(all.find("left out copies beyond the 100392 that <use> elements and masks may draw in this file: "),
            std::string::npos) << all;
  size_t art = 0;
  doc->ForEachArt([&](const Art&) { ++art; });
  // The limit counts copies and not pieces of art, so the test allows two pieces for each copy.
  EXPECT_LT(art, 2 * 100392u);
}

// A zigzag of `segments` steps, each `width` wide and `rise` tall, stroked with round joins.
std::string Zigzag(int segments, double step, double rise, double width) {
  std::string d = "M0,50";
  // Steps are relative and go up and down in turn, starting upwards, so the line stays between 50
  // - rise and 50 while it moves right by step each time. The last argument is the stroke's width
  // alone. std::to_string writes six decimals, so a step below about 0.0000005 would come out as
  // 0.
  for (int i = 0; i < segments; ++i) d += "l" + std::to_string(step) + "," + std::to_string(i % 2 ? rise : -rise);
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><path d=")" + d +
         R"(" fill="none" stroke="black" stroke-linejoin="round" stroke-width=")" + std::to_string(width) + "\"/></svg>";
}

TEST_F(SvgHostile, LongPathsRenderWithoutMinutesInTheStroker) {
  // 100,000 tiny steps: stroked as they are.
  auto fine = ImportSvg(Zigzag(100000, 0.0009, 0.1, 2));
  std::vector<std::string> notes;
  RenderOptions options;
  // The renderer is given a pointer to the list, which must outlive both renderings. They share
  // it, so the check that it is empty after the first also makes the exact comparison after the
  // second meaningful.
  options.notes = &notes;
  Surface s = RenderDocument(*fine, options);
  EXPECT_TRUE(notes.empty());
  EXPECT_TRUE(PixelBlack(s.get(), 50, 49));
  // 100,000 steps of 30 points under a 40-point round stroke would keep the stroker for
  // minutes: the stroke is left out, and said.
  auto scribble = ImportSvg(Zigzag(100000, 0.001, 30, 40));
  // There are as many steps as before, but they now rise 100,000 * 30 = 3,000,000 points in all,
  // against 10,000 for the fine line. The limit thus depends on how far the edges reach and not on
  // the number of segments.
  RenderDocument(*scribble, options);
  EXPECT_EQ(notes, (std::vector<std::string>{"render: left out 1 strokes whose edges cross more than 4000000 pixel "
                                             "rows (the stroker would run for minutes)"}));
}

// What pexa-host prints and writes for one run with a document and no steps.
struct HostRun {
  // This is the wait status that pclose returns and not the bare exit code; 0 still means that the
  // program ended normally with code 0.
  int status;
  std::string output;
};
HostRun PexaHost(const fs::path& doc, const fs::path& out) {
  // The steps file goes next to the output folder, so the parent of that folder has to exist
  // already. It is left empty, which makes the host load the document and write its results
  // without doing anything to it.
  fs::path steps = out.parent_path() / "no-steps.jsonl";
  std::ofstream(steps) << "";
  // The single quotes keep paths with blanks in one piece, so the paths must not contain such a
  // quote themselves. Errors are sent to the same pipe, so they appear in the output a failed
  // check prints.
  std::string command = std::string(PEXA_HOST_PATH) + " --plugin " + PEXA_PLUGIN_PATH + " --doc '" + doc.string() +
                        "' --steps '" + steps.string() + "' --out '" + out.string() + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string text;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
  // The pipe has been read to its end before it is closed; closing earlier could break off a
  // program that is still writing. pclose then waits for the program and gives its status.
  return {pclose(pipe), text};
}

TEST_F(SvgHostile, APageLargerThanTheRendererDrawsIsDrawnSmallerAndSaysItsScale) {
  const fs::path out = folder_.path() / "out";
  HostRun run = PexaHost(Write("huge.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20000" height="100">
      <rect width="10000" height="100" fill="blue"/><image href="../secret.png" width="5" height="5"/></svg>)"),
                     out);
  EXPECT_EQ(run.status, 0) << run.output;
  cairo_surface_t* png = cairo_image_surface_create_from_png((out / "document.png").c_str());
  // Cairo returns a surface in an error state, not null, when the file is missing or damaged, so
  // the status has to be asked before any pixel is read.
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  // 16384 pixels a side at most: 0.8192 pixels a point.
  EXPECT_EQ(cairo_image_surface_get_width(png), 16384);
  // The height follows the same scale: 100 * 0.8192 = 81.92, rounded to 82.
  EXPECT_EQ(cairo_image_surface_get_height(png), 82);
  const unsigned char* px = cairo_image_surface_get_data(png);
  // The pixel at 4000, 40 lies at 4000 / 0.8192, about 4883 points across, inside the blue half
  // that ends at 10,000. The value is opaque blue.
  EXPECT_EQ(*reinterpret_cast<const uint32_t*>(px + 40 * cairo_image_surface_get_stride(png) + 4 * 4000), 0xFF0000FFu);
  cairo_surface_destroy(png);
  std::string log = Read(out / "host.log");
  // A refused picture does not make the run fail: the host still ended with status 0, and the
  // refusal is found in its log.
  EXPECT_NE(log.find("svg import: refused the reference \"../secret.png\": it leads outside the SVG's folder\n"),
            std::string::npos) << log;
  EXPECT_NE(log.find("png: document.png drawn at 0.819200 pixels a point: the page is larger than the renderer draws at one\n"),
            std::string::npos) << log;
}

TEST_F(SvgHostile, ADocumentTooDeepIsRefusedByTheWriterAndTheReader) {
  Document doc;
  LayerId layer = doc.AddLayer("Layer 1", 0);
  ArtId inner = doc.layer(layer)->group;
  std::vector<ArtId> chain;
  // Each new group goes into the one made just before, which gives a single chain 100,000 deep and
  // not many groups side by side.
  for (int i = 0; i < 100000; ++i) chain.push_back(inner = doc.NewArt(ArtKind::Group, Place::InsideTop, inner));
  EXPECT_EQ(pexa_test::ThrownMessage([&] { WriteDocumentJson(doc); }),
            "the document nests art deeper than 200 containers, more than a document file holds");
  // Art as deep as a document holds is written and read back alike.
  Document limit;
  ArtId at = limit.layer(limit.AddLayer("Layer 1", 0))->group;
  // The layer's own group does not count towards the limit: kMaxArtDepth groups fit inside it, and
  // the one added further down is the first too many.
  for (int i = 0; i < kMaxArtDepth; ++i) at = limit.NewArt(ArtKind::Group, Place::InsideTop, at);
  std::string text = WriteDocumentJson(limit);
  EXPECT_EQ(WriteDocumentJson(*ReadDocumentJson(text)), text);
  limit.NewArt(ArtKind::Group, Place::InsideTop, at);
  EXPECT_THROW(WriteDocumentJson(limit), DocumentFormatError);

  // A file 100,000 groups deep, and one just deeper than the writer writes.
  auto nested = [](int levels) {
    // Each level opens one group and is closed by its own "]}"; the last four characters close the
    // layer's art, the layer, the list of layers and the document.
    std::string t = R"({"format":"pexa-document","version":1,"artboards":[],"layers":[{"name":"L","art":[)";
    for (int i = 0; i < levels; ++i) t += R"({"kind":"group","children":[)";
    for (int i = 0; i < levels; ++i) t += "]}";
    return t + "]}]}";
  };
  // Far too deep a file is stopped while the JSON is being parsed, so the message gives a byte
  // position. One level too many passes the parser and is refused as art, with its place in the
  // document in front of the message.
  std::string deep = pexa_test::ThrownMessage([&] { ReadDocumentJson(nested(100000)); });
  EXPECT_EQ(deep.rfind("art nested deeper than 200 containers (JSON nesting too deep at byte ", 0), 0u) << deep;
  std::string over = pexa_test::ThrownMessage([&] { ReadDocumentJson(nested(kMaxArtDepth + 1)); });
  EXPECT_NE(over.find(": art nested deeper than 200 containers"), std::string::npos) << over;
  EXPECT_NO_THROW(ReadDocumentJson(nested(kMaxArtDepth)));

  // Dictionaries nest at most 32 deep.
  Dictionary d;
  // Each round puts the dictionary made so far inside a new one. Starting from an empty one, 40
  // rounds give 41 levels, well past the 32 allowed.
  for (int i = 0; i < 40; ++i) d = Dictionary{{"inner", DictionaryValue(d)}};
  Document flat;
  // The document holds one empty layer, so the depth of its art cannot be what the writer refuses.
  flat.AddLayer("Layer 1", 0);
  flat.settings().dictionary = d;
  EXPECT_EQ(pexa_test::ThrownMessage([&] { WriteDocumentJson(flat); }),
            "the document nests dictionaries deeper than 32 levels");
}

}  // namespace
