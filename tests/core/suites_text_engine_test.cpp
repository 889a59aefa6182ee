/*
 * Checks how the four text-engine suite sets fill and empty one process-wide block of ten suite
 * pointers. A set's constructor acquires its suites from the basic suite, and its destructor, or
 * an explicit release, gives them back. The tests read the shared block through a fixed-order
 * list, so a row of ones and zeros shows which suites a set holds. The request log shows the order
 * of acquisition and release, and cases with one suite hidden show that a failed start leaves
 * nothing held.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/text_engine/text_engine_suites.h"
#include "sdk/suites/ai_text_frame.h"
#include "sdk/suites/ate_text_lines_iterator.h"
#include "sdk/suites/ate_text_ranges.h"
#include "tests/support/suite_host_test.h"

namespace {
using pexa_test::Lines;

// The order here carries meaning: the masks in the first test are read by index, so a pointer
// added or moved here shifts each expected row and the length of kEmpty.
std::vector<const void*> Pointers() {
  const pexa::TextEngineSuitePointers& p = pexa::gTextEngineSuites;
  return {p.story,        p.textRange,        p.textRanges, p.textFrame,          p.charFeatures,
          p.applicationPaint, p.font, p.paraFeatures, p.textFramesIterator, p.textLinesIterator};
}
const std::vector<const void*> kEmpty(10, nullptr);

// Which of the ten pointers, in declaration order, are held.
std::vector<bool> Held() {
  std::vector<bool> held;
  for (const void* p : Pointers()) held.push_back(p != nullptr);
  return held;
}

// The text-engine pointers are process-wide: every scenario must leave them empty.
class TextEngineSuitesTest : public pexa_test::SuiteHostTest {
 protected:
  // Looks at the global pointers before the base class makes its own checks, so a set that
  // returned its suites but left a pointer behind still fails.
  void ExpectAllGivenBack() override {
    EXPECT_EQ(Pointers(), kEmpty);
    SuiteHostTest::ExpectAllGivenBack();
  }
};

TEST_F(TextEngineSuitesTest, EachSetFillsItsGroupsAndEmptiesThemAgain) {
  {
    pexa::TextEngineSuites engine(basic());
    EXPECT_EQ(Held(), (std::vector<bool>{1, 1, 1, 1, 1, 1, 1, 0, 0, 0}));
    engine.Release();
    // A second release must change nothing, and the destructor still runs after it at the end of
    // the block.
    engine.Release();
    EXPECT_EQ(Pointers(), kEmpty);
  }
  {
    pexa::ParagraphTextSuites paragraph(basic());
    EXPECT_EQ(Held(), (std::vector<bool>{1, 1, 1, 1, 1, 1, 1, 1, 0, 0}));
  }
  EXPECT_EQ(Pointers(), kEmpty);
  // Clearing here makes the next log hold just the iteration set: ten acquisitions, then ten
  // releases, which is why the slice below starts at entry 10.
  host().Suites().ClearRequestLog();
  {
    pexa::TextIterationSuites iteration(basic());
    EXPECT_EQ(Held(), std::vector<bool>(10, true));
  }
  // Released in the reverse order of acquisition.
  const auto& log = requests();
  std::vector<std::string> releases(log.begin() + 10, log.end());
  EXPECT_EQ(releases, (std::vector<std::string>{
                          "release ATE TextLinesIterator Suite v1", "release ATE TextFramesIterator Suite v1",
                          "release ATE ParaFeatures Suite v101", "release ATE Font Suite v1",
                          "release ATE ApplicationPaint Suite v1", "release ATE CharFeatures Suite v101",
                          "release ATE TextFrame Suite v101", "release ATE TextRanges Suite v1",
                          "release ATE TextRange Suite v1", "release ATE Story Suite v1"}));
  {
    // This set exposes its text frame suite as a member of its own, yet the last request
    // afterwards is the Story release, so it takes and returns the core suites too.
    pexa::TextBoundsSuites bounds(basic());
    EXPECT_NE(bounds.textFrame.Get(), nullptr);
  }
  EXPECT_EQ(requests().back(), "release ATE Story Suite v1");
}

TEST_F(TextEngineSuitesTest, AMissingCoreSuiteIsLoggedTwiceAndReleasesTheOthers) {
  // TextRanges is the third suite asked for. Story and TextRange are already held by then and must
  // go back in reverse order, while the refused one gets no release.
  host().Suites().SetMissing(kATETextRangesSuite, 1);
  EXPECT_EQ(pexa::AcquireTextEngineSuites(basic()), kSuiteNotFoundCode);
  EXPECT_EQ(Pointers(), kEmpty);
  EXPECT_EQ(requests(),
            (std::vector<std::string>{"acquire ATE Story Suite v1 -> 0", "acquire ATE TextRange Suite v1 -> 0",
                                      "acquire ATE TextRanges Suite v1 -> 1394689636",
                                      "release ATE TextRange Suite v1", "release ATE Story Suite v1"}));
  EXPECT_EQ(Lines(Log()), (std::vector<std::string>{
                              "acquire suite: ATE TextRanges Suite v1 error=1394689636",
                              "acquire ATE suite failed: name=ATE TextRanges Suite version=1 error=1394689636"}));
}

// A constructor has no address, so this wrapper gives each set type a plain function pointer for
// the case table. The set lives only until the function returns.
template <class Set>
void Construct(const SPBasicSuite* basic) {
  Set set(basic);
}
constexpr auto Engine = Construct<pexa::TextEngineSuites>;
constexpr auto Paragraph = Construct<pexa::ParagraphTextSuites>;
constexpr auto Iteration = Construct<pexa::TextIterationSuites>;
constexpr auto Bounds = Construct<pexa::TextBoundsSuites>;

TEST_F(TextEngineSuitesTest, AFailingConstructorThrowsItsStageWithEverythingReleased) {
  struct Case {
    const char* suite;
    int32_t version;
    void (*construct)(const SPBasicSuite*);
    std::string message;
  };
  // One hidden suite can give different messages: without ParaFeatures the paragraph set reports
  // "paragraph features" and the iteration set "text paragraphs", so the text names the stage of
  // the set and not the suite.
  const std::vector<Case> cases = {
      {"ATE Story Suite", 1, Engine, "Acquire text engine (SDK 1394689636)"},
      {"ATE CharFeatures Suite", 101, Engine, "Acquire character features (SDK 1394689636)"},
      {"ATE ApplicationPaint Suite", 1, Paragraph, "Acquire text paint (SDK 1394689636)"},
      {"ATE Font Suite", 1, Iteration, "Acquire text font (SDK 1394689636)"},
      {"ATE ParaFeatures Suite", 101, Paragraph, "Acquire paragraph features (SDK 1394689636)"},
      {"ATE ParaFeatures Suite", 101, Iteration, "Acquire text paragraphs (SDK 1394689636)"},
      {"ATE TextFramesIterator Suite", 1, Iteration, "Acquire text frame iterator (SDK 1394689636)"},
      {"ATE TextLinesIterator Suite", 1, Iteration, "Acquire text line iterator (SDK 1394689636)"},
      {kAITextFrameSuite, 4, Bounds, "AI Text Frame Suite (SDK 1394689636)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // A new host per case drops the suite hidden by the case before; otherwise an earlier gap
    // could throw first, with the wrong message.
    FreshHost();
    host().Suites().SetMissing(c.suite, c.version);
    try {
      c.construct(basic());
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    ExpectAllGivenBack();
  }
}

}  // namespace
