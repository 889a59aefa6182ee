// The OCR font catalogue through "OCR Text": a font is taken only when the host names it exactly
// and does not substitute it; the direct find comes first, the full list is read at most once
// per request, and every failure of the host's font suite reaches the reply with its stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/suites/ai_font.h"
#include "simhost/suites/font_faults.h"
#include "simhost/suites/suite_calls.h"
#include "tests/text/ocr_host_test.h"

namespace {

using pexa_test::OcrDocument;
using pexa_test::OcrFailure;
using pexa_test::OcrFrame;
using pexa_test::OcrStyle;

constexpr ASErr kRefused = 0x4E4F5045;  // 'NOPE'
const std::string T = "__pexa_ocr_fonts";

enum Position : size_t { kFind = 0, kCount = 1, kIndex = 2, kName = 3, kSubstitute = 4, kToATE = 5 };

class OcrFontCatalogTest : public pexa_test::OcrHostTest {
 protected:
  std::string Prepare(const std::string& font) {
    Open(OcrDocument({{T, " ", true}}));
    return Ocr(Request(T, "prepare", OcrStyle("abc", font)));
  }
  std::string Styled() {
    return R"({"type":"success","data":{"protocol":3,"token":")" + T + R"(","styled":true}})";
  }
  std::string Unavailable(const std::string& font) { return OcrFailure("Requested OCR font is unavailable: " + font); }
  // The font-suite calls the journal holds at `position`.
  size_t FontCalls(size_t position) {
    size_t n = 0;
    for (const simhost::SuiteCall& c : host().Service<simhost::SuiteCalls>().All())
      n += c.suite == kAIFontSuite && c.position == position;
    return n;
  }
  void Fail(size_t position, int nth = 0) {
    if (nth == 0)
      host().Suites().SetFunctionFailure(kAIFontSuite, kAIFontSuiteVersion, position, kRefused);
    else
      host().Suites().SetFunctionFailureAt(kAIFontSuite, kAIFontSuiteVersion, position, kRefused, nth);
  }
};

TEST_F(OcrFontCatalogTest, OnlyTheExactlyNamedInstalledFontIsTaken) {
  struct Case {
    std::string font;
    std::string reply;  // empty: styled
  };
  const std::string longest(1024, 'F');
  const Case cases[] = {
      {"DejaVuSans", ""},
      {"DejaVuSerif-Bold", ""},
      {"dejavusans", Unavailable("dejavusans")},  // the host finds DejaVuSans under its own name
      {"DejaVu Sans", Unavailable("DejaVu Sans")},  // a family name is no PostScript name
      {"NoSuchFont-Regular", Unavailable("NoSuchFont-Regular")},  // named as asked, but a substitute
      {longest, Unavailable(longest)},
      {longest + "F", OcrFailure("Invalid OCR font")},
      {"", OcrFailure("Invalid OCR font")},
      {"DejaVu\\u0001Sans", OcrFailure("Control character in OCR font")},
      {"DejaVu\x7fSans", OcrFailure("Control character in OCR font")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font.substr(0, 40));
    EXPECT_EQ(Prepare(c.font), c.reply.empty() ? Styled() : c.reply);
  }
}

TEST_F(OcrFontCatalogTest, TheListIsReadOnlyWhenTheFindMissesAndAtMostOnce) {
  host().Service<simhost::SuiteCalls>().SetEnabled(true);
  std::vector<OcrFrame> frames;
  for (int j = 0; j < 4; ++j) frames.push_back({T + "_" + std::to_string(j)});
  std::string before;
  auto batch = [&](const std::vector<std::string>& fonts) {
    Open(OcrDocument(frames));
    before = Written();
    host().Service<simhost::SuiteCalls>().Clear();
    std::string items;
    for (size_t j = 0; j < fonts.size(); ++j)
      items += std::string(j ? "," : "") + R"({"token":")" + T + "_" + std::to_string(j) + "\"," +
               OcrStyle("abc", fonts[j]) + "}";
    return Ocr(Request(T, "prepareBatch", R"("items":[)" + items + "]"));
  };
  const std::string unavailable = R"({"type":"error","code":"OCR_FONT_UNAVAILABLE","data":{"protocol":3,"token":")" +
                                  T + R"(","unchanged":true,"font":"NoSuchFont-Regular"},)"
                                  R"("msg":"RUR 无法精确解析字体：NoSuchFont-Regular"})";

  // Installed fonts come from the find alone; a name asked again comes from the cache.
  EXPECT_NE(batch({"DejaVuSans", "DejaVuSerif", "DejaVuSans", "DejaVuSans"}).find(R"("type":"success")"),
            std::string::npos);
  EXPECT_EQ(FontCalls(kFind), 2u);
  EXPECT_EQ(FontCalls(kCount), 0u);

  // One missing font named twice after an installed one: listed once, the batch refused whole.
  EXPECT_EQ(batch({"DejaVuSans", "NoSuchFont-Regular", "NoSuchFont-Regular", "DejaVuSans"}), unavailable);
  EXPECT_EQ(FontCalls(kCount), 1u);
  EXPECT_EQ(Written(), before);

  // With the find refused, every font comes from the one listing.
  Fail(kFind);
  EXPECT_NE(batch({"DejaVuSans", "DejaVuSerif", "DejaVuSans-Bold", "DejaVuSans"}).find(R"("type":"success")"),
            std::string::npos);
  EXPECT_EQ(FontCalls(kCount), 1u);
  EXPECT_EQ(batch({"DejaVuSans", "DejaVuSerif", "NoSuchFont-Regular", "DejaVuSans"}), unavailable);
  EXPECT_EQ(FontCalls(kCount), 1u);
  EXPECT_EQ(Written(), before);
  EXPECT_EQ(FontCalls(kFind), 1u) << "after the listing, no name is looked up again";
}

TEST_F(OcrFontCatalogTest, FontSuiteFailuresNameTheirStage) {
  struct Case {
    const char* what;
    std::vector<std::pair<size_t, int>> failures;  // position, nth call (0: every call)
    int32_t count;                                  // the count the host answers (-2: the machine's)
    bool nullATEFont;
    std::string font;
    std::string reply;
  };
  const std::string sdk = " (SDK " + std::to_string(kRefused) + ")";
  const Case cases[] = {
      {"count refused", {{kCount, 0}}, -2, false, "NoSuch", OcrFailure("Count OCR fonts" + sdk)},
      {"count negative", {}, -1, false, "NoSuch", OcrFailure("Invalid OCR font catalog")},
      {"count too large", {}, 100001, false, "NoSuch", OcrFailure("Invalid OCR font catalog")},
      {"count at the limit", {}, 100000, false, "NoSuch", OcrFailure("Read OCR font catalog (SDK 1346458189)")},
      {"key refused", {{kFind, 0}, {kIndex, 0}}, -2, false, "DejaVuSans", OcrFailure("Read OCR font catalog" + sdk)},
      {"listed name refused", {{kFind, 0}, {kName, 0}}, -2, false, "DejaVuSans",
       OcrFailure("Read OCR font name" + sdk)},
      {"exact name refused", {{kName, 1}}, -2, false, "DejaVuSans", OcrFailure("Check OCR font name" + sdk)},
      {"substitution refused", {{kSubstitute, 1}}, -2, false, "DejaVuSans",
       OcrFailure("Check OCR font substitution" + sdk)},
      {"engine font refused", {{kToATE, 0}}, -2, false, "DejaVuSans", OcrFailure("Read OCR font" + sdk)},
      {"engine font null", {}, -2, true, "DejaVuSans", OcrFailure("Missing OCR font reference")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host().Suites().ClearFunctionFailures();
    simhost::FontFaults& faults = host().Service<simhost::FontFaults>();
    faults.count = c.count == -2 ? std::nullopt : std::optional<int32_t>(c.count);
    faults.nullATEFont = c.nullATEFont;
    Open(OcrDocument({{T, " ", true}}));
    const std::string before = Written();
    for (auto [position, nth] : c.failures) Fail(position, nth);
    EXPECT_EQ(Ocr(Request(T, "prepare", OcrStyle("abc", c.font))), c.reply);
    EXPECT_EQ(Written(), before);
  }
}

}  // namespace
