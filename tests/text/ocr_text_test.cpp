// OCR Text driven as the panel drives it: the probe, the request checks, "prepare" and "measure"
// on the one selected placeholder, and "prepareBatch" over the frames named with the token,
// with exact replies, the document compared serialised and every font found exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_text_frame.h"
#include "sdk/suites/ate_text_range.h"
#include "platform/utf8.h"
#include "simhost/suites/ate_faults.h"
#include "tests/text/ocr_host_test.h"

namespace {

using pexa_test::OcrDocument;
using pexa_test::OcrFailure;
using pexa_test::OcrFrame;
using pexa_test::OcrStyle;
using Call = simhost::TextEngineFaults::Call;

constexpr ASErr kRefused = 0x4E4F5045;  // 'NOPE'
const std::string T = "__pexa_ocr_t1";

class OcrTextTest : public pexa_test::OcrHostTest {
 protected:
  // "prepare" of the selected frame named T in `font`.
  std::string Prepare(const std::string& style) { return Ocr(Request(T, "prepare", style)); }
  std::string Styled(const std::string& token = T) {
    return R"({"type":"success","data":{"protocol":3,"token":")" + token + R"(","styled":true}})";
  }
  // A batch of `items` (their style members), item j with token T_j unless given.
  std::string Batch(const std::vector<std::string>& styles, const std::vector<std::string>& tokens = {}) {
    std::string items;
    for (size_t j = 0; j < styles.size(); ++j)
      items += std::string(j ? "," : "") + R"({"token":")" + (tokens.empty() ? T + "_" + std::to_string(j) : tokens[j]) +
               "\"," + styles[j] + "}";
    return Ocr(Request(T, "prepareBatch", R"("items":[)" + items + "]"));
  }
  std::vector<OcrFrame> BatchFrames(size_t n) {
    std::vector<OcrFrame> frames;
    for (size_t j = 0; j < n; ++j) frames.push_back({T + "_" + std::to_string(j)});
    return frames;
  }
};

TEST_F(OcrTextTest, TheProbeAndTheRequestChecks) {
  Open(OcrDocument({{T, " ", true}}));
  const std::string before = Written();
  EXPECT_EQ(Ocr(R"({"protocol":3,"probe":true})"),
            R"({"type":"success","data":{"protocol":3,"supported":true,"batch":3}})");
  struct Case {
    std::string request;
    std::string reply;
  };
  const Case cases[] = {
      {"", OcrFailure("Missing JSON value")},
      {R"({"protocol":2,"probe":true})", OcrFailure("Unsupported OCR protocol")},
      {R"({"probe":true})", OcrFailure("Unsupported OCR protocol")},
      {R"({"protocol":"3","probe":true})", OcrFailure("Unsupported OCR protocol")},
      {R"({"protocol":3,"probe":1})", OcrFailure("Expected boolean")},
      {R"({"protocol":3,"mode":"prepare"})", OcrFailure("Missing field: token")},
      {R"({"protocol":3,"token":")" + T + R"("})", OcrFailure("Missing field: mode")},
      {R"({"protocol":3,"token":1,"mode":"prepare"})", OcrFailure("Expected string")},
      {Request(T, "Prepare"), OcrFailure("Invalid OCR operation")},
      {Request(T, "prepare"), OcrFailure("Missing field: font")},
  };
  for (const Case& c : cases) EXPECT_EQ(Ocr(c.request), c.reply) << c.request;
  EXPECT_EQ(Written(), before);
  EXPECT_NE(Log().find("OCR Text failed: Unsupported OCR protocol\r\n"), std::string::npos);
}

TEST_F(OcrTextTest, TokensAreTwelveToNinetyNineBytesBeginningWithThePrefix) {
  struct Case {
    std::string token;
    bool accepted;
  };
  const Case cases[] = {
      {"__pexa_ocr_", false},
      {"__pexa_ocr_x", true},
      {"__pexa_ocr_" + std::string(88, 'y'), true},
      {"__pexa_ocr_" + std::string(89, 'y'), false},
      {"x__pexa_ocr_abc", false},
      {"__PEXA_OCR_abc", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token.size());
    Open(OcrDocument({{c.token, " ", true}}));
    EXPECT_EQ(Ocr(Request(c.token, "prepare", OcrStyle("x", "DejaVuSans"))),
              c.accepted ? Styled(c.token) : OcrFailure("Invalid OCR target token"));
  }
}

TEST_F(OcrTextTest, PrepareStylesThePlaceholderInTheExactFont) {
  Open(OcrDocument({{T, " ", true}, {"other", "keep", false}}));
  EXPECT_EQ(Prepare(OcrStyle("Hello", "DejaVuSerif", 30, 150, 12.7)), Styled());
  const simhost::Story& story = StoryOf(T);
  EXPECT_EQ(story.text, u" ") << "prepare writes no text";
  ASSERT_EQ(story.chars.size(), 1u);
  simhost::CharFeatures want;
  want.font = "DejaVuSerif";
  want.fontSize = 30;
  want.horizontalScale = 1.5;
  want.verticalScale = 1;
  want.tracking = 12;
  want.baselineShift = 0;
  want.characterRotation = 0;
  want.capitals = 0;
  want.baselinePosition = 0;
  want.openTypePosition = 0;
  want.strikethrough = false;
  want.underline = false;
  want.fill = true;
  want.stroke = false;
  EXPECT_EQ(story.chars[0], want);
  simhost::ParaFeatures para;
  para.justification = 0;
  para.firstLineIndent = 0;
  para.startIndent = 0;
  para.endIndent = 0;
  para.spaceBefore = 0;
  para.spaceAfter = 0;
  EXPECT_EQ(story.paras.at(0), para);
  EXPECT_EQ(StoryOf("other").text, u"keep");

  // Tracking is cut towards zero on both sides.
  EXPECT_EQ(Prepare(OcrStyle("x", "DejaVuSans", 12, 100, -12.7)), Styled());
  EXPECT_EQ(StoryOf(T).chars[0].tracking, -12);
  EXPECT_EQ(StoryOf(T).chars[0].font, "DejaVuSans");
}

TEST_F(OcrTextTest, PrepareRefusesBadTargetsAndStylesWithTheDocumentUnchanged) {
  struct Case {
    const char* what;
    std::vector<OcrFrame> frames;
    std::string style;
    std::string reply;
  };
  const std::string ok = OcrStyle("Hello", "DejaVuSans");
  const Case cases[] = {
      {"two selected", {{T, " ", true}, {T, " ", true}}, ok, OcrFailure("Select exactly one OCR text frame")},
      {"none selected", {{T, " ", false}}, ok, OcrFailure("Select exactly one OCR text frame")},
      {"another name", {{T + "x", " ", true}}, ok, OcrFailure("OCR target changed")},
      {"no name", {{"", " ", true}}, ok, OcrFailure("OCR target changed")},
      {"area text", {{T, " ", true, "area"}}, ok, OcrFailure("OCR requires point text")},
      {"used placeholder", {{T, "ab", true}}, ok, OcrFailure("OCR frame was not prepared")},
      {"no placeholder", {{T, "x", true}}, ok, OcrFailure("OCR frame was not prepared")},
      {"a tab", {{T, " ", true}}, OcrStyle("a\\tb", "DejaVuSans"), OcrFailure("Control character in OCR text")},
      {"a line feed", {{T, " ", true}}, OcrStyle("a\\nb", "DejaVuSans"), OcrFailure("Control character in OCR text")},
      {"delete", {{T, " ", true}}, OcrStyle("a\x7f", "DejaVuSans"), OcrFailure("Control character in OCR text")},
      {"empty text", {{T, " ", true}}, OcrStyle("", "DejaVuSans"), OcrFailure("Invalid OCR text or font")},
      {"long text", {{T, " ", true}}, OcrStyle(std::string(30001, 'a'), "DejaVuSans"), OcrFailure("OCR text too long")},
      {"size 0", {{T, " ", true}}, OcrStyle("a", "DejaVuSans", 0), OcrFailure("Invalid text style")},
      {"size 1297", {{T, " ", true}}, OcrStyle("a", "DejaVuSans", 1297), OcrFailure("Invalid text style")},
      {"scale 0.5", {{T, " ", true}}, OcrStyle("a", "DejaVuSans", 12, 0.5), OcrFailure("Invalid text style")},
      {"tracking 161", {{T, " ", true}}, OcrStyle("a", "DejaVuSans", 12, 100, 161), OcrFailure("Invalid text style")},
      {"tracking -81", {{T, " ", true}}, OcrStyle("a", "DejaVuSans", 12, 100, -81), OcrFailure("Invalid text style")},
      {"size a string", {{T, " ", true}}, R"("text":"a","font":"DejaVuSans","size":"12","scale":100,"tracking":0)",
       OcrFailure("Expected number")},
      {"no scale", {{T, " ", true}}, R"("text":"a","font":"DejaVuSans","size":12,"tracking":0)",
       OcrFailure("Missing field: scale")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(OcrDocument(c.frames));
    const std::string before = Written();
    EXPECT_EQ(Prepare(c.style), c.reply);
    EXPECT_EQ(Written(), before);
  }
  // A group holding the frame is no text.
  Open(R"({"format":"pexa-document","version":1,"artboards":[{"name":"A","bounds":[0,800,600,0]}],"stories":[{"text":" "}],"layers":[{"name":"L","art":[
    {"kind":"group","selected":true,"children":[{"kind":"text","story":0,"name":")" + T + R"(","selected":true}]}]}]})");
  EXPECT_EQ(Prepare(OcrStyle("a", "DejaVuSans")), OcrFailure("OCR target must be text"));
  // Non-ASCII text and the limits themselves are accepted.
  for (const std::string& style : {OcrStyle("Grüße 😀", "DejaVuSans", 1, 1, -80), OcrStyle("a", "DejaVuSans", 1296, 1000, 160)}) {
    Open(OcrDocument({{T, " ", true}}));
    EXPECT_EQ(Prepare(style), Styled()) << style;
  }
}

TEST_F(OcrTextTest, MeasureAnswersTheInkBoundsOfTheFramesOutlines) {
  Open(OcrDocument({{T, "Wave", true}}));
  const std::string before = Written();
  EXPECT_EQ(Ocr(Request(T, "measure")),
            R"({"type":"success","data":{"protocol":3,"token":")" + T + R"(","bounds":)" + OutlineBoundsText(T) + "}}");
  EXPECT_EQ(Written(), before) << "the outline made for the measurement is gone";
  // A placeholder space has no ink: the host makes no outline of it.
  Open(OcrDocument({{T, " ", true}}));
  EXPECT_EQ(Ocr(Request(T, "measure")), OcrFailure("Outline OCR text for measurement (SDK 1346458189)"));
}

TEST_F(OcrTextTest, MeasurementFailuresDisposeOfTheOutlineOrSayToUndo) {
  struct Case {
    size_t boundsFail;   // GetArtBounds answers kRefused
    size_t disposeFail;  // DisposeArt answers kRefused
    size_t outlineFail;  // CreateOutline answers kRefused
    std::string reply;
    bool unchanged;
  };
  const std::string code = std::to_string(kRefused);
  const Case cases[] = {
      {0, 0, 1, OcrFailure("Outline OCR text for measurement (SDK " + code + ")"), true},
      {1, 0, 0, OcrFailure("Measure OCR ink bounds (SDK " + code + ")"), true},
      {1, 1, 0, OcrFailure("OCR measurement cleanup failed; undo required (SDK " + code + ")"), false},
      {0, 1, 0, OcrFailure("OCR measurement cleanup failed; undo required (SDK " + code + ")"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    Open(OcrDocument({{T, "Wave", true}}));
    const std::string before = Written();
    simhost::SuiteRegistry& suites = host().Suites();
    suites.ClearFunctionFailures();
    if (c.boundsFail) suites.SetFunctionFailure(kAIArtSuite, kAIArtSuiteVersion19, 13, kRefused);
    if (c.disposeFail) suites.SetFunctionFailure(kAIArtSuite, kAIArtSuiteVersion19, 1, kRefused);
    if (c.outlineFail) suites.SetFunctionFailure(kAITextFrameSuite, kAITextFrameSuiteVersion, 9, kRefused);
    EXPECT_EQ(Ocr(Request(T, "measure")), c.reply);
    suites.ClearFunctionFailures();
    EXPECT_EQ(Written() == before, c.unchanged);
  }
}

TEST_F(OcrTextTest, PrepareBatchStylesWritesAndMeasuresEveryItem) {
  std::vector<OcrFrame> frames = BatchFrames(3);
  frames.insert(frames.begin() + 1, {"bystander", "keep", true});  // selected, not named with the token
  frames[0].selected = true;
  Open(OcrDocument(frames));
  const std::vector<std::string> texts = {"Hello", "Wörld 😀", "tab-free"};
  const char* fonts[] = {"DejaVuSans", "DejaVuSerif", "DejaVuSans-Bold"};
  const std::string reply =
      Batch({OcrStyle(texts[0], fonts[0], 24, 100, 12.7), OcrStyle(texts[1], fonts[1], 18, 80, -5),
             OcrStyle(texts[2], fonts[2], 40, 120, 0)});
  std::string items;
  for (size_t j = 0; j < 3; ++j) {
    const std::string name = T + "_" + std::to_string(j);
    items += std::string(j ? "," : "") + R"({"token":")" + name + R"(","bounds":)" + OutlineBoundsText(name) + "}";
    const simhost::Story& story = StoryOf(name);
    EXPECT_EQ(pexa_utf8::Utf16ToUtf8(story.text), texts[j]);
    for (const simhost::CharFeatures& f : story.chars) EXPECT_EQ(f.font, fonts[j]) << name;
  }
  EXPECT_EQ(reply, R"({"type":"success","data":{"protocol":3,"token":")" + T + R"(","items":[)" + items + "]}}");
  EXPECT_EQ(StoryOf(T + "_0").chars.at(0).tracking, 12);
  EXPECT_EQ(StoryOf(T + "_0").chars.at(0).fontSize, 24);
  EXPECT_EQ(StoryOf(T + "_1").chars.at(0).horizontalScale, 0.8);
  EXPECT_EQ(StoryOf("bystander").text, u"keep");
}

TEST_F(OcrTextTest, PrepareBatchRefusesBeforeAnyWrite) {
  struct Case {
    const char* what;
    std::vector<OcrFrame> frames;
    std::vector<std::string> styles;
    std::vector<std::string> tokens;
    std::string reply;
  };
  const std::string ok = OcrStyle("abc", "DejaVuSans");
  const std::string code = std::to_string(kRefused);
  std::vector<OcrFrame> three = BatchFrames(3);
  std::vector<OcrFrame> withBare = BatchFrames(2);
  withBare.push_back({T + "_"});
  std::vector<OcrFrame> twice = BatchFrames(2);
  twice.push_back({T + "_1"});
  std::vector<OcrFrame> area = BatchFrames(2);
  area[1].type = "area";
  std::vector<OcrFrame> used = BatchFrames(2);
  used[1].text = "x";
  const std::string half(15001, 'a');
  const Case cases[] = {
      {"two items for three frames", three, {ok, ok}, {}, OcrFailure("Invalid OCR batch selection")},
      {"no frames", {{"other"}}, {ok}, {}, OcrFailure("Invalid OCR batch selection")},
      {"items out of order", three, {ok, ok, ok}, {T + "_0", T + "_2", T + "_1"}, OcrFailure("Invalid OCR batch token")},
      {"a frame named T_", withBare, {ok, ok, ok}, {}, OcrFailure("OCR batch target changed")},
      {"a name twice", twice, {ok, ok, ok}, {}, OcrFailure("Duplicate OCR batch target")},
      {"area text", area, {ok, ok}, {}, OcrFailure("OCR requires point text")},
      {"too much text", BatchFrames(2), {OcrStyle(half, "DejaVuSans"), OcrStyle(half, "DejaVuSans")}, {},
       OcrFailure("OCR batch text too long")},
      {"missing font on item 1", three, {ok, OcrStyle("abc", "NoSuchFont-Regular"), ok}, {},
       R"({"type":"error","code":"OCR_FONT_UNAVAILABLE","data":{"protocol":3,"token":")" + T +
           R"(","unchanged":true,"font":"NoSuchFont-Regular"},"msg":"RUR 无法精确解析字体：NoSuchFont-Regular"})"},
      {"a font in other letter case", three, {ok, ok, OcrStyle("abc", "DEJAVUSANS")}, {},
       R"({"type":"error","code":"OCR_FONT_UNAVAILABLE","data":{"protocol":3,"token":")" + T +
           R"(","unchanged":true,"font":"DEJAVUSANS"},"msg":"RUR 无法精确解析字体：DEJAVUSANS"})"},
      {"a bad font name", BatchFrames(1), {OcrStyle("abc", std::string(1025, 'F'))}, {}, OcrFailure("Invalid OCR font")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(OcrDocument(c.frames));
    const std::string before = Written();
    EXPECT_EQ(Batch(c.styles, c.tokens), c.reply);
    EXPECT_EQ(Written(), before);
  }
  EXPECT_NE(Log().find("OCR Text font preflight: Requested OCR font is unavailable: NoSuchFont-Regular\r\n"),
            std::string::npos);
  // An item already used is found while writing: the items before it stay written.
  Open(OcrDocument(used));
  EXPECT_EQ(Batch({OcrStyle("first", "DejaVuSans"), ok}), OcrFailure("OCR frame was not prepared"));
  EXPECT_EQ(StoryOf(T + "_0").text, u"first");
  // 501 items are too many whatever the frames.
  Open(OcrDocument(BatchFrames(1)));
  EXPECT_EQ(Batch(std::vector<std::string>(501, ok)), OcrFailure("Invalid OCR batch selection"));
}

TEST_F(OcrTextTest, TextEngineFailuresAnswerTheUnknownException) {
  Open(OcrDocument(BatchFrames(2)));
  host().Service<simhost::TextEngineFaults>().FailAfter(Call::InsertAfter, 1);
  EXPECT_EQ(Batch({OcrStyle("one", "DejaVuSans"), OcrStyle("two", "DejaVuSans")}), OcrFailure("Unknown exception"));
  EXPECT_EQ(StoryOf(T + "_0").text, u"one") << "nothing is rolled back";
  EXPECT_EQ(StoryOf(T + "_1").text, u" ");
  EXPECT_NE(Log().find("OCR Text failed: Unknown exception\r\n"), std::string::npos);
}

TEST_F(OcrTextTest, AWriteTheHostStoresDifferentlyIsCaught) {
  Open(OcrDocument(BatchFrames(2)));
  host().Service<simhost::TextEngineFaults>().dropLastInsertedUnit = true;
  EXPECT_EQ(Batch({OcrStyle("one", "DejaVuSans"), OcrStyle("two", "DejaVuSans")}),
            OcrFailure("OCR batch write differs"));
  EXPECT_EQ(StoryOf(T + "_0").text, u"on");
  EXPECT_EQ(StoryOf(T + "_1").text, u" ") << "the batch stops at the first difference";
}

}  // namespace
