// VD Fill Batch as the panel sends it: the card copied per row with its masks and moved by the
// row's offset, text frames filled per row, barcode modules drawn in their placeholders (mapped
// back through the placement they must match exactly), file placeholders reported and removed,
// and the refusals that come before any change.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/batch/batch_host_test.h"

namespace {
using simhost::ArtId;
using simhost::ArtKind;
using simhost::Color;

// "Name" is point text, "Code" a 100 x 50 placeholder painted in the spot colour Gold, "Photo" an
// image placeholder, "Box" carries an opacity mask, and one path keeps its default name.
constexpr char kDocument[] = R"({"format": "pexa-document", "version": 1, "artboards": [{"name": "A", "bounds": [0, 300, 300, 0]}],
  "customColors": [{"name": "Gold", "cmyk": [0, 0.2, 1, 0]}],
  "gradients": [{"name": "Fade", "stops": [{"ramp": 0, "color": {"gray": 0}}, {"ramp": 100, "color": {"gray": 1}}]}],
  "stories": [{"text": "name"}],
  "layers": [{"name": "L1", "art": [
    {"kind": "text", "name": "Name", "story": 0, "matrix": [1, 0, 0, 1, 10, 200]},
    {"kind": "path", "name": "Code", "closed": true, "style": {"fill": {"custom": "Gold"}},
     "segments": [{"p": [0, 0]}, {"p": [100, 0]}, {"p": [100, 50]}, {"p": [0, 50]}]},
    {"kind": "path", "name": "Photo", "closed": true, "style": {"fill": {"gray": 0.5}},
     "segments": [{"p": [200, 0]}, {"p": [260, 0]}, {"p": [260, 40]}, {"p": [200, 40]}]},
    {"kind": "path", "name": "Box", "closed": true, "style": {"fill": {"gray": 0.5}},
     "segments": [{"p": [150, 150]}, {"p": [170, 150]}, {"p": [170, 170]}, {"p": [150, 170]}],
     "mask": {"art": [{"kind": "path", "name": "BoxMask", "closed": true, "style": {"fill": {"gray": 0}},
                       "segments": [{"p": [152, 152]}, {"p": [168, 152]}, {"p": [168, 168]}, {"p": [152, 168]}]}]}},
    {"kind": "path", "closed": true, "segments": [{"p": [280, 0]}, {"p": [290, 0]}, {"p": [290, 10]}]}]}]})";

// Offsets are in the ruler frame, y down: the rows go down the page.
constexpr char kOffsets[] = R"("rowOffsets":[[0,0],[0,100],[5,200]])";

// A module grid of 21 x 21: the three finder patterns and a fixed scatter of dark modules, so a
// flip or a transposition of the placement cannot give the same grid back.
std::vector<std::vector<int>> QrLikeGrid() {
  std::vector<std::vector<int>> grid(21, std::vector<int>(21, 0));
  auto finder = [&](int r0, int c0) {
    for (int r = 0; r < 7; ++r)
      for (int c = 0; c < 7; ++c)
        grid[r0 + r][c0 + c] = (r == 0 || r == 6 || c == 0 || c == 6 || (r >= 2 && r <= 4 && c >= 2 && c <= 4));
  };
  finder(0, 0);
  finder(0, 14);
  finder(14, 0);
  for (int r = 8; r < 21; ++r)
    for (int c = 8; c < 21; ++c) grid[r][c] = ((r * 7 + c * 3) % 5) == 0;
  return grid;
}

// {"w":W,"h":H,"rects":[[x,y,1,1],...]} for the dark modules, rows top down.
std::string GeometryJson(const std::vector<std::vector<int>>& grid, int moduleWidth = 1) {
  std::string rects;
  for (size_t r = 0; r < grid.size(); ++r)
    for (size_t c = 0; c < grid[r].size(); ++c)
      if (grid[r][c]) {
        if (!rects.empty()) rects += ',';
        rects += '[';
        rects += std::to_string(c);
        rects += ',';
        rects += std::to_string(r);
        rects += ',';
        rects += std::to_string(moduleWidth);
        rects += ",1]";
      }
  return R"({"w":)" + std::to_string(grid.front().size()) + R"(,"h":)" + std::to_string(grid.size()) +
         R"(,"rects":[)" + rects + "]}";
}

// The 95 modules of the EAN-13 symbol 4006381333931, one module high.
std::vector<std::vector<int>> BarRow() {
  const char* bars = "10100011010100111010111101111010001001011001101010100001010000101000010111010010000101100110101";
  std::vector<std::vector<int>> grid(1);
  for (const char* c = bars; *c != '\0'; ++c) grid[0].push_back(*c == '1');
  return grid;
}

class VdFillTest : public pexa_test::BatchHostTest {
 protected:
  void SetUp() override { Open(kDocument); }

  std::string Fill(const std::string& bindings, const std::string& rows, const std::string& offsets = kOffsets) {
    return Ask("VD Fill Batch", R"({"bindings":[)" + bindings + R"(],"rows":[)" + rows + "]," + offsets + "}");
  }

  std::vector<ArtId> TopLevel() {
    return doc().art(doc().layers().front().group)->children();
  }
  std::vector<std::string> TopNames() {
    std::vector<std::string> names;
    for (ArtId id : TopLevel()) names.push_back(doc().art(id)->name);
    return names;
  }
  std::u16string TextOf(ArtId frame) { return doc().story(doc().art(frame)->text().story)->text; }
  std::vector<ArtId> Compounds() {
    std::vector<ArtId> found;
    for (ArtId id : TopLevel())
      if (doc().art(id)->kind() == ArtKind::CompoundPath) found.push_back(id);
    return found;
  }

  // A file on the stand-in's disk and its Windows name as a JSON string's content.
  std::string MakeFile(const std::string& name, bool folder = false) {
    const std::filesystem::path path = folder_.documents() / name;
    if (folder)
      std::filesystem::create_directories(path);
    else
      std::ofstream(path) << "png";
    std::string json;
    for (wchar_t w : pexa_test::WindowsName(path)) {
      if (w == L'\\') json += "\\\\";
      else json += static_cast<char>(w);
    }
    return json;
  }
};

TEST_F(VdFillTest, ProbeAnswersAtOnceWhateverElseThePayloadHolds) {
  const std::string before = Written();
  EXPECT_EQ(Ask("VD Fill Batch", R"({"rows":[],"probe":true})"),
            R"({"type":"success","msg":"ok","data":{"probe":true,"version":25}})");
  EXPECT_EQ(Written(), before);
}

TEST_F(VdFillTest, RefusalsComeBeforeAnyChange) {
  const std::string text = R"({"type":"text","objectName":"Name","colIndex":0})";
  const std::string row = R"({"values":["a"]})";
  const std::string threeRows = row + "," + row + "," + row;
  struct Case {
    const char* what;
    std::string request;
    std::string text;
  } cases[] = {
      {"no bindings", R"({"rows":[{"values":["a"]}],"rowOffsets":[[0,0]]})", "缺少绑定数据 bindings"},
      {"every binding dropped",
       R"({"bindings":[{"type":"text","objectName":"Name","colIndex":-1},{"type":"text","colIndex":0},)"
       R"({"type":"text","objectName":"Name","colIndex":nan},{"objectName":"Name","colIndex":0},)"
       R"({"type":"text","objectName":"Name","colIndex":3000000000}],"rows":[{"values":["a"]}],"rowOffsets":[[0,0]]})",
       "缺少绑定数据 bindings"},
      {"no rows", R"({"bindings":[)" + text + R"(],"rows":[],"rowOffsets":[]})", "缺少数据行 rows"},
      {"three rows, two offsets", R"({"bindings":[)" + text + R"(],"rows":[)" + threeRows + R"(],"rowOffsets":[[0,0],[0,1]]})",
       "行偏移数据 rowOffsets 不完整"},
      {"a nan offset", R"({"bindings":[)" + text + R"(],"rows":[)" + threeRows + R"(],"rowOffsets":[[0,0],[0,nan],[0,1]]})",
       "行偏移数据 rowOffsets 不完整"},
      {"an unclosed offset", R"({"bindings":[)" + text + R"(],"rows":[)" + row + R"(],"rowOffsets":[[0,0)",
       "行偏移数据 rowOffsets 不完整"},
  };
  const std::string before = Written();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    simhost::ScriptReply reply = host().Script("VD Fill Batch", c.request);
    EXPECT_EQ(reply.code, kNoErr);
    EXPECT_EQ(reply.reply, R"({"type":"error","msg":")" + c.text + R"("})");
    EXPECT_EQ(Written(), before);
  }
}

TEST_F(VdFillTest, EmptyTemplateIsRefused) {
  Open(R"({"format": "pexa-document", "version": 1, "artboards": [{"name": "A", "bounds": [0, 300, 300, 0]}],
  "layers": [{"name": "L1", "art": []}]})");
  EXPECT_EQ(Fill(R"({"type":"text","objectName":"Name","colIndex":0})", R"({"values":["a"]})", R"("rowOffsets":[[0,0]])"),
            R"({"type":"error","msg":"请先打开文档（模板文档没有可用对象）"})");
}

TEST_F(VdFillTest, CardsAreCopiedPerRowMovedWithTheirMasksAndTextFilled) {
  // colIndex 0.9 binds column 0; the number in row 2's values moves "third" up to column 1,
  // and row 1 has no column 1, so its frame is emptied and still counted.
  const std::string reply =
      Fill(R"({"type":"text","objectName":"Name","colIndex":0.9},{"type":"text","objectName":"<Path>","colIndex":0})",
           R"({"values":["first"]},{"values":["second"]},{"values":[7,"third"]})");
  EXPECT_EQ(reply, R"({"type":"success","msg":"ok","data":{"rows":3,"duplicated":10,"textFilled":3,)"
                   R"("placeholders":{},"barcodesDrawn":[],"durationMs":D}})");
  // Each copy lies directly above its template object.
  EXPECT_EQ(TopNames(), (std::vector<std::string>{"Name", "Name", "Name", "Code", "Code", "Code", "Photo", "Photo",
                                                  "Photo", "Box", "Box", "Box", "", "", ""}));
  const std::vector<ArtId> frames = doc().FindByName("Name");
  ASSERT_EQ(frames.size(), 3u);
  std::set<std::u16string> texts;
  for (ArtId frame : frames) texts.insert(TextOf(frame));
  EXPECT_EQ(texts, (std::set<std::u16string>{u"first", u"second", u"third"}));

  std::vector<ArtId> boxes = doc().FindByName("Box");
  ASSERT_EQ(boxes.size(), 3u);
  std::set<std::pair<double, double>> moved;
  std::set<ArtId> masks;
  for (ArtId box : boxes) {
    const simhost::Art& a = *doc().art(box);
    ASSERT_TRUE(a.mask.has_value());
    EXPECT_TRUE(masks.insert(a.mask->art).second) << "every copy has a mask of its own";
    const simhost::Art& maskPath = *doc().art(doc().art(a.mask->art)->children()[0]);
    EXPECT_EQ(maskPath.segments[0].p.x - a.segments[0].p.x, 2);
    EXPECT_EQ(maskPath.segments[0].p.y - a.segments[0].p.y, 2);
    moved.insert({a.segments[0].p.x, a.segments[0].p.y});
  }
  EXPECT_EQ(moved, (std::set<std::pair<double, double>>{{150, 150}, {150, 50}, {155, -50}}));
  // The default-named path was never bound: its default name is no name the user gave.
  const std::string log = Log();
  EXPECT_NE(log.find("vd fill duplicated: 10"), std::string::npos);
  EXPECT_NE(log.find("vd fill reflow suspended"), std::string::npos);
  EXPECT_NE(log.find("vd fill text filled: 3"), std::string::npos);
  EXPECT_NE(log.find("vd fill masks transformed: 2"), std::string::npos);
}

TEST_F(VdFillTest, HostFailuresLowerTheCountsOrStopTheRun) {
  constexpr ASErr kRefused = 0x4E4F5045;  // 'NOPE'
  const std::string text = R"({"type":"text","objectName":"Name","colIndex":0})";
  const std::string rows = R"({"values":["a"]},{"values":["b"]},{"values":["c"]})";
  {
    SCOPED_TRACE("the mask suite is unavailable");
    suites().SetFailure("AI Mask Suite", 5, kRefused);
    const std::string before = Written();
    simhost::ScriptReply reply = host().Script("VD Fill Batch", R"({"bindings":[)" + text + R"(],"rows":[)" + rows +
                                                                   "]," + kOffsets + "}");
    EXPECT_EQ(reply.code, kNoErr) << "the envelope carries the failure";
    EXPECT_EQ(reply.reply, R"({"type":"error","msg":"RUR填充失败"})");
    EXPECT_NE(Log().find("vd fill mask suite unavailable"), std::string::npos);
    EXPECT_EQ(Written(), before);
    suites().SetFailure("AI Mask Suite", 5, kNoErr);
  }
  {
    SCOPED_TRACE("the second duplicate fails: counted, the run goes on");
    suites().SetFunctionFailureAt("AI Art Suite", 19, 3, kRefused, 2);
    EXPECT_EQ(Fill(text, rows), R"({"type":"success","msg":"ok","data":{"rows":3,"duplicated":9,"textFilled":3,)"
                                R"("placeholders":{},"barcodesDrawn":[],"durationMs":D}})");
    EXPECT_NE(Log().find("vd fill duplicate failed: 1"), std::string::npos);
  }
}

TEST_F(VdFillTest, AFailedMaskCopyStopsAndKeepsTheCopiesMadeSoFar) {
  constexpr ASErr kRefused = 0x4E4F5045;  // 'NOPE'
  suites().SetFunctionFailureAt("AI Mask Suite", 5, 2, kRefused, 1, true);
  simhost::ScriptReply reply = host().Script(
      "VD Fill Batch", R"({"bindings":[{"type":"text","objectName":"Name","colIndex":0}],"rows":[{"values":["a"]},{"values":["b"]}],)" +
                           std::string(kOffsets) + "}");
  EXPECT_EQ(reply.code, kNoErr) << "the envelope carries the failure";
  EXPECT_EQ(reply.reply, R"({"type":"error","msg":"RUR填充失败：对象或不透明度蒙版变换失败"})");
  EXPECT_NE(Log().find("vd fill opacity mask copy/transform failed"), std::string::npos);
  EXPECT_EQ(doc().FindByName("Name").size(), 2u) << "no rollback: the copy made stays";
}

TEST_F(VdFillTest, OneRowNeedsOneOffsetAndDuplicatesNothing) {
  EXPECT_EQ(Fill(R"({"type":"text","objectName":"Name","colIndex":0})", R"({"values":["only"]})",
                 R"("rowOffsets":[[9,9]])"),
            R"({"type":"success","msg":"ok","data":{"rows":1,"duplicated":0,"textFilled":1,)"
            R"("placeholders":{},"barcodesDrawn":[],"durationMs":D}})");
  EXPECT_EQ(TextOf(Named("Name")), u"only");
}

// The drawn modules of a placeholder, each mapped back through the placement into the grid.
std::vector<std::vector<int>> GridBack(simhost::Document& d, ArtId compound, double ox, double oy, double sx, double sy,
                                       size_t rows, size_t cols) {
  std::vector<std::vector<int>> grid(rows, std::vector<int>(cols, 0));
  for (ArtId id : d.art(compound)->children()) {
    const simhost::Art& path = *d.art(id);
    EXPECT_EQ(path.kind(), ArtKind::Path);
    EXPECT_TRUE(path.closed);
    EXPECT_EQ(path.segments.size(), 4u);
    if (path.segments.size() != 4) continue;
    const double x = (path.segments[0].p.x - ox) / sx, y = (oy - path.segments[0].p.y) / sy;
    const double x1 = (path.segments[2].p.x - ox) / sx, y1 = (oy - path.segments[2].p.y) / sy;
    const long c = std::lround(x), r = std::lround(y);
    EXPECT_NEAR(x, c, 1e-9);
    EXPECT_NEAR(y, r, 1e-9);
    EXPECT_NEAR(y1 - y, 1, 1e-9);
    if (r < 0 || c < 0 || r >= static_cast<long>(rows) || c >= static_cast<long>(cols)) {
      ADD_FAILURE() << "module outside the grid";
      continue;
    }
    for (long k = c; k < std::lround(x1); ++k) grid[r][k] = 1;
  }
  return grid;
}

TEST_F(VdFillTest, QrModulesAreCentredSquareAndGiveTheGridBack) {
  const std::vector<std::vector<int>> grid = QrLikeGrid();
  const std::string reply = Fill(R"({"type":"qrcode","objectName":"Code","colIndex":1})",
                                 R"({"values":["x","p"],"barcodeGeom":{"1":)" + GeometryJson(grid) + "}}",
                                 R"("rowOffsets":[[0,0]])");
  EXPECT_EQ(reply, R"({"type":"success","msg":"ok","data":{"rows":1,"duplicated":0,"textFilled":0,)"
                   R"("placeholders":{},"barcodesDrawn":["0:0"],"durationMs":D}})");
  EXPECT_TRUE(doc().FindByName("Code").empty()) << "the placeholder is removed";
  const std::vector<ArtId> compounds = Compounds();
  ASSERT_EQ(compounds.size(), 1u);
  EXPECT_EQ(TopLevel()[1], compounds[0]) << "drawn where the placeholder lay";
  const double s = 50.0 / 21;
  EXPECT_EQ(GridBack(doc(), compounds[0], 25, 50, s, s, 21, 21), grid);
  // The host keeps a compound path's paint on its members.
  const simhost::PathStyle& style = doc().art(doc().art(compounds[0])->children().front())->style();
  EXPECT_TRUE(style.fillPaint);
  EXPECT_FALSE(style.strokePaint);
  EXPECT_EQ(style.fill.kind, Color::Kind::Custom) << "the placeholder's spot colour";
  EXPECT_EQ(style.fill.custom, doc().FindCustomColor("Gold"));
  EXPECT_NE(Log().find("vd barcodes drawn: 1"), std::string::npos);
}

TEST_F(VdFillTest, BarcodeModulesStretchToThePlaceholderAndPaintBlackWithoutASolidFill) {
  for (const char* fill : {R"({"gradient": "Fade"})", R"("none")"}) {
    SCOPED_TRACE(fill);
    const std::string gold = R"({"custom": "Gold"})";
    const std::string document = kDocument;
    const size_t at = document.find(gold);
    Open(document.substr(0, at) + fill + document.substr(at + gold.size()));
    const std::vector<std::vector<int>> bars = BarRow();
    EXPECT_EQ(Fill(R"({"type":"barcode","objectName":"Code","colIndex":0})",
                   R"({"values":["4006381333931"],"barcodeGeom":{"0":)" + GeometryJson(bars) + "}}",
                   R"("rowOffsets":[[0,0]])"),
              R"({"type":"success","msg":"ok","data":{"rows":1,"duplicated":0,"textFilled":0,)"
              R"("placeholders":{},"barcodesDrawn":["0:0"],"durationMs":D}})");
    const std::vector<ArtId> compounds = Compounds();
    ASSERT_EQ(compounds.size(), 1u);
    EXPECT_EQ(GridBack(doc(), compounds[0], 0, 50, 100.0 / 95, 50, 1, 95), bars);
    const Color& color = doc().art(doc().art(compounds[0])->children().front())->style().fill;
    EXPECT_EQ(color.kind, Color::Kind::Cmyk);
    EXPECT_EQ(color.values, (std::array<double, 4>{0, 0, 0, 1}));
  }
}

TEST_F(VdFillTest, FilePlaceholdersAreReportedByRowAndBindingAndRemoved) {
  const std::string photo = MakeFile("photo.png");
  const std::string folder = MakeFile("pictures", true);
  // Row 1 (100 down) reports both bindings; the second binding's key is its position. A column
  // beyond int32 is no column, and a module at x nan makes its geometry invalid.
  // Row 2's image is a folder; its barcode geometry has a module of width 0, so the drawing is
  // refused, nothing of it stays, and the binding falls back to its file.
  const std::string reply = Fill(
      R"({"type":"image","objectName":"Photo","colIndex":4},{"type":"barcode","objectName":"Code","colIndex":5})",
      R"({"values":[]},{"values":[],"images":{"99999999999":"x","4":")" + photo + R"("},"barcodes":{"5":")" + photo +
          R"("},"barcodeGeom":{"5":{"w":10,"h":10,"rects":[[nan,0,1,1]]}}},{"values":[],"images":{"4":")" + folder + R"("},"barcodes":{"5":")" + photo +
          R"("},"barcodeGeom":{"5":{"w":10,"h":10,"rects":[[0,0,1,1],[2,0,0,1]]}}})");
  EXPECT_EQ(reply, R"({"type":"success","msg":"ok","data":{"rows":3,"duplicated":10,"textFilled":0,)"
                   R"("placeholders":{"1:0":[200,-60,260,-100],"1:1":[0,-50,100,-100],"2:1":[5,-150,105,-200]},)"
                   R"("barcodesDrawn":[],"durationMs":D}})");
  EXPECT_TRUE(Compounds().empty());
  EXPECT_EQ(doc().FindByName("Code").size(), 1u) << "row 0 keeps its placeholder";
  EXPECT_EQ(doc().FindByName("Photo").size(), 2u) << "the folder's placeholder stays";
  EXPECT_NE(Log().find("vd fill placeholders: 3"), std::string::npos);
}

TEST_F(VdFillTest, BindingsOfOneNameTakeTheRowsObjectsInTurn) {
  Open(R"({"format": "pexa-document", "version": 1, "artboards": [{"name": "A", "bounds": [0, 300, 300, 0]}],
  "layers": [{"name": "L1", "art": [
    {"kind": "path", "name": "Pic", "closed": true, "segments": [{"p": [0, 0]}, {"p": [10, 0]}, {"p": [10, 10]}]},
    {"kind": "group", "name": "G", "children": [
      {"kind": "path", "name": "Pic", "closed": true, "segments": [{"p": [20, 0]}, {"p": [30, 0]}, {"p": [30, 10]}]}]}]}]})");
  const std::string photo = MakeFile("photo.png");
  EXPECT_EQ(Fill(R"({"type":"image","objectName":"Pic","colIndex":0},{"type":"image","objectName":"Pic","colIndex":1})",
                 R"({"values":[],"images":{"0":")" + photo + R"(","1":")" + photo + R"("}})", R"("rowOffsets":[[0,0]])"),
            R"({"type":"success","msg":"ok","data":{"rows":1,"duplicated":0,"textFilled":0,)"
            R"("placeholders":{"0:0":[0,10,10,0],"0:1":[20,10,30,0]},"barcodesDrawn":[],"durationMs":D}})");
  EXPECT_TRUE(doc().FindByName("Pic").empty());
}

}  // namespace
