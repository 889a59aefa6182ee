// UV Workflow driven as the panel drives it: the UV layer, its painted copies and raster
// outlines, the UV colour, the input rules, and the clean-up after each kind of failure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/suites/ai_path_style.h"
#include "simhost/host.h"
#include "simhost/suites/duplicate_faults.h"
#include "simhost/suites/raster_hooks.h"
#include "simhost/suites/text_selection.h"
#include "tests/prepress/outline_workflow_host_test.h"

namespace {
using pexa_test::CraftError;
using pexa_test::OneLayerDocument;
using pexa_test::Rectangle;
using pexa_test::WithMembers;
using simhost::ArtId;
using simhost::ArtKind;

constexpr double kMm = 2.834645669291339;
// The answer to a session id that has been spent, by a successful run or by one that failed after
// it started.
constexpr char kUsed[] = "本次 UV 请求已经处理，请检查画布后重新操作";

std::string UvInput(const std::string& more = "") {
  // The blanks around the name are deliberate: the layer must come out as plain UV, so runs with
  // the default input test the trimming too. A member in `more` replaces one of the same name
  // here.
  return WithMembers(R"({"name":" UV ","color":"spot","overprint":true})", more);
}

// A filled path with a 1 pt stroke, the point text "UV" and a 50 % group holding a rectangle.
std::string ThreeTargets() {
  // One target for each way of copying: a path and a text that can be repainted, and a group whose
  // 50 % opacity makes it a raster.
  return R"({"format":"pexa-document","version":1,"artboards":[{"name":"A","bounds":[0,600,600,0]}],)"
         R"("stories":[{"text":"UV"}],"layers":[{"name":"Art","art":[)" +
         Rectangle(100, 100, 100, 100, R"("name":"Path","selected":true,"style":{"fill":{"cmyk":[0,0.5,1,0]},)"
                                       R"("stroke":{"cmyk":[1,0,0,0]},"strokeWidth":1})") +
         R"(,{"kind":"text","name":"Text","story":0,"selected":true,"matrix":[1,0,0,1,250,150]},)"
         R"({"kind":"group","name":"Group","opacity":0.5,"selected":true,"children":[)" +
         Rectangle(300, 100, 100, 100, R"("style":{"fill":{"cmyk":[0,1,0,0]}})") + "]}]}]}";
}

// Sends UV requests to an opened document and reads the result from the top layer.
class UvWorkflowTest : public pexa_test::WorkflowHostTest {
 protected:
  std::string Uv(const std::string& session, const std::string& input) {
    return Generate("UV Workflow", session, input);
  }
  std::string UvError(const std::string& msg) { return CraftError(msg, "2"); }
  // The art of the top layer, which the run made.
  std::vector<ArtId> UvArt() { return LayerArt(*doc().layer(TopLayers().front())); }
  // Looks the colour up when called, so it is meant for use after a run has added the UV colour to
  // the document.
  simhost::Color UvSpot() {
    simhost::Color c = simhost::Color::Custom(doc().FindCustomColor("UV"), 0);
    return c;
  }
  // Forgets the spent session ids, so that cases can go on using u1.
  void Reopen(const std::string& json) {
    Stop();
    pexa::ClearPrepressSessions();
    Open(json);
  }
};

// Follows one full run through its reply, layer, spot colour and three copies, and finally takes
// it back with one undo.
TEST_F(UvWorkflowTest, ThreeTargetsBecomeUvCopiesAndOneRasterOnANewTopLayer) {
  Open(ThreeTargets());
  const std::string before = Written();
  EXPECT_EQ(Uv("u1", UvInput()),
            Success(R"({"color":"spot","count":3,"dpi":600,"layerName":"UV","mode":"selection","objects":4,)"
                    R"("overprint":true,"rasterized":1,"revision":2})",
                    "u1", "2"));
  ASSERT_EQ(TopLayers().size(), 2u);
  const simhost::Layer& layer = *doc().layer(TopLayers().front());
  EXPECT_EQ(layer.name, "UV");
  EXPECT_TRUE(layer.printable);
  const simhost::CustomColor* spot = Custom("UV");
  ASSERT_NE(spot, nullptr);
  EXPECT_TRUE(spot->spot);
  EXPECT_FALSE(spot->registration);
  // Full cyan, with no magenta, yellow or black: the definition under which an existing UV spot is
  // also recognised.
  EXPECT_EQ(spot->values, (std::array<double, 4>{1, 0, 0, 0}));

  const std::vector<ArtId> art = UvArt();
  ASSERT_EQ(art.size(), 3u);
  // Target order: the path, the text, then the group's raster in the group's place.
  const simhost::Art& path = *doc().art(art[0]);
  ASSERT_EQ(path.kind(), ArtKind::Path);
  EXPECT_EQ(path.style().fill, UvSpot());
  EXPECT_EQ(path.style().stroke, UvSpot());
  EXPECT_TRUE(path.style().fillOverprint && path.style().strokeOverprint);
  // The sources were selected, so a copy that kept the flag would show here.
  EXPECT_FALSE(path.selected);

  const simhost::Art& text = *doc().art(art[1]);
  ASSERT_EQ(text.kind(), ArtKind::TextFrame);
  const simhost::Story& story = *doc().story(text.text().story);
  // The name finds both the source and its copy. They must not share a story, because colouring
  // the copy's characters would then recolour the original text.
  const std::vector<ArtId> texts = doc().FindByName("Text");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(doc().art(texts[0])->text().story, doc().art(texts[1])->text().story);
  ASSERT_EQ(story.chars.size(), 2u);
  for (const simhost::CharFeatures& c : story.chars) {
    EXPECT_EQ(c.fill, true);
    EXPECT_EQ(c.fillColor, UvSpot());
    EXPECT_EQ(c.fillOverprint, true);
  }

  const simhost::Art& raster = *doc().art(art[2]);
  ASSERT_EQ(raster.kind(), ArtKind::Raster);
  EXPECT_EQ(raster.raster().colorSpace, 16);
  EXPECT_EQ(raster.raster().colorize, UvSpot());
  EXPECT_TRUE(raster.raster().overprint);
  EXPECT_EQ(raster.style().fill, UvSpot());
  // Counts covered pixels. A 100 pt side is 100 * 600 / 72 = 833.3 pixels, so about 694,444 are
  // expected; the margin of 2000 allows for a side rounded to 833 or 834.
  size_t opaque = 0;
  // Two bytes a pixel, alpha first and gray second. Half opacity must not survive: alpha is either
  // 0 or 255, and gray is 0 throughout.
  for (size_t i = 0; i < raster.raster().pixels.size(); i += 2) {
    const uint8_t alpha = raster.raster().pixels[i];
    EXPECT_TRUE(alpha == 0 || alpha == 255);
    EXPECT_EQ(raster.raster().pixels[i + 1], 0);
    opaque += alpha == 255;
  }
  // The half-transparent rectangle covers its 100 pt square fully at 600 ppi.
  EXPECT_NEAR(static_cast<double>(opaque), 100.0 * 100 * 600 * 600 / 72 / 72, 2000);

  // One undo step must cover the layer, the spot colour and the copies together.
  ASSERT_TRUE(host().Undo());
  EXPECT_EQ(Written(), before);
}

// A request refused for its input must not spend the session id. All the refusals use u1, and the
// valid request after them still succeeds with it.
TEST_F(UvWorkflowTest, TheInputIsCheckedBeforeTheSessionIdIsUsed) {
  Open(ThreeTargets());
  const std::string eighty(80 * 3, 'x');
  // The character takes three bytes in UTF-8, so 80 of them are 240 bytes. That name passes and 81
  // characters fail, which shows that the limit counts characters and not bytes.
  std::string cjk80, cjk81;
  for (int i = 0; i < 80; ++i) cjk80 += "字";
  cjk81 = cjk80 + "字";
  struct Case {
    std::string more;
    std::string expected;  // a refusal, or a part of the success
  } cases[] = {
      {R"(,"dpi":72)", UvError("UV 图片精度必须为 300、600 或 1200 ppi")},
      {R"(,"dpi":601)", UvError("UV 图片精度必须为 300、600 或 1200 ppi")},
      {R"(,"name":" \t ")", UvError("请填写 1–80 字的新图层名称")},
      {R"(,"name":"U\tV")", UvError("图层名不能包含控制字符")},
      {R"(,"name":")" + cjk81 + "\"", UvError("请填写 1–80 字的新图层名称")},
      {R"(,"color":"Spot")", UvError("UV 颜色无效")},
      {R"(,"extra":1)", UvError("Unknown field: extra")},
      {R"(,"overprint":1)", UvError("Expected boolean")},
  };
  for (const Case& c : cases) EXPECT_EQ(Uv("u1", UvInput(c.more)), c.expected) << c.more;
  std::string reply = Uv("u1", UvInput(R"(,"dpi":600,"name":")" + cjk80 + "\""));
  // The revision is 3 for this request, which carries a dpi, against 2 in the test above, which
  // leaves it out.
  EXPECT_NE(reply.find(R"("revision":3)"), std::string::npos) << reply;
  EXPECT_NE(reply.find(R"("layerName":")" + cjk80 + "\""), std::string::npos);
  // The same id is now spent by the success just before.
  EXPECT_EQ(Uv("u1", UvInput()), UvError(kUsed));
}

// UV is taken by a top layer and UV (2) by a sublayer, so the next free title is UV (3). Looking
// at top layers alone would give UV (2) a second time.
TEST_F(UvWorkflowTest, TitlesCountUpOverLayersAndSublayers) {
  Open(R"({"format":"pexa-document","version":1,"artboards":[{"name":"A","bounds":[0,600,600,0]}],)"
       R"("layers":[{"name":"UV","art":[]},{"name":"Art","art":[)" +
       Rectangle(100, 100, 10, 10, R"("selected":true,"style":{"fill":{"gray":1}})") +
       R"x(,{"kind":"layer","name":"UV (2)","art":[]}]}]})x");
  const std::string reply = Uv("u1", UvInput());
  EXPECT_NE(reply.find(R"x("layerName":"UV (3)")x"), std::string::npos) << reply;
  EXPECT_EQ(doc().layer(TopLayers().front())->name, "UV (3)");
  // The new layer stands at the top level, although one of the names it had to avoid is inside
  // another layer.
  EXPECT_EQ(doc().layer(TopLayers().front())->parent, simhost::LayerId::None);
}

// A colour called UV is reused only if it is a spot, is not registration and has exactly the UV
// values. If one of these differs it is left alone and UV (2) is used.
TEST_F(UvWorkflowTest, TheUvSpotIsFoundByItsExactDefinition) {
  struct Case {
    const char* name;
    std::string colors;
    const char* used;  // the name of the colour the copy is painted with
    // Tells reuse from creation: one colour grows to 2 when UV (2) has to be added, while the case
    // that already has a fitting UV (2) stays at 2.
    size_t colorsAfter;
  } cases[] = {
      {"a magenta UV", R"({"name":"UV","cmyk":[0,1,0,0]})", "UV (2)", 2},
      {"UV (2) with the UV definition", R"x({"name":"UV","cmyk":[0,1,0,0]},{"name":"UV (2)","cmyk":[1,0,0,0]})x",
       "UV (2)", 2},
      {"a registration UV", R"({"name":"UV","cmyk":[1,0,0,0],"registration":true})", "UV (2)", 2},
      {"a process UV", R"({"name":"UV","cmyk":[1,0,0,0],"spot":false})", "UV (2)", 2},
      {"the UV spot", R"({"name":"UV","cmyk":[1,0,0,0]})", "UV", 1},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string json =
        OneLayerDocument(Rectangle(100, 100, 10, 10, R"("selected":true,"style":{"fill":{"gray":1}})"), c.colors);
    if (first) Open(json);
    else Reopen(json);
    first = false;
    EXPECT_NE(Uv("u1", UvInput()).find("success"), std::string::npos);
    EXPECT_EQ(doc().customColors().size(), c.colorsAfter);
    // The used name is looked up after the run, since in three of the cases UV (2) does not exist
    // before it.
    EXPECT_EQ(doc().art(UvArt().front())->style().fill, simhost::Color::Custom(doc().FindCustomColor(c.used), 0));
  }
}

// Five sources that cannot just be recoloured as they stand. The copies are checked in source
// order, so the order in the document below matters.
TEST_F(UvWorkflowTest, CopiesArePaintedAsTheirKindAsks) {
  // An open path without any paint would stay invisible. Its copy gets a stroke, and the width of
  // 0 becomes 1 so that it shows.
  const std::string open = R"({"kind":"path","name":"Open","selected":true,"segments":[{"p":[10,10]},{"p":[50,10]}],)"
                           R"("style":{"fill":"none","stroke":"none","strokeWidth":0}})";
  // The closed counterpart, also unpainted: its copy gets a fill.
  const std::string closed = Rectangle(100, 100, 20, 20, R"("name":"Closed","selected":true,"style":{"fill":"none","stroke":"none"})");
  // A guide's copy has to become ordinary art with a fill.
  const std::string guide = Rectangle(200, 100, 20, 20, R"("name":"Guide","selected":true,"guide":true)");
  // The clipping path goes along with its group, so its copy keeps clipping and stays unpainted;
  // the square beside it takes the colour.
  const std::string clipGroup = R"({"kind":"group","name":"Clip","clipped":true,"selected":true,"children":[)" +
                                Rectangle(300, 100, 10, 20, R"("clip":true)") + "," +
                                Rectangle(300, 100, 20, 20, R"("style":{"fill":{"gray":1}})") + "]}";
  // Locked on both levels, because unlocking the copied group alone would leave its child locked.
  const std::string locked = R"({"kind":"group","name":"Locked","locked":true,"selected":true,"children":[)" +
                             Rectangle(400, 100, 20, 20, R"("name":"Inner","locked":true,"style":{"fill":{"gray":1}})") +
                             "]}";
  Open(OneLayerDocument(open + "," + closed + "," + guide + "," + clipGroup + "," + locked));
  const std::string reply = Uv("u1", UvInput(R"(,"color":"cyan","overprint":false)"));
  EXPECT_NE(reply.find(R"("count":5)"), std::string::npos) << reply;
  const std::vector<ArtId> art = UvArt();
  ASSERT_EQ(art.size(), 5u);
  // The choice cyan is a process colour, not the UV spot.
  const simhost::Color cyan = simhost::Color::Cmyk(1, 0, 0, 0);
  const simhost::Art& o = *doc().art(art[0]);
  EXPECT_FALSE(o.style().Fills());
  EXPECT_TRUE(o.style().Strokes());
  EXPECT_EQ(o.style().stroke, cyan);
  EXPECT_EQ(o.style().strokeWidth, 1.0);
  const simhost::Art& c = *doc().art(art[1]);
  EXPECT_TRUE(c.style().Fills());
  EXPECT_EQ(c.style().fill, cyan);
  EXPECT_FALSE(c.style().fillOverprint);
  const simhost::Art& g = *doc().art(art[2]);
  EXPECT_FALSE(g.guide);
  EXPECT_EQ(g.style().fill, cyan);
  const simhost::Art& clip = *doc().art(art[3]);
  ASSERT_EQ(clip.children().size(), 2u);
  const simhost::Art& clipPath = *doc().art(clip.children()[0]);
  EXPECT_TRUE(clipPath.clip);
  EXPECT_FALSE(clipPath.style().fillPaint || clipPath.style().strokePaint);
  EXPECT_EQ(doc().art(clip.children()[1])->style().fill, cyan);
  const simhost::Art& unlocked = *doc().art(art[4]);
  EXPECT_FALSE(unlocked.locked);
  EXPECT_FALSE(doc().art(unlocked.children().front())->locked);
  // The locked group comes last in the source layer. It and its child must be locked again, or
  // still, once the run is over.
  const simhost::Art& source = *doc().art(LayerArt(*LayerNamed("Art")).back());
  EXPECT_TRUE(source.locked);
  EXPECT_TRUE(doc().art(source.children().front())->locked);
}

// Unlike the clip group in the test above, just the clipping path is selected here. Without its
// group it has nothing to clip, so the copy drops the clip flag and is filled.
TEST_F(UvWorkflowTest, AClippingPathSelectedAloneBecomesAFilledPath) {
  Open(OneLayerDocument(R"({"kind":"group","clipped":true,"children":[)" +
                        Rectangle(300, 100, 10, 20, R"("clip":true,"selected":true)") + "," +
                        Rectangle(300, 100, 20, 20, R"("style":{"fill":{"gray":1}})") + "]}"));
  EXPECT_NE(Uv("u1", UvInput()).find(R"("count":1)"), std::string::npos);
  const simhost::Art& copy = *doc().art(UvArt().front());
  EXPECT_FALSE(copy.clip);
  EXPECT_EQ(copy.style().fill, UvSpot());
}

// The four characters have fill, stroke, both and neither. A paint that is on is recoloured, one
// that is off stays off, and the last character gets a fill because it would be invisible
// otherwise.
TEST_F(UvWorkflowTest, TextKeepsItsFillAndStrokeSplitAndMayNotStayThreaded) {
  const std::string doc =
      R"({"format":"pexa-document","version":1,"artboards":[{"name":"A","bounds":[0,600,600,0]}],)"
      R"("stories":[{"text":"abcd","chars":[{"length":1,"fill":true,"stroke":false},)"
      R"({"length":1,"fill":false,"stroke":true,"strokeColor":{"gray":1}},)"
      R"({"length":1,"fill":true,"stroke":true,"strokeColor":{"gray":1}},{"length":1,"fill":false,"stroke":false}]},)"
      R"({"text":"flow"}],)"
      R"("layers":[{"name":"Art","art":[{"kind":"text","name":"T","story":0,"selected":true,"matrix":[1,0,0,1,100,100]},)"
      R"({"kind":"text","name":"Area","story":1,"type":"area","closed":true,"segments":[{"p":[200,200]},{"p":[300,200]},)"
      R"({"p":[300,100]},{"p":[200,100]}]}]}]})";
  Open(doc);
  EXPECT_NE(Uv("u1", UvInput(R"(,"color":"black")")).find("success"), std::string::npos);
  // The fixture's doc() has to be called through `this`, because the local string of the same name
  // hides it.
  const simhost::Story& story = *this->doc().story(this->doc().art(UvArt().front())->text().story);
  ASSERT_EQ(story.chars.size(), 4u);
  const bool fills[] = {true, false, true, true};
  const bool strokes[] = {false, true, true, false};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(story.chars[i].fill, fills[i]);
    EXPECT_EQ(story.chars[i].stroke, strokes[i]);
    // The colour is checked just where the paint is on; for a paint that is off it does not
    // matter.
    if (fills[i]) {
      EXPECT_EQ(story.chars[i].fillColor, simhost::Color::Cmyk(0, 0, 0, 1));
    }
    if (strokes[i]) {
      EXPECT_EQ(story.chars[i].strokeColor, simhost::Color::Cmyk(0, 0, 0, 1));
    }
  }

  // An area frame whose duplicate joins its source's story.
  Reopen(doc);
  // Moves the selection to the area text, so the second run meets that frame alone.
  this->doc().art(Named("T"))->selected = false;
  this->doc().art(Named("Area"))->selected = true;
  const std::string before = Written();
  // Makes the duplicate join its source's story. Colouring it would then change the source's text,
  // so the run has to stop and undo its work.
  host().Service<simhost::DuplicateFaults>().keepTextThreaded = true;
  EXPECT_EQ(Uv("u1", UvInput()), UvError("UV 文字副本与原稿仍然串接"));
  EXPECT_EQ(Written(), before);
  // This failure came after the run had started, so unlike an input refusal it spends the id.
  EXPECT_EQ(Uv("u1", UvInput()), UvError(kUsed));
}

// The limit is on pixels, not on size. 100 mm at 1200 ppi is about 4724 pixels a side, or 22
// million; 200 mm is about 9449 a side, or 89 million, and is refused.
TEST_F(UvWorkflowTest, RastersAreBoundedBeforeAnythingIsRendered) {
  const double side100 = 100 * kMm, side200 = 200 * kMm;
  Open(OneLayerDocument(Rectangle(10, 10, side100, side100, R"("selected":true,"opacity":0.5,"style":{"fill":{"gray":1}})")));
  EXPECT_NE(Uv("u1", UvInput(R"(,"dpi":1200)")).find(R"("rasterized":1)"), std::string::npos);

  Reopen(OneLayerDocument(Rectangle(10, 10, side200, side200, R"("selected":true,"opacity":0.5,"style":{"fill":{"gray":1}})")));
  const std::string before = Written();
  EXPECT_EQ(Uv("u1", UvInput(R"(,"dpi":1200)")), UvError("UV 采样范围过大，请降低图片精度或分批生成"));
  EXPECT_EQ(Written(), before);
  // At 600 ppi the 200 mm square is back at about 4724 pixels a side, the same load as the first
  // case, and passes.
  EXPECT_NE(Uv("u2", UvInput(R"(,"dpi":600)")).find(R"("rasterized":1)"), std::string::npos);
}

// At two bytes a pixel a row of 65,535 takes 131,070 bytes, so 8 rows fit in 1,048,576 and 20 rows
// split into 8, 8 and 4. A width of 1 gives 524,288 rows and a rest of 75,712.
TEST_F(UvWorkflowTest, TheRasterIsRewrittenInBandsOfAtMostOneMebibyte) {
  struct Case {
    int32_t width, height;
    std::vector<int32_t> bandRows;
  } cases[] = {{65535, 20, {8, 8, 4}}, {1, 600000, {524288, 75712}}};
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const std::string json =
        OneLayerDocument(Rectangle(100, 100, 10, 10, R"("selected":true,"opacity":0.5,"style":{"fill":{"gray":1}})"));
    if (first) Open(json);
    else Reopen(json);
    first = false;
    simhost::RasterizeHooks& rasterize = host().Service<simhost::RasterizeHooks>();
    // Forces the size of the rendered raster whatever the art measures, so extreme shapes can be
    // tested with a small square.
    rasterize.nextSize = {c.width, c.height};
    rasterize.nextFormat = {16, 16};
    simhost::RasterHooks& hooks = host().Service<simhost::RasterHooks>();
    // Cleared before the run, so the list holds just the bands this run writes.
    hooks.tileWrites.clear();
    EXPECT_NE(Uv("u1", UvInput()).find("success"), std::string::npos);
    std::vector<int32_t> rows;
    for (const AISlice& s : hooks.tileWrites) rows.push_back(s.bottom - s.top);
    EXPECT_EQ(rows, c.bandRows);
  }
}

// Stands in the Path Style suite's paint: answers success and colours nothing.
ASErr PaintNothing(AIArtHandle, const AIColor*, ASBoolean) { return kNoErr; }

// Each fault strikes after the run has begun to change the document, so the clean-up is tested as
// well as the text. The document and the selection must come back, and the id counts as spent.
TEST_F(UvWorkflowTest, EachRasterFaultRemovesTheLayerAndTheSpotAndUsesTheId) {
  const std::string json = OneLayerDocument(
      Rectangle(100, 100, 10, 10, R"("name":"S","selected":true,"opacity":0.5,"style":{"fill":{"gray":1}})"));
  struct Case {
    const char* name;
    // Called after the document is open and its text is saved, so the fault affects the run alone.
    // The lambdas capture nothing, which lets them be plain function pointers.
    void (*arrange)(simhost::Host&);
    std::string input;
    const char* msg;
  } cases[] = {
      {"65,536 pixels wide",
       [](simhost::Host& h) {
         // One pixel more than the 65,535 that the band test accepts.
         h.Service<simhost::RasterizeHooks>().nextSize = {65536, 1};
         h.Service<simhost::RasterizeHooks>().nextFormat = {16, 16};
       },
       UvInput(), "UV 轮廓尺寸超限"},
      {"not gray with alpha", [](simhost::Host& h) { h.Service<simhost::RasterizeHooks>().nextFormat = {17, 32}; },
       UvInput(), "宿主未返回透明灰度轮廓"},
      {"a tile read that copies nothing", [](simhost::Host& h) { h.Service<simhost::RasterHooks>().tileReadPixels = 0; },
       UvInput(), "UV 轮廓透明通道校验失败"},
      {"an overprint that stays off", [](simhost::Host& h) { h.Service<simhost::RasterHooks>().keepOverprint = true; },
       UvInput(), "UV 轮廓颜色或叠印未生效"},
      {"a colouring that does nothing",
       [](simhost::Host& h) {
         // The host's colouring then reports success without doing anything, so the failure can be
         // found just by reading the result back.
         h.Suites().SetSlot(kAIPathStyleSuite, 13, 6, reinterpret_cast<SPSuiteFn>(&PaintNothing));
       },
       UvInput(), "UV 位图着色未生效"},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (first) Open(json);
    else Reopen(json);
    first = false;
    const SPSuiteFn kept = host().Suites().Slot(kAIPathStyleSuite, 13, 6);
    const std::string before = Written();
    c.arrange(host());
    EXPECT_EQ(Uv("u1", c.input), UvError(c.msg));
    EXPECT_EQ(Written(), before);
    // The run may change the selection while it works; after a failure the source must be selected
    // as before.
    EXPECT_TRUE(doc().art(Named("S"))->selected);
    EXPECT_EQ(Uv("u1", c.input), UvError(kUsed));
    host().Service<simhost::RasterHooks>() = {};
    host().Service<simhost::RasterizeHooks>() = {};
    // The slot and both hook services are put back, so a case cannot inherit the fault before it.
    host().Suites().SetSlot(kAIPathStyleSuite, 13, 6, kept);
  }
  // Process black may stay uncoloured.
  Reopen(json);
  // The same stub that makes the spot colour fail above is accepted for black.
  host().Suites().SetSlot(kAIPathStyleSuite, 13, 6, reinterpret_cast<SPSuiteFn>(&PaintNothing));
  EXPECT_NE(Uv("u1", UvInput(R"(,"color":"black")")).find(R"("rasterized":1)"), std::string::npos);
}

// Here the shadow is not dropped: it becomes part of the raster outline, so the UV area also
// covers what the shadow covers.
TEST_F(UvWorkflowTest, ADropShadowedCopyGetsUvUnderItsShadow) {
  Open(OneLayerDocument(Rectangle(100, 100, 100, 100, R"("selected":true,"style":{"fill":{"gray":1}},)"
                                                      R"("effects":{"first":[{"name":"Adobe Drop Shadow","dx":20,"dy":-20,"radius":4}]})")));
  EXPECT_NE(Uv("u1", UvInput(R"(,"dpi":300)")).find(R"("rasterized":1)"), std::string::npos);
  const simhost::Art& raster = *doc().art(UvArt().front());
  ASSERT_EQ(raster.kind(), ArtKind::Raster);
  // Wider than the square by the shadow's offset and blur.
  EXPECT_GT(raster.raster().width, 100 * 300 / 72 + 20 * 300 / 72);
}

// An active text selection stops the request before the id is spent, so once it is lifted the same
// u1 goes through.
TEST_F(UvWorkflowTest, TextEditingIsRefusedFirst) {
  Open(ThreeTargets());
  const simhost::StoryId story = doc().art(Named("Text"))->text().story;
  simhost::CurrentTextSelection().Select({{story, 0, 1}}, false);
  EXPECT_EQ(Uv("u1", UvInput()), UvError("请先退出文字编辑，再生成选区 UV"));
  simhost::CurrentTextSelection().Deselect({{story, 0, 1}});
  EXPECT_NE(Uv("u1", UvInput()).find("success"), std::string::npos);
}

}  // namespace
