// Underbase Workflow and Bleed Outline driven as the panel drives them: the outlines, inks and
// layers they make, what they leave alone, their refusals, and the rollback after a fault.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "prepress/outline/art_regions.h"
#include "sdk/suites/ai_custom_color.h"
#include "sdk/suites/ai_layer.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_path.h"
#include "simhost/host.h"
#include "simhost/suites/path_write_faults.h"
#include "simhost/suites/text_selection.h"
#include "tests/prepress/outline_workflow_host_test.h"

namespace {
using pexa_test::CraftError;
using pexa_test::OneLayerDocument;
using pexa_test::Polygon;
using pexa_test::Rectangle;
using simhost::ArtId;
using simhost::ArtKind;

// Points per millimetre, 72 / 25.4. The options give offsets and widths in millimetres and the
// document is measured in points, so expected areas are converted with it.
constexpr double kMm = 2.834645669291339;
constexpr ASErr kRefused = 0x4E4F5045;  // 'NOPE'
// The reply to a session id that has already been used. A run that fails after it has started uses
// up its id too, while the size check of the bleed line and the text editing check refuse without
// using it.
constexpr char kUsed[] = "本次铺底请求已处理，请检查画布后重新生成";
// The refusal when nothing is left to outline, whether the ink filter dropped all the paint or a
// negative offset shrank it away.
constexpr char kNoCoverage[] = "没有可生成的覆盖轮廓，请检查筛选条件或减小内缩量";

// The plain underbase of the panel, with `more` members added or replacing (later keys win).
std::string Underbase(const std::string& more = "") {
  // WithMembers overwrites the first character of `more` with an opening brace, so an addition
  // must begin with its comma, as in ,"offset":0. Without the comma the first quote of the key
  // would be lost and the text would not parse.
  return pexa_test::WithMembers(
      R"({"name":"白墨","spot":"White","offset":-0.2,"join":0,"miter":4,"overprint":true,"dpi":600,)"
      R"("whiteVector":false,"whiteImage":false,"tone":false,"filter":"none","tolerance":2,"ink":[0,0,0,100]})",
      more);
}
// Offset and width are millimetres: 2 mm is 5.669 pt outward and 0.25 mm is a stroke of 0.709 pt.
// `more` follows the same comma rule as in Underbase.
std::string Bleed(const std::string& more = "") {
  return pexa_test::WithMembers(
      R"({"name":"出血线","spot":"Bleed","offset":2,"width":0.25,"join":0,"miter":4,"overprint":false})", more);
}

// Compared as exact text with the reply, its keys in alphabetical order, so a member added to the
// reply or a changed default in Underbase has to be matched here.
constexpr char kPlainData[] =
    R"({"count":1,"images":0,"layerName":"白墨","mode":"underbase","offset":-0.2,"overprint":true,"rendered":0,)"
    R"("revision":1,"selected":1,"skipped":0,"spot":"White","tone":false})";

// The usual source: a square of 100 pt from (100, 100) to (200, 200). It is selected because the
// runs work on the selection, and named so that tests and DisposeMovingTheSource can find it
// again.
const std::string kSquare = Rectangle(100, 100, 100, 100, R"("name":"Square","selected":true,"style":{"fill":{"cmyk":[0,0.5,1,0]}})");

// Adds to the workflow fixture the two things these tests ask for most: the single art a run put
// on its layer, and the error text of a refused run.
class OutlineWorkflowTest : public pexa_test::WorkflowHostTest {
 protected:
  // The one art of the layer `name` made by the run.
  ArtId Output(const std::string& name) {
    const simhost::Layer* layer = LayerNamed(name);
    // ASSERT_NE cannot be used in a function that returns a value, so a missing layer is recorded
    // as a failure and None is returned instead of following the null pointer.
    EXPECT_NE(layer, nullptr) << name;
    if (layer == nullptr) return ArtId::None;
    std::vector<ArtId> art = LayerArt(*layer);
    EXPECT_EQ(art.size(), 1u);
    return art.empty() ? ArtId::None : art.front();
  }
  // Serves Bleed Outline as well, since Generate sends protocol 1 for both workflows and 2 just
  // for UV Workflow.
  std::string UnderbaseError(const std::string& msg) { return CraftError(msg, "1"); }
};

TEST_F(OutlineWorkflowTest, APlainUnderbaseIsOneOverprintingCompoundPathInANewSpotOnANewTopLayer) {
  Open(OneLayerDocument(kSquare));
  // Taken after Open and before the run, so that the text can be compared with the document after
  // the undo.
  const std::string before = Written();
  const simhost::LayerId current = doc().currentLayer();
  EXPECT_EQ(Generate("Underbase Workflow", "s1", Underbase()), Success(kPlainData, "s1"));

  ASSERT_EQ(TopLayers().size(), 2u);
  // TopLayers lists the frontmost layer first, so front() also proves that the new layer lies
  // above "Art".
  const simhost::Layer& made = *doc().layer(TopLayers().front());
  EXPECT_EQ(made.name, "白墨");
  EXPECT_TRUE(made.printable);
  const ArtId outline = Output("白墨");
  ASSERT_EQ(doc().art(outline)->kind(), ArtKind::CompoundPath);
  ASSERT_EQ(doc().art(outline)->children().size(), 1u);
  const simhost::PathStyle& style = doc().art(doc().art(outline)->children().front())->style();
  const simhost::CustomColor* white = Custom("White");
  ASSERT_NE(white, nullptr);
  EXPECT_TRUE(white->spot);
  // The spot is new to this document, so it gets the screen colour of a plain underbase, full
  // cyan.
  EXPECT_EQ(white->values, (std::array<double, 4>{1, 0, 0, 0}));
  EXPECT_TRUE(style.Fills());
  EXPECT_FALSE(style.Strokes());
  EXPECT_EQ(style.fill.custom, doc().FindCustomColor("White"));
  EXPECT_TRUE(style.fillOverprint);
  // The offset of -0.2 mm moves each edge in by 0.567 pt, so the side is 100 - 1.134 = 98.866 pt.
  // An inward offset keeps the corners of a square sharp, so the area is simply the side squared.
  const double side = 100 - 2 * 0.2 * kMm;
  EXPECT_NEAR(AbsArea(outline), side * side, side * side * 0.001);
  // Checks the expected value itself against a number worked out by hand, so a wrong kMm cannot
  // make both sides of the check above agree.
  EXPECT_NEAR(side * side, 9774.5, 0.1);

  // The source, its selection and the current layer as they were; one undo takes it all back.
  EXPECT_TRUE(doc().art(Named("Square"))->selected);
  EXPECT_EQ(doc().currentLayer(), current);
  // Repeated before the undo on purpose: the refused request must not add an undo step of its own,
  // or the text and the single Undo below would no longer belong to the first run.
  EXPECT_EQ(Generate("Underbase Workflow", "s1", Underbase()), UnderbaseError(kUsed));
  ASSERT_NE(doc().history().UndoText(), nullptr);
  EXPECT_EQ(*doc().history().UndoText(), "生成铺底");
  ASSERT_TRUE(host().Undo());
  // The whole document is compared as text, so a layer, spot or path left behind by the undo would
  // show here.
  EXPECT_EQ(Written(), before);
}

// An upper object whose ink is filtered out still clears the paint beneath it, ungrouped or in
// a group, whichever way the children are listed.
TEST_F(OutlineWorkflowTest, AnUpperFilteredObjectCutsTheLowerOneAndNeverTheOtherWay) {
  // The upper square runs from 150 to 250 both ways and is pure black, the ink that "exclude"
  // drops. It is listed first and so lies in front of the cyan square, which runs from 100 to 200.
  const std::string upper = Rectangle(150, 150, 100, 100, R"("name":"Upper","selected":true,"style":{"fill":{"cmyk":[0,0,0,1]}})");
  const std::string lower = Rectangle(100, 100, 100, 100, R"("name":"Lower","selected":true,"style":{"fill":{"cmyk":[1,0,0,0]}})");
  for (bool grouped : {false, true}) {
    SCOPED_TRACE(grouped ? "grouped" : "ungrouped");
    const std::string art = grouped ? R"({"kind":"group","selected":true,"children":[)" + upper + "," + lower + "]}"
                                    : upper + "," + lower;
    // Open starts the plug-in again on a fresh document, which is why each pass ends with Stop.
    Open(OneLayerDocument(art));
    const std::string reply = Generate("Underbase Workflow", "s1", Underbase(R"(,"filter":"exclude","offset":0)"));
    EXPECT_NE(reply.find(R"("type":"success")"), std::string::npos) << reply;
    // The squares share 50 x 50 pt, so the lower one keeps 10000 - 2500 = 7500. A result of 10000
    // would mean that the filtered square had been ignored instead of cutting.
    EXPECT_NEAR(AbsArea(Output("白墨")), 7500, 0.5);
    Stop();
    // Forgets the used ids, so that the next pass can send "s1" again.
    pexa::ClearPrepressSessions();
  }
}

// Which fills the ink filter paints: each case a square alone, painted or refused for nothing.
TEST_F(OutlineWorkflowTest, TheInkFilterReadsEachColourModelAsInkAmounts) {
  // Fills are fractions and the options' ink is in percent, so K 1 is compared as 100. The
  // tolerance is 2: K 97 differs by 3 and counts as another ink. A tint scales the spot's own
  // amounts, so black at 0.5 matches an ink of 50 and not 100. The Lab spot matches no ink
  // amounts, so "only" drops it and "exclude" keeps it. White paint counts unless whiteVector is
  // on, even with the filter off.
  struct Case {
    const char* name;
    std::string fill;
    std::string options;
    bool painted;
  } cases[] = {
      {"CMYK black excluded", R"({"cmyk":[0,0,0,1]})", R"(,"filter":"exclude")", false},
      {"97 % black is another ink", R"({"cmyk":[0,0,0,0.97]})", R"(,"filter":"exclude")", true},
      {"only black", R"({"cmyk":[0,0,0,1]})", R"(,"filter":"only")", true},
      {"only black, 97 %", R"({"cmyk":[0,0,0,0.97]})", R"(,"filter":"only")", false},
      {"RGB black is 0/0/0/100", R"({"rgb":[0,0,0]})", R"(,"filter":"exclude")", false},
      {"RGB white is no ink at all", R"({"rgb":[1,1,1]})", R"(,"filter":"only","ink":[0,0,0,0])", true},
      {"white under whiteVector", R"({"rgb":[1,1,1]})", R"(,"whiteVector":true)", false},
      {"gray 100 % is black", R"({"gray":1})", R"(,"filter":"only")", true},
      {"a spot black at 50 % tint", R"({"custom":"Black Spot","tint":0.5})", R"(,"filter":"only","ink":[0,0,0,50])", true},
      {"a spot black at 50 % is not full black", R"({"custom":"Black Spot","tint":0.5})", R"(,"filter":"only")", false},
      {"a Lab spot under only", R"({"custom":"Lab Spot"})", R"(,"filter":"only")", false},
      {"a Lab spot under exclude", R"({"custom":"Lab Spot"})", R"(,"filter":"exclude")", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both swatches are put into each document, so a case needs only to name the one its fill
    // uses.
    Open(OneLayerDocument(Rectangle(100, 100, 100, 100, R"("selected":true,"style":{"fill":)" + c.fill + "}"),
                          R"({"name":"Black Spot","cmyk":[0,0,0,1]},{"name":"Lab Spot","lab":[50,20,20]})"));
    const std::string reply = Generate("Underbase Workflow", "s1", Underbase(c.options));
    if (c.painted)
      EXPECT_NE(reply.find(R"("type":"success")"), std::string::npos) << reply;
    else
      EXPECT_EQ(reply, UnderbaseError(kNoCoverage));
    Stop();
    pexa::ClearPrepressSessions();
  }
}

TEST(IsBlankColor, EachModelHasItsOwnPaperWhite) {
  // Builds a colour with its components in the units of its kind. The tint and the spot model
  // matter for kind 5, the spots, and keep their defaults for the others.
  auto color = [](int32_t kind, std::array<double, 4> comps, double tint = 100, int32_t model = 0) {
    pexa::PaintColor c;
    c.kind = kind;
    for (size_t i = 0; i < 4; ++i) c.comps[i] = comps[i];
    c.tintPercent = tint;
    c.spotModel = model;
    return c;
  };
  // The cases lie close on both sides of each limit: a CMYK sum of 0.09 is blank and 0.1 is not,
  // RGB 254.9 is blank and 254.8 in a single channel is not, gray stops at 0.01. For a Lab spot
  // the step of b from -0.05 to -0.07 alone decides. A pattern and a gradient are not blank even
  // with all their components at zero, as those do not describe what they paint.
  struct Case {
    const char* name;
    pexa::PaintColor color;
    bool blank;
  } cases[] = {
      {"CMYK summing 0.09", color(1, {0.03, 0.03, 0.03, 0}), true},
      {"CMYK summing 0.1", color(1, {0.1, 0, 0, 0}), false},
      {"RGB 254.9 everywhere", color(2, {254.9, 254.9, 254.9, 0}), true},
      {"RGB one channel at 254.8", color(2, {255, 254.8, 255, 0}), false},
      {"gray 0.009", color(3, {0.009, 0, 0, 0}), true},
      {"gray 0.01", color(3, {0.01, 0, 0, 0}), false},
      {"a full spot at tint 0.009 %", color(5, {100, 0, 0, 0}, 0.009, 1), true},
      {"a white CMYK spot", color(5, {0, 0, 0, 0}, 100, 1), true},
      {"a Lab spot at paper white", color(5, {99.95, 0.04, -0.05, 0}, 100, 4), true},
      {"a Lab spot a little blue", color(5, {99.95, 0.04, -0.07, 0}, 100, 4), false},
      {"a pattern", color(6, {0, 0, 0, 0}), false},
      {"a gradient", color(7, {0, 0, 0, 0}), false},
  };
  for (const Case& c : cases) EXPECT_EQ(pexa::IsBlankColor(c.color), c.blank) << c.name;
}

TEST_F(OutlineWorkflowTest, EachCraftCreatesItsMissingSpotWithItsOwnScreenColour) {
  // The document has no custom colours, so each run must create its spot. Four crafts share the
  // name "P" and get different colours, which shows that the colour comes from the craft and not
  // from the name; likewise a bleed line in a spot called "UV" is magenta because it is a bleed
  // line.
  struct Case {
    const char* name;
    const char* selector;
    std::string input;
    const char* spot;
    std::array<double, 4> values;
  } cases[] = {
      {"Bleed Outline", "Bleed Outline", Bleed(R"(,"spot":"UV")"), "UV", {0, 1, 0, 0}},
      {"uv", "Underbase Workflow", Underbase(R"(,"craft":"uv","uvEffects":"ignore-shadow-glow","spot":"P")"), "P", {0, 1, 0, 0}},
      {"foil", "Underbase Workflow", Underbase(R"(,"craft":"foil","spot":"P")"), "P", {0, 0.25, 1, 0}},
      {"emboss", "Underbase Workflow", Underbase(R"(,"craft":"emboss","spot":"P")"), "P", {0.75, 0, 1, 0}},
      {"white", "Underbase Workflow", Underbase(R"(,"craft":"white","spot":"P")"), "P", {1, 0, 0, 0}},
      {"plain", "Underbase Workflow", Underbase(R"(,"spot":"P")"), "P", {1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(OneLayerDocument(kSquare));
    const std::string reply = Generate(c.selector, "s1", c.input);
    EXPECT_NE(reply.find(R"("type":"success")"), std::string::npos) << reply;
    const simhost::CustomColor* made = Custom(c.spot);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->model, simhost::CustomColor::Model::Cmyk);
    EXPECT_TRUE(made->spot);
    EXPECT_EQ(made->values, c.values);
    Stop();
    pexa::ClearPrepressSessions();
  }
}

TEST_F(OutlineWorkflowTest, ProcessInksLookNothingUpAndAnExistingSpotIsTakenAsItIs) {
  // White is defined here as magenta and yellow, unlike the cyan a run would give a new spot, so a
  // redefinition could not go unnoticed.
  Open(OneLayerDocument(kSquare, R"({"name":"White","cmyk":[0,1,1,0]})"));
  // With "color" naming a process ink the "spot" member is not used: "Nowhere" does not exist and
  // must neither be created nor cause a refusal.
  EXPECT_NE(Generate("Underbase Workflow", "s1", Underbase(R"(,"position":"top","color":"cyan","spot":"Nowhere")"))
                .find("success"),
            std::string::npos);
  const simhost::PathStyle& cyan = doc().art(doc().art(Output("白墨"))->children().front())->style();
  EXPECT_EQ(cyan.fill.kind, simhost::Color::Kind::Cmyk);
  EXPECT_EQ(cyan.fill.values, (std::array<double, 4>{1, 0, 0, 0}));
  // Still just the White the document came with.
  EXPECT_EQ(doc().customColors().size(), 1u);
  EXPECT_NE(Generate("Underbase Workflow", "s2", Underbase(R"(,"position":"top","color":"black")")).find("success"),
            std::string::npos);
  // Each run makes its own layer, so the second and third outputs are found under the counted
  // names "(2)" and "(3)".
  const simhost::PathStyle& black = doc().art(doc().art(Output("白墨 (2)"))->children().front())->style();
  EXPECT_EQ(black.fill.values, (std::array<double, 4>{0, 0, 0, 1}));

  // The existing spot White, magenta and yellow, is used unchanged.
  EXPECT_NE(Generate("Underbase Workflow", "s3", Underbase()).find("success"), std::string::npos);
  EXPECT_EQ(doc().customColors().size(), 1u);
  EXPECT_EQ(Custom("White")->values, (std::array<double, 4>{0, 1, 1, 0}));
  EXPECT_EQ(doc().art(doc().art(Output("白墨 (3)"))->children().front())->style().fill.custom,
            doc().FindCustomColor("White"));
}

TEST_F(OutlineWorkflowTest, AProcessSwatchOfTheSpotsNameIsRefusedAndLeavesNothing) {
  // "spot":false makes White a process swatch. The name is taken, so the run can neither use the
  // swatch nor create a spot of that name.
  Open(OneLayerDocument(kSquare, R"({"name":"White","cmyk":[1,0,0,0],"spot":false})"));
  const std::string before = Written();
  EXPECT_EQ(Generate("Underbase Workflow", "s1", Underbase()), UnderbaseError("同名颜色不是专色，请使用其它专色名称"));
  EXPECT_EQ(Written(), before);
  // The refusal comes after the id has been claimed, so a new attempt needs a new session.
  EXPECT_EQ(Generate("Underbase Workflow", "s1", Underbase()), UnderbaseError(kUsed));
}

// Stands in the Custom Color suite's definition reader: a new colour reads back as magenta.
ASErr MagentaDefinition(AICustomColorHandle, AICustomColor* color) {
  *color = AICustomColor{kCustomFourColor, {0, 1, 0, 0}, kCustomSpotColor};
  // Reports success, so the run can notice the wrong colour only by comparing the definition with
  // the one it asked for.
  return kNoErr;
}

TEST_F(OutlineWorkflowTest, ACraftSpotThatReadsBackWrongIsDeletedWithTheLayer) {
  Open(OneLayerDocument(kSquare));
  const std::string before = Written();
  host().Suites().SetSlot(kAICustomColorSuite, kAICustomColorSuiteVersion, 2,
                          reinterpret_cast<SPSuiteFn>(&MagentaDefinition));
  EXPECT_EQ(Generate("Underbase Workflow", "s1", Underbase(R"(,"craft":"white")")),
            UnderbaseError("工艺专色定义未正确写入，已取消生成"));
  EXPECT_EQ(Written(), before);
  // A plain underbase's colour is not read back.
  EXPECT_NE(Generate("Underbase Workflow", "s2", Underbase()).find("success"), std::string::npos);
}

// Stands in the Custom Color suite's look-up by name: success, and no colour.
ASErr FoundNothing(AIUnicodeStringHandle, AICustomColorHandle* custom) {
  *custom = nullptr;
  // The code says success while the handle is null, so a caller that checks only the code would go
  // on with no colour.
  return kNoErr;
}

TEST_F(OutlineWorkflowTest, ALookUpThatSucceedsWithoutAColourFindsNone) {
  Open(OneLayerDocument(kSquare));
  host().Suites().SetSlot(kAICustomColorSuite, kAICustomColorSuiteVersion, 8, reinterpret_cast<SPSuiteFn>(&FoundNothing));
  EXPECT_NE(Generate("Underbase Workflow", "s1", Underbase(R"(,"craft":"white")")).find("success"), std::string::npos);
  // Custom asks the simulated document directly and not the suite, so the replaced look-up does
  // not affect this check.
  ASSERT_NE(Custom("White"), nullptr);
  EXPECT_EQ(Custom("White")->values, (std::array<double, 4>{1, 0, 0, 0}));
}

TEST_F(OutlineWorkflowTest, HiddenGuideAndUnpaintedObjectsAreSkippedAndCounted) {
  // Four selected objects, of which just kSquare can be outlined. The hidden one and the guide do
  // have a fill, so it is their state that excludes them, while the last is visible but has
  // neither fill nor stroke.
  Open(OneLayerDocument(
      kSquare + "," + Rectangle(300, 100, 50, 50, R"("selected":true,"hidden":true,"style":{"fill":{"gray":1}})") + "," +
      Rectangle(300, 200, 50, 50, R"("selected":true,"guide":true,"style":{"fill":{"gray":1}})") + "," +
      Rectangle(300, 300, 50, 50, R"("selected":true,"style":{"fill":"none","stroke":"none"})")));
  const std::string reply = Generate("Underbase Workflow", "s1", Underbase());
  EXPECT_NE(reply.find(R"("selected":4,"skipped":3)"), std::string::npos) << reply;
  const double side = 100 - 2 * 0.2 * kMm;
  // The area of the one inset square. A skipped 50 x 50 pt object that slipped in would add more
  // than 2000, and Output would still find a single compound path.
  EXPECT_NEAR(AbsArea(Output("白墨")), side * side, 1);
}

TEST_F(OutlineWorkflowTest, ComplexAppearancesAreRefusedUnderAFilterAndImagesAreSampled) {
  Open(OneLayerDocument(Rectangle(100, 100, 100, 100, R"("selected":true,"opacity":0.5,"style":{"fill":{"gray":1}})")));
  EXPECT_EQ(Generate("Underbase Workflow", "s1", Underbase(R"(,"filter":"exclude")")),
            UnderbaseError("复杂外观暂不支持油墨筛选，请先扩展外观或关闭筛选"));
  // Without the filter the half-transparent square is rendered and traced.
  const std::string reply = Generate("Underbase Workflow", "s2", Underbase(R"(,"offset":0)"));
  EXPECT_NE(reply.find(R"("rendered":1)"), std::string::npos) << reply;
  // The outline is traced from pixels here, so the tolerance is 1 % where a vector outline is held
  // to a much closer one.
  EXPECT_NEAR(AbsArea(Output("白墨")), 10000, 10000 * 0.01);
}

TEST_F(OutlineWorkflowTest, AClipGroupCutsItsContentsToItsClippingPath) {
  // The clipping path is half as wide as the square it clips, so 50 x 100 = 5000 remains. It has
  // no paint of its own, so the area comes from the clipped square.
  const std::string clipPath = Rectangle(100, 100, 50, 100, R"("clip":true)");
  const std::string inside = Rectangle(100, 100, 100, 100, R"("style":{"fill":{"gray":1}})");
  Open(OneLayerDocument(R"({"kind":"group","clipped":true,"selected":true,"children":[)" + clipPath + "," + inside + "]}"));
  EXPECT_NE(Generate("Underbase Workflow", "s1", Underbase(R"(,"offset":0)")).find("success"), std::string::npos);
  EXPECT_NEAR(AbsArea(Output("白墨")), 5000, 1);
}

TEST_F(OutlineWorkflowTest, SixtyLevelsOfGroupsAreTooDeepForTheWalk) {
  std::string art = Rectangle(100, 100, 10, 10, R"("style":{"fill":{"gray":1}})");
  // Wraps the path from the inside out. Only the last and outermost group is selected, so the walk
  // has to go down through all 60 levels to reach the path.
  for (int i = 0; i < 60; ++i) art = R"({"kind":"group")" + std::string(i == 59 ? R"(,"selected":true)" : "") +
                                     R"(,"children":[)" + art + "]}";
  Open(OneLayerDocument(art));
  EXPECT_EQ(Generate("Underbase Workflow", "s1", Underbase()), UnderbaseError("铺底选区层级过深"));
}

TEST_F(OutlineWorkflowTest, TheWriterRefusesWhatItCannotWriteFaithfully) {
  // A ring: the underbase keeps both contours, the bleed line only the outside.
  const std::string ring =
      R"({"kind":"compoundPath","name":"Ring","selected":true,"children":[)" +
      Rectangle(100, 100, 100, 100, R"("style":{"fill":{"gray":1}})") + "," +
      Polygon({{125, 125}, {125, 175}, {175, 175}, {175, 125}}, R"("style":{"fill":{"gray":1}})") + "]}";
  // The inner square is wound against the outer one, which makes it a hole and lets Area subtract
  // it.
  Open(OneLayerDocument(ring));
  EXPECT_NE(Generate("Underbase Workflow", "s1", Underbase()).find("success"), std::string::npos);
  EXPECT_EQ(doc().art(Output("白墨"))->children().size(), 2u);
  // The selection survived the first run, so the same ring is outlined again without selecting it
  // anew.
  EXPECT_NE(Generate("Bleed Outline", "s2", Bleed()).find(R"("count":1)"), std::string::npos);
  const ArtId bleed = Output("出血线");
  // A bleed result is a group with one line for each outside contour, unlike the compound path of
  // an underbase, so the tests read its first child.
  ASSERT_EQ(doc().art(bleed)->kind(), ArtKind::Group);
  ASSERT_EQ(doc().art(bleed)->children().size(), 1u);
  const ArtId line = doc().art(bleed)->children().front();
  // Two millimetres on both sides give 100 + 11.339 = 111.339 pt.
  const double out = 100 + 2 * 2 * kMm;
  const double r = 2 * kMm;
  // Round joins turn each corner into a quarter circle of radius 5.669 pt. The four corners
  // together lose (4 - pi) r² = 27.6, which takes 12396.3 down to 12368.7.
  EXPECT_NEAR(AbsArea(line), out * out - (4 - std::numbers::pi) * r * r, 12368.7 * 0.003);
  const simhost::PathStyle& style = doc().art(line)->style();
  EXPECT_FALSE(style.Fills());
  EXPECT_TRUE(style.Strokes());
  // 0.25 mm x 2.834646 = 0.708661 pt.
  EXPECT_NEAR(style.strokeWidth, 0.708661, 1e-5);
  // Join 0 in the options is the round join.
  EXPECT_EQ(style.join, simhost::LineJoin::Round);
  EXPECT_FALSE(style.strokeOverprint);
  ASSERT_NE(Custom("Bleed"), nullptr);
  EXPECT_EQ(Custom("Bleed")->values, (std::array<double, 4>{0, 1, 0, 0}));
  EXPECT_EQ(doc().layer(TopLayers().front())->name, "出血线");

  // An offset that shrinks everything away.
  EXPECT_EQ(Generate("Underbase Workflow", "s3", Underbase(R"(,"offset":-10)")), UnderbaseError(kNoCoverage));
}

TEST_F(OutlineWorkflowTest, ContoursOfMoreThan32767PointsFailTheUnderbaseAndPassTheBleedLine) {
  // A circle of 33,000 points: each survives the union, and the bleed line's curve fit makes a
  // few curves of them.
  std::vector<std::pair<double, double>> points;
  // Just over 32767, the largest count a signed 16-bit number can hold.
  const int count = 33000;
  for (int i = 0; i < count; ++i) {
    const double angle = 2 * std::numbers::pi * i / count;
    // Neighbouring points lie about 0.19 pt apart (2 pi x 1000 / 33000), far more than the six
    // decimals Polygon writes, so no two of them fall together.
    points.push_back({1200 + 1000 * std::cos(angle), 1200 + 1000 * std::sin(angle)});
  }
  Open(OneLayerDocument(Polygon(points, R"("selected":true,"style":{"fill":{"gray":1}})")));
  // With an offset of 0 no offsetting can change the number of points before they are counted.
  EXPECT_EQ(Generate("Underbase Workflow", "s1", Underbase(R"(,"offset":0)")),
            UnderbaseError("铺底锚点过多，请降低精度或分批生成"));
  const std::string reply = Generate("Bleed Outline", "s2", Bleed(R"(,"offset":0)"));
  EXPECT_NE(reply.find("success"), std::string::npos) << reply;
}

TEST_F(OutlineWorkflowTest, AnOverprintTheHostDropsFailsTheUnderbase) {
  Open(OneLayerDocument(kSquare));
  const std::string before = Written();
  // The host accepts the style and loses its overprint, so the run must read the style back to see
  // it. Underbase asks for overprint by default, which makes the loss a failure.
  host().Service<simhost::PathWriteFaults>().dropOverprint = true;
  EXPECT_EQ(Generate("Underbase Workflow", "s1", Underbase()), UnderbaseError("铺底专色或叠印未生效"));
  // The layer and the new spot are both gone after the failure.
  EXPECT_EQ(Written(), before);
}

TEST_F(OutlineWorkflowTest, BleedOutlineChecksTheSizeAndTheContainersOfItsSelection) {
  Open(OneLayerDocument(kSquare));
  const std::string before = Written();
  // The square is 100 / 2.834646 = 35.28 mm wide, over the limit of 30 and just under the 35.3 of
  // the next request. That request sends "b1" again and succeeds, so a refusal for size does not
  // use up the id.
  EXPECT_EQ(Generate("Bleed Outline", "b1", Bleed(R"(,"maxSizeMm":30)")),
            UnderbaseError("所选图稿超过当前方案的出血尺寸限制"));
  EXPECT_EQ(Written(), before);
  // 100 pt is 35.28 mm.
  EXPECT_NE(Generate("Bleed Outline", "b1", Bleed(R"(,"maxSizeMm":35.3)")).find("success"), std::string::npos);
  Stop();

  // The group is not selected itself; only the square inside it is. The checks must therefore look
  // at the containers around a selected object as well as at the object.
  struct Case {
    const char* name;
    std::string group;  // members of the group around the selected square
    const char* msg;
  } cases[] = {
      {"a transparent group", R"("opacity":0.5)", "请选中带透明外观的完整编组，再生成出血线"},
      {"a locked group", R"("locked":true)", "请显示并解锁选区所在编组"},
      {"a hidden group", R"("hidden":true)", "请显示并解锁选区所在编组"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pexa::ClearPrepressSessions();
    // The second, unselected rectangle keeps the selection from covering the whole content of the
    // group.
    Open(OneLayerDocument(R"({"kind":"group",)" + c.group + R"(,"children":[)" + kSquare + "," +
                          Rectangle(300, 300, 10, 10, R"("style":{"fill":{"gray":1}})") + "]}"));
    EXPECT_EQ(Generate("Bleed Outline", "b1", Bleed()), UnderbaseError(c.msg));
    Stop();
  }

  // Inside a clip group the line follows what shows.
  pexa::ClearPrepressSessions();
  // Neither the group nor its clipping path is selected, yet the selected square is cut to the 50
  // pt strip that shows.
  Open(OneLayerDocument(R"({"kind":"group","clipped":true,"children":[)" + Rectangle(100, 100, 50, 100, R"("clip":true)") +
                        "," + kSquare + "]}"));
  EXPECT_NE(Generate("Bleed Outline", "b1", Bleed(R"(,"offset":0)")).find("success"), std::string::npos);
  EXPECT_NEAR(AbsArea(doc().art(Output("出血线"))->children().front()), 5000, 5);
}

TEST_F(OutlineWorkflowTest, AnOpenDieCutLineMustBeClosedFirst) {
  const std::string colors = R"({"name":"pexa_cut","cmyk":[0,1,0,0]})";
  // Three points and no "closed" member: two sides of a corner, which enclose no definite area to
  // put a bleed line around.
  const std::string open = R"({"kind":"path","selected":true,"segments":[{"p":[100,100]},{"p":[200,100]},{"p":[200,200]}],)"
                           R"("style":{"fill":"none","stroke":{"custom":"pexa_cut"}}})";
  Open(OneLayerDocument(open, colors));
  EXPECT_EQ(Generate("Bleed Outline", "b1", Bleed()), UnderbaseError("请先闭合所选刀线，再生成出血线"));
  Stop();
  // Closed, its whole area is taken, as if it were filled.
  pexa::ClearPrepressSessions();
  // The path has no fill and a stroke 4 pt wide. Its stroke alone would cover about 104² - 96² =
  // 1600, and the outside of the stroke 10816; the expected 10000 is the area within the path
  // itself.
  Open(OneLayerDocument(Rectangle(100, 100, 100, 100, R"("selected":true,"style":{"fill":"none","stroke":{"custom":"pexa_cut"},"strokeWidth":4})"),
                        colors));
  EXPECT_NE(Generate("Bleed Outline", "b1", Bleed(R"(,"offset":0)")).find("success"), std::string::npos);
  EXPECT_NEAR(AbsArea(doc().art(Output("出血线"))->children().front()), 10000, 10);
}

TEST_F(OutlineWorkflowTest, ADropShadowDoesNotWidenTheBleedLine) {
  // The shadow falls 20 pt to the right and 20 pt down. Taken into the outline it would enlarge
  // the square to about 13600 even before the blur.
  Open(OneLayerDocument(Rectangle(100, 100, 100, 100, R"("selected":true,"style":{"fill":{"gray":1}},)"
                                                      R"("effects":{"first":[{"name":"Adobe Drop Shadow","dx":20,"dy":-20,"radius":5}]})")));
  EXPECT_NE(Generate("Bleed Outline", "b1", Bleed(R"(,"offset":0)")).find("success"), std::string::npos);
  EXPECT_NEAR(AbsArea(doc().art(Output("出血线"))->children().front()), 10000, 10);
}

TEST_F(OutlineWorkflowTest, LayerNamesCountUpPositionsAndRevisionsFollowTheOptions) {
  // "白墨" is taken by a top layer and "白墨 (2)" by a sublayer of "Art", so the search for a free
  // name must look into nested layers to arrive at (3). The j in the raw string delimiter is
  // needed because the text contains a closing bracket followed by a quote.
  Open(R"({"format":"pexa-document","version":1,"artboards":[{"name":"A","bounds":[0,600,600,0]}],)"
       R"("layers":[{"name":"白墨","art":[]},{"name":"Art","art":[)" + kSquare +
       R"j(,{"kind":"layer","name":"白墨 (2)","art":[]}]}]})j");
  std::string reply = Generate("Underbase Workflow", "s1", Underbase(R"(,"position":"bottom","color":"spot")"));
  EXPECT_NE(reply.find(R"j("layerName":"白墨 (3)")j"), std::string::npos) << reply;
  // The three members are searched for as one piece, which relies on the alphabetical order of the
  // reply's keys. Naming a position or an ink colour raises the revision from 1 to 2.
  EXPECT_NE(reply.find(R"("position":"bottom","rendered":0,"revision":2)"), std::string::npos) << reply;
  EXPECT_EQ(doc().layer(TopLayers().back())->name, "白墨 (3)");

  // The revision follows from the options given: 3 for a tone source, 6 for uv with its effects, 7
  // with uvQuality, 8 with an image background and 9 with whiteQuality. The effects member
  // likewise depends on the craft: "preserve" for white and "ignore-all" for foil.
  struct Case {
    std::string options;
    const char* expected;
  } cases[] = {
      {R"(,"toneSource":"alpha")", R"("revision":3)"},
      {R"(,"craft":"uv","uvEffects":"ignore-shadow-glow")", R"("effects":"ignore-shadow-glow","excludedEffects":0)"},
      {R"(,"craft":"uv","uvEffects":"ignore-shadow-glow")", R"("revision":6)"},
      {R"(,"craft":"white")", R"("effects":"preserve","excludedEffects":0)"},
      {R"(,"craft":"foil")", R"("effects":"ignore-all")"},
      {R"(,"craft":"uv","uvEffects":"ignore-shadow-glow","uvQuality":{"opacityThreshold":50,"smoothing":0.05,"minArea":0.01})",
       R"("revision":7)"},
      {R"(,"imageBackground":{"tolerance":2,"mode":"all"})", R"("revision":8)"},
      {R"(,"craft":"white","whiteQuality":{"smoothing":0.32,"minArea":0.09})", R"("revision":9)"},
  };
  int n = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    // All the cases run in one open document without a restart, so each needs an id of its own,
    // "r2" onwards. The layers made before are not selected and so do not become part of the next
    // source.
    std::string session = "r";
    session += std::to_string(n++);
    reply = Generate("Underbase Workflow", session, Underbase(c.options));
    EXPECT_NE(reply.find(c.expected), std::string::npos) << reply;
  }
}

TEST_F(OutlineWorkflowTest, TextEditingIsRefusedBeforeTheIdIsUsed) {
  Open(R"({"format":"pexa-document","version":1,"artboards":[{"name":"A","bounds":[0,600,600,0]}],)"
       R"("stories":[{"text":"Hi"}],"layers":[{"name":"Art","art":[)" + kSquare +
       R"(,{"kind":"text","name":"T","story":0}]}]})");
  const simhost::StoryId story = doc().art(Named("T"))->text().story;
  // Selecting the first character of the story puts the host into text editing, although the
  // square is still the selected art.
  simhost::CurrentTextSelection().Select({{story, 0, 1}}, false);
  EXPECT_EQ(Generate("Underbase Workflow", "s1", Underbase()), UnderbaseError("请退出文字编辑后生成工艺"));
  simhost::CurrentTextSelection().Deselect({{story, 0, 1}});
  // The same id now succeeds, so the refusal above came before it was claimed.
  EXPECT_NE(Generate("Underbase Workflow", "s1", Underbase()).find("success"), std::string::npos);
}

// Stands in the Art suite's disposal: after the run deletes its working copies, the source
// square moves by one point, before the run proves the source unchanged.
SPSuiteFn g_keptDispose = nullptr;
// A suite slot holds a plain function pointer and can carry no state, so the real function is kept
// in a global and the document is reached through the current host.
ASErr DisposeMovingTheSource(AIArtHandle art) {
  // The real disposal comes first and its code is returned, so to the run the deletion looks
  // successful and only its own check of the source can find the change.
  const ASErr code = reinterpret_cast<ASErr (*)(AIArtHandle)>(g_keptDispose)(art);
  simhost::Document& doc = simhost::Host::Current().CurrentDocument();
  for (ArtId id : doc.FindByName("Square")) doc.art(id)->segments.front().p.x += 1;
  return code;
}

TEST_F(OutlineWorkflowTest, AChangedSourceRollsEverythingBackAndKeepsTheIdUsed) {
  Open(OneLayerDocument(kSquare));
  simhost::SuiteRegistry& suites = host().Suites();
  g_keptDispose = suites.Slot(kAIArtSuite, kAIArtSuiteVersion, 1);
  suites.SetSlot(kAIArtSuite, kAIArtSuiteVersion, 1, reinterpret_cast<SPSuiteFn>(&DisposeMovingTheSource));
  EXPECT_EQ(Generate("Underbase Workflow", "s1", Underbase()), UnderbaseError("原稿校验失败，已取消本次铺底"));
  // Put back at once, so that the later request and the closing of the test do not move the square
  // again.
  suites.SetSlot(kAIArtSuite, kAIArtSuiteVersion, 1, g_keptDispose);
  EXPECT_EQ(TopLayers().size(), 1u);
  EXPECT_EQ(Custom("White"), nullptr);
  EXPECT_TRUE(doc().art(Named("Square"))->selected);
  EXPECT_EQ(Generate("Underbase Workflow", "s1", Underbase()), UnderbaseError(kUsed));
}

TEST_F(OutlineWorkflowTest, ALayerThatCannotBeDeletedIsNamedAfterTheFailure) {
  Open(OneLayerDocument(kSquare));
  simhost::SuiteRegistry& suites = host().Suites();
  g_keptDispose = suites.Slot(kAIArtSuite, kAIArtSuiteVersion, 1);
  suites.SetSlot(kAIArtSuite, kAIArtSuiteVersion, 1, reinterpret_cast<SPSuiteFn>(&DisposeMovingTheSource));
  // DeleteLayer is position 7 of the Layer suite; the spot stays in use by the layer's outline.
  suites.SetFunctionFailure(kAILayerSuite, kAILayerSuiteVersion, 7, kRefused);
  // The first cause stays in front and each failed clean-up is added after it. The spot cannot be
  // deleted either, because the outline on the remaining layer still uses it.
  EXPECT_EQ(Generate("Underbase Workflow", "s1", Underbase()),
            UnderbaseError("原稿校验失败，已取消本次铺底；输出图层清理失败；新建专色清理失败"));
  suites.ClearFunctionFailures();
  suites.SetSlot(kAIArtSuite, kAIArtSuiteVersion, 1, g_keptDispose);
}

// A 20 x 20 pt RGB photo at (100, 100): dark, with a white border two pixels wide and a white
// patch of 4 x 4 in its middle, one pixel a point.
ArtId AddPhoto(simhost::Document& doc) {
  constexpr int32_t kSide = 20;
  // Placed in the group of the first layer, so the document must already be open and have a layer.
  const ArtId id = doc.NewArt(ArtKind::Raster, simhost::Place::InsideBottom, doc.art(doc.layers().front().group)->id());
  simhost::RasterImage& r = doc.art(id)->raster();
  r.width = r.height = kSide;
  r.colorSpace = 1;
  r.bitsPerPixel = 24;
  // Pixel rows run down while the page's y runs up, hence the -1. Pixel (x, y) lands at (100 + x,
  // 120 - y), so the photo covers 100 to 120 both ways.
  r.matrix = {1, 0, 0, -1, 100, 100 + kSide};
  // Three bytes a pixel, all 40, a dark gray far from white. The loop below then paints only the
  // white parts.
  r.pixels.assign(kSide * kSide * 3, 40);
  for (int32_t y = 0; y < kSide; ++y)
    for (int32_t x = 0; x < kSide; ++x) {
      const bool edge = x < 2 || y < 2 || x >= kSide - 2 || y >= kSide - 2;
      const bool middle = x >= 8 && x < 12 && y >= 8 && y < 12;
      if (edge || middle)
        for (int k = 0; k < 3; ++k) r.pixels[(static_cast<size_t>(y) * kSide + static_cast<size_t>(x)) * 3 + static_cast<size_t>(k)] = 255;
    }
  // The photo is added after the document was opened, so it is selected here and not by a
  // "selected" member.
  doc.SetSelected(id, true);
  return id;
}

TEST_F(OutlineWorkflowTest, ImagesAreSampledAndTheirWhiteBackgroundLeftOutFromTheEdge) {
  // The photo has 20 x 20 = 400 points. Without the border of two, 16 x 16 = 256 remain; "edge"
  // keeps the white patch in the middle because dark pixels separate it from the border. "all"
  // takes out its 4 x 4 as well and leaves 240.
  struct Case {
    const char* name;
    std::string options;
    double area;
  } cases[] = {
      {"the whole photo", R"(,"offset":0)", 400},
      {"its white border left out", R"(,"offset":0,"imageBackground":{"tolerance":2,"mode":"edge"})", 256},
      {"every white pixel left out", R"(,"offset":0,"imageBackground":{"tolerance":2,"mode":"all"})", 240},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!first) {
      Stop();
      pexa::ClearPrepressSessions();
    }
    first = false;
    Open(OneLayerDocument(""));
    AddPhoto(doc());
    const std::string reply = Generate("Underbase Workflow", "s1", Underbase(c.options));
    EXPECT_NE(reply.find(R"("images":1)"), std::string::npos) << reply;
    // The areas come from tracing pixels, so 4 % is allowed. For 256 that is 10.2, less than the
    // 16 of the patch, so the result of "all" would not pass for that of "edge".
    EXPECT_NEAR(AbsArea(Output("白墨")), c.area, c.area * 0.04);
  }
}

TEST_F(OutlineWorkflowTest, UvQualitySamplesThePhotoAsOneCoverage) {
  Open(OneLayerDocument(""));
  AddPhoto(doc());
  const std::string reply = Generate(
      "Underbase Workflow", "s1",
      Underbase(R"(,"offset":0,"craft":"uv","uvEffects":"ignore-shadow-glow","spot":"UV",)"
                R"("uvQuality":{"opacityThreshold":50,"smoothing":0.05,"minArea":0.01})"));
  EXPECT_NE(reply.find(R"("rendered":1)"), std::string::npos) << reply;
  EXPECT_NE(reply.find(R"("revision":7)"), std::string::npos) << reply;
  // The full 400: the white border and patch count as coverage here, since no image background is
  // left out.
  EXPECT_NEAR(AbsArea(Output("白墨")), 400, 400 * 0.04);
}

TEST_F(OutlineWorkflowTest, TheToneMaskIsWidenedByTheOutwardOffset) {
  // The black runs from 100 % at the left edge to 20 % at the right and is nowhere zero, so a zero
  // in the mask can only lie outside the covered area.
  Open(OneLayerDocument(
      Rectangle(100, 100, 100, 100, R"("selected":true,"style":{"fill":{"gradient":"G","origin":[100,150],"length":100}})"), "",
      R"("gradients":[{"name":"G","type":"linear","stops":[{"ramp":0,"color":{"cmyk":[0,0,0,1]}},)"
      R"({"ramp":100,"color":{"cmyk":[0,0,0,0.2]}}]}],)"));
  const std::string reply = Generate("Underbase Workflow", "s1", Underbase(R"(,"tone":true,"offset":0.5)"));
  EXPECT_NE(reply.find(R"("tone":true)"), std::string::npos) << reply;
  const simhost::Art& outline = *doc().art(Output("白墨"));
  // The mask is optional, and the lines below read through it, so the test must stop here if the
  // run made none.
  ASSERT_TRUE(outline.mask.has_value());
  const std::vector<ArtId>& maskArt = doc().art(outline.mask->art)->children();
  ASSERT_EQ(maskArt.size(), 1u);
  const simhost::RasterImage& mask = doc().art(maskArt.front())->raster();
  // The middle row: the square is 833 pixels wide at 600 ppi; ceil(0.5 mm at 600 ppi) + 1 = 13
  // more on each side carry the ink amount of the edge beside them.
  const size_t row = static_cast<size_t>(mask.height / 2) * static_cast<size_t>(mask.RowBytes());
  int covered = 0;
  for (int32_t x = 0; x < mask.width; ++x) covered += mask.pixels[row + static_cast<size_t>(x)] != 0;
  // The square is 100 / 72 x 600 = 833 pixels wide, and 0.5 mm is 11.8 pixels, rounded up to 12
  // and one more. The check asks for 12 of these 13 on each side, which leaves a pixel for
  // rounding at the edges.
  EXPECT_GE(covered, 833 + 2 * 12);
}

}  // namespace
