// Matching in a story's text (plain and bounded regular expressions, counted in UTF-16 units) and
// Find Text driven as the panel drives it: what is selected, the reply, the log and the record
// of the search that Replace Text will read.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "sdk/suites/ai_text_frame.h"
#include "simhost/suites/text_selection.h"
#include "tests/text/text_host_test.h"
#include "text/search/find_state.h"
#include "text/search/story_matches.h"
#include "text/search/text_matches.h"

namespace {

using pexa::TextMatch;

std::string Found(const std::u16string& text, const std::u16string& pattern, bool regex) {
  std::vector<TextMatch> matches{{9, 10}};
  std::string error;
  if (!pexa::CollectMatches(text, pattern, regex, &matches, &error))
    return matches.empty() ? error : "matches left after " + error;
  std::string out;
  for (const TextMatch& m : matches) {
    out += '[';
    out += std::to_string(m.start) + "," + std::to_string(m.end) + ")";
  }
  return out;
}

TEST(TextMatching, PlainAndRegularExpressionMatchesCountUtf16Units) {
  struct Case {
    std::u16string text, pattern;
    bool regex;
    std::string found;
  };
  const Case cases[] = {
      {u"aaaa", u"aa", false, "[0,2)[2,4)"},
      {u"a", u"A", false, ""},
      {u"a", u"A", true, ""},
      {u"baa", u"a*", true, "[1,3)"},
      {u"f(x)", u"(", true, pexa::kInvalidRegexText},
      {u"f(x)", u"(", false, "[1,2)"},
      {u"", u"a", false, ""},
      {u"", u".*", true, ""},
      {u"abc", u"", true, ""},
      // By code point: the pair is one match.
      {u"a\U0001F600b", u".", true, "[0,1)[1,3)[3,4)"},
      // `.` never crosses a paragraph's return, nor a line feed or U+2028.
      {u"a\rb", u"a.b", true, ""},
      {u"a\nb a\u2028b", u"a.b", true, ""},
      {u"a\tb", u"a.b", true, "[0,3)"},
      // ECMAScript's whitespace; ASCII digits and word characters only.
      {u"a\u3000b\u00a0c d", u"\\s", true, "[1,2)[3,4)[5,6)"},
      {u"x y", u"\\S", true, "[0,1)[2,3)"},
      {u"a[\u3000]", u"[\\s\\]]", true, "[2,3)[3,4)"},
      {u"\u0663" u"1\u00e9e", u"\\d|\\w", true, "[1,2)[3,4)"},
      {u"a\nb", u"[^]", true, "[0,1)[1,2)[2,3)"},
      {u"ab", u"[]", true, ""},
      {u"ABA", u"\\u0041", true, "[0,1)[2,3)"},
      {u"a\na", u"a$", true, "[2,3)"},
      {u"aXbX", u"X$", true, "[3,4)"},
      // An empty match is passed over, then the search goes on at the next code point.
      {u"xaxa", u"a?", true, "[1,2)[3,4)"},
      {u"abab", u"(?=b)|b", true, "[1,2)[3,4)"},
      // A lone surrogate is skipped and never split.
      {u"a\xD800" u"b", u".", true, "[0,1)[2,3)"},
      {u"ab", u"\\uD800", true, pexa::kInvalidRegexText},
      {std::u16string(300, u'(') + u"a" + std::u16string(300, u')'), u"", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern.begin(), c.pattern.end()) + (c.regex ? " regex" : " plain"));
    EXPECT_EQ(Found(c.text, c.pattern, c.regex), c.found);
  }
}

TEST(TextMatching, RunawayAndOverlongPatternsStopWithTheComplexityText) {
  const std::u16string as(40, u'a');
  struct Case {
    std::u16string text, pattern;
    std::string found;
  };
  const Case cases[] = {
      // Past PCRE2's shortcut for a required last character: the "b" is there.
      {as + u"cb", u"(a+)+b", pexa::kRegexTooComplexText},
      // Deeper than the depth limit allows: a group repeated once per unit of a long text.
      {std::u16string(200000, u'a') + u"xc", u"(a|b)*c", pexa::kRegexTooComplexText},
      {u"a", std::u16string(1025, u'a'), pexa::kRegexTooComplexText},
      {std::u16string(1024, u'a'), std::u16string(1024, u'a'), "[0,1024)"},
      {u"a", std::u16string(300, u'(') + u"a" + std::u16string(300, u')'), pexa::kInvalidRegexText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern.size());
    EXPECT_EQ(Found(c.text, c.pattern, true), c.found);
  }
}

TEST(TextCollection, AFrameBelongsToTheFirstArtboardHoldingItsCentre) {
  const std::vector<pexa::ArtboardRect> boards{{0, 100, 100, 0}, {100, 100, 200, 0}};
  struct Case {
    pexa::ArtboardRect frame;
    int32_t index;
  };
  const Case cases[] = {
      {{10, 60, 30, 40}, 0},
      {{150, 60, 170, 40}, 1},
      {{90, 60, 110, 40}, 0},    // the centre on the shared edge: the first
      {{190, 60, 210, 40}, 1},   // on the second's right edge
      {{300, 60, 310, 40}, 2},   // on none: the count
      {{40, 130, 60, 100}, 2},   // above both
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(pexa::ArtboardIndexOfRect(c.frame, boards), c.index);
  }
  EXPECT_EQ(pexa::ArtboardIndexOfRect({0, 1, 1, 0}, {}), 0);
}

// Three point frames: two whose whole text is "Hello", one holding it twice; an area frame
// holding it inside a sentence; all selected.
constexpr char kDocument[] = R"({"format":"pexa-document","version":1,
  "artboards":[{"name":"A","bounds":[0,400,400,0]}],
  "stories":[{"text":"Hello"},{"text":"Hello"},{"text":"HelloHello"},{"text":"Say Hello, then Hello again"}],
  "layers":[{"name":"L","art":[
    {"kind":"text","name":"One","story":0,"selected":true,"matrix":[1,0,0,1,10,300]},
    {"kind":"text","name":"Two","story":1,"selected":true,"matrix":[1,0,0,1,10,250]},
    {"kind":"text","name":"Twice","story":2,"selected":true,"matrix":[1,0,0,1,10,200]},
    {"kind":"text","name":"Area","story":3,"type":"area","selected":true,"closed":true,
     "segments":[{"p":[10,150]},{"p":[300,150]},{"p":[300,50]},{"p":[10,50]}]}]}]})";

std::string MaskDuration(const std::string& reply) {
  static const std::regex duration(R"("durationMs":[0-9]+\})");
  return std::regex_replace(reply, duration, R"("durationMs":D})");
}

class FindTextTest : public pexa_test::TextHostTest {
 protected:
  void SetUp() override { Open(kDocument); }
  std::string Find(const std::string& request) { return MaskDuration(Ask("Find Text", request)); }
  simhost::Art& Named(const std::string& name) { return *doc().art(doc().FindByName(name).at(0)); }
  void SelectOnly(const std::vector<std::string>& names) {
    for (const char* n : {"One", "Two", "Twice", "Area"}) doc().SetSelected(doc().FindByName(n).at(0), false);
    for (const std::string& n : names) doc().SetSelected(doc().FindByName(n).at(0), true);
  }
  const std::vector<simhost::TextSpan>& TextSelection() { return simhost::CurrentTextSelection().Spans(); }
};

std::string FoundReply(int count) {
  return R"({"type":"success","msg":"查找到 )" + std::to_string(count) + R"( 处","data":{"count":)" +
         std::to_string(count) + R"(,"durationMs":D}})";
}

TEST_F(FindTextTest, WholePointFramesEndSelectedAsObjects) {
  SelectOnly({"One", "Two"});
  EXPECT_EQ(Find(R"({"findString":"Hello","requireWholePointFrames":true,"sessionId":"s1"})"), FoundReply(2));
  for (const char* name : {"One", "Two"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Named(name).selected);
  }
  EXPECT_TRUE(TextSelection().empty());
  const pexa::FindState& state = pexa::CurrentFindState();
  EXPECT_TRUE(state.valid);
  EXPECT_EQ(state.sessionId, "s1");
  EXPECT_EQ(state.findString, "Hello");
  EXPECT_EQ(state.frames.size(), 2u);
  EXPECT_EQ(state.matchCount, 2);
  const std::string log = Log();
  for (const char* line : {"find text frames: 2\r\n", "find text stories: 2\r\n", "find text story0 size: 5\r\n",
                           "find text story0 matches: 1\r\n", "find text selected whole frames: 2\r\n",
                           "find text matches: 2\r\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST_F(FindTextTest, AFrameThatIsNotWhollyTheMatchIsNotSupportedAndChangesNothing) {
  SelectOnly({"One", "Twice"});
  const std::string before = Written();
  EXPECT_EQ(Find(R"({"findString":"Hello","requireWholePointFrames":true})"), R"({"type":"success","data":{"supported":false}})");
  EXPECT_EQ(Written(), before);
  EXPECT_FALSE(pexa::CurrentFindState().valid);
  // Area text is never a whole point frame, nor is a frame whose story overflows.
  SelectOnly({"Area"});
  EXPECT_EQ(Find(R"({"findString":"Say Hello, then Hello again","requireWholePointFrames":true})"),
            R"({"type":"success","data":{"supported":false}})");
  EXPECT_FALSE(pexa::CurrentFindState().valid);
}

// Stands in the Text Frame suite's overflow query: every story overflows.
ASErr Overflowing(AIArtHandle, ASBoolean* overflows) {
  *overflows = 1;
  return kNoErr;
}

TEST_F(FindTextTest, AFrameWhoseStoryOverflowsIsNoWholePointFrame) {
  SelectOnly({"One", "Two"});
  host().Suites().SetSlot(kAITextFrameSuite, kAITextFrameSuiteVersion, 25, reinterpret_cast<SPSuiteFn>(&Overflowing));
  EXPECT_EQ(Find(R"({"findString":"Hello","requireWholePointFrames":true})"), R"({"type":"success","data":{"supported":false}})");
  EXPECT_FALSE(pexa::CurrentFindState().valid);
}

TEST_F(FindTextTest, MatchesElsewhereAreSelectedAsTextRanges) {
  EXPECT_EQ(Find(R"({"findString":"Hel+o","useRegex":true})"), FoundReply(6));
  EXPECT_FALSE(Named("Area").selected);
  // One range per match: two in the sentence, one in each single frame, and the two of
  // "HelloHello", which touch, joined by the host into one.
  EXPECT_EQ(TextSelection().size(), 5u);
  EXPECT_EQ(pexa::CurrentFindState().matchCount, 6);
  EXPECT_EQ(pexa::CurrentFindState().frames.size(), 4u);
}

TEST_F(FindTextTest, NoMatchLeavesTheSelectionAndRecordsTheSearch) {
  const std::string before = Written();
  EXPECT_EQ(Find(R"({"findString":"absent","sessionId":"s2"})"), FoundReply(0));
  EXPECT_EQ(Written(), before);
  EXPECT_TRUE(pexa::CurrentFindState().valid);
  EXPECT_EQ(pexa::CurrentFindState().matchCount, 0);
  EXPECT_EQ(pexa::CurrentFindState().frames.size(), 4u);
  // Without highlighting the matches are counted and nothing is selected.
  EXPECT_EQ(Find(R"({"findString":"Hello","highlightMatches":false})"), FoundReply(6));
  EXPECT_EQ(Written(), before);
  EXPECT_EQ(pexa::CurrentFindState().sessionId, "");
}

TEST_F(FindTextTest, RefusalsLeaveTheSearchRecordAsItWas) {
  ASSERT_EQ(Find(R"({"findString":"Hello","highlightMatches":false,"sessionId":"kept"})"), FoundReply(6));
  struct Case {
    std::string request;
    std::string reply;
  };
  const Case cases[] = {
      {R"({})", R"({"type":"error","msg":"缺少查找内容 findString"})"},
      {R"({"findString":""})", R"({"type":"error","msg":"缺少查找内容 findString"})"},
      {R"({"findString":"(","useRegex":true})", R"({"type":"error","msg":"正则表达式无效"})"},
  };
  const std::string before = Written();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(Find(c.request), c.reply);
    EXPECT_EQ(Written(), before);
    EXPECT_EQ(pexa::CurrentFindState().sessionId, "kept");
  }
  SelectOnly({});
  EXPECT_EQ(Find(R"({"findString":"Hello"})"), R"({"type":"error","msg":"请先在文档中选择对象"})");
  EXPECT_EQ(pexa::CurrentFindState().sessionId, "kept");
}

TEST_F(FindTextTest, ThreadedFramesAreOneStoryAndAGroupsFramesComeOnce) {
  Open(R"({"format":"pexa-document","version":1,"artboards":[{"name":"A","bounds":[0,400,400,0]}],
    "stories":[{"text":"threaded text runs on and on","chars":[{"length":28,"fontSize":30}]},{"text":"on"}],
    "layers":[{"name":"L","art":[
      {"kind":"text","story":0,"type":"area","thread":0,"closed":true,
       "segments":[{"p":[0,80]},{"p":[50,80]},{"p":[50,40]},{"p":[0,40]}]},
      {"kind":"group","selected":true,"children":[
        {"kind":"text","story":0,"type":"area","thread":1,"selected":true,"closed":true,
         "segments":[{"p":[100,80]},{"p":[150,80]},{"p":[150,40]},{"p":[100,40]}]},
        {"kind":"text","story":1,"selected":true,"matrix":[1,0,0,1,0,300]}]}]}]})");
  EXPECT_EQ(Find(R"({"findString":"on","highlightMatches":false})"), FoundReply(3));
  EXPECT_NE(Log().find("find text frames: 2\r\n"), std::string::npos);
  EXPECT_NE(Log().find("find text stories: 2\r\n"), std::string::npos);
  // The thread's story is read whole, from its first frame on.
  EXPECT_NE(Log().find("find text story0 size: 28\r\n"), std::string::npos);
}

TEST_F(FindTextTest, ARunawayPatternStopsWithNothingSelectedOrRecorded) {
  Open(R"({"format":"pexa-document","version":1,"artboards":[{"name":"A","bounds":[0,400,400,0]}],
    "stories":[{"text":")" + std::string(40, 'a') + R"(cb"}],
    "layers":[{"name":"L","art":[{"kind":"text","story":0,"selected":true,"type":"area","closed":true,
      "segments":[{"p":[0,400]},{"p":[400,400]},{"p":[400,0]},{"p":[0,0]}]}]}]})");
  const std::string before = Written();
  EXPECT_EQ(Find(R"({"findString":"(a+)+b","useRegex":true})"),
            R"({"type":"error","msg":"正则表达式过于复杂，请简化后重试"})");
  EXPECT_EQ(Written(), before);
  EXPECT_TRUE(TextSelection().empty());
  EXPECT_FALSE(pexa::CurrentFindState().valid);
}

}  // namespace
