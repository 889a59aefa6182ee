// Replace Text after Find Text, driven as the panel drives them: the session and mode checks,
// the texts of each mode in reading order, writes from the end of each story, and a search
// whose frames went away or belong to another document.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "simhost/json.h"
#include "simhost/suites/ate_faults.h"
#include "simhost/suites/document_redraws.h"
#include "simhost/suites/suite_calls.h"
#include "simhost/suites/text_selection.h"
#include "tests/text/text_host_test.h"
#include "text/search/find_state.h"
#include "text/search/replacement_text.h"

namespace {

using simhost::Json;

// The second argument is a zero-based match number that is added to the starting value, so match 0
// gets the start itself. Pieces are joined in list order. A number keeps at least the width of its
// start: "001" with 9 gives "010", and with 999 it grows to "1000".
TEST(ReplacementText, SequencePiecesCountLikeTheirStart) {
  using Item = pexa::ReplaceListItem;
  struct Case {
    std::vector<Item> list;
    int32_t n;
    std::string text;
  };
  // Two kinds of running over differ here. Numbers wrap in 32 bits, so 2147483647 plus 1 comes out
  // negative. Letters carry to the left within the given width: "AZ" plus 1 is "BA", but a single
  // "A" plus 26 has nowhere to carry and is "A" again. A bad letter start replaces the whole text
  // with the error, dropping the "x" before it, while an empty letter start and an unknown type
  // add nothing.
  const Case cases[] = {
      {{{"number", "001"}}, 0, "001"},
      {{{"number", "001"}}, 9, "010"},
      {{{"number", "001"}}, 999, "1000"},
      {{{"number", "1"}, {"text", "."}}, 2, "3."},
      {{{"number", "2147483647"}}, 1, "-2147483648"},
      {{{"number", "-5"}}, 1, "-4"},
      {{{"letter", "A"}}, 25, "Z"},
      {{{"letter", "A"}}, 26, "A"},
      {{{"letter", "AZ"}}, 1, "BA"},
      {{{"letter", "a"}}, 2, "c"},
      {{{"letter", "1A"}}, 1, "1B"},  // left of where the carry ran out nothing is checked
      {{{"text", "x"}, {"letter", "A1"}}, 0, "Error: Invalid starting letter"},
      {{{"letter", ""}, {"other", "y"}, {"text", "z"}}, 4, "z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(pexa::MakeSequenceText(c.list, c.n), c.text);
  }
}

// The parser skips leading white space, takes one optional sign and stops at the first character
// that is no digit; without digits the value is 0. Out-of-range values are clamped here, unlike
// the sequence numbers above, which wrap.
TEST(ReplacementText, LenientIntegersSaturateAtTheInt32Range) {
  struct Case {
    const char* text;
    int32_t value;
  };
  const Case cases[] = {{" \t+12x", 12}, {"-", 0}, {"abc", 0}, {"\r\n-7", -7}, {"99999999999", 2147483647},
                        {"-99999999999", -2147483648}, {"2147483648", 2147483647}, {"-2147483648", -2147483648}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(pexa::ParseLenientInt(c.text), c.value);
  }
}

// Five frames holding "X" on two artboards, listed out of reading order: on the first artboard
// two on one line (tops a point apart) and one below, on the second one high and one low.
constexpr char kDocument[] = R"({"format":"pexa-document","version":1,
  "artboards":[{"name":"A","bounds":[0,400,200,0]},{"name":"B","bounds":[300,400,500,0]}],
  "stories":[{"text":"X"},{"text":"X"},{"text":"X"},{"text":"X"},{"text":"X"},{"text":"xxMMxxxxxxMM"}],
  "layers":[{"name":"L","art":[
    {"kind":"text","name":"B high","story":0,"selected":true,"matrix":[1,0,0,1,350,350]},
    {"kind":"text","name":"A right","story":1,"selected":true,"matrix":[1,0,0,1,100,300]},
    {"kind":"text","name":"B low","story":2,"selected":true,"matrix":[1,0,0,1,350,100]},
    {"kind":"text","name":"A below","story":3,"selected":true,"matrix":[1,0,0,1,10,200]},
    {"kind":"text","name":"A left","story":4,"selected":true,"matrix":[1,0,0,1,10,301]},
    {"kind":"text","name":"Twice","story":5,"selected":true,"matrix":[1,0,0,1,10,50]}]}]})";

// The duration differs from run to run, so it is replaced by a fixed letter before replies are
// compared whole. The pattern needs durationMs to be the last field of its object; replies without
// it pass unchanged.
std::string Mask(const std::string& reply) {
  static const std::regex duration(R"("durationMs":[0-9]+\})");
  return std::regex_replace(reply, duration, R"("durationMs":D})");
}

// Builds the full success reply with the duration already in the form Mask leaves, so it can only
// be compared with a masked reply.
std::string Replaced(int count, int valid) {
  return R"({"type":"success","msg":"共替换 )" + std::to_string(count) + " 处，" + std::to_string(valid) +
         R"( 处有效替换","data":{"count":)" + std::to_string(count) + R"(,"validCount":)" + std::to_string(valid) +
         R"(,"durationMs":D}})";
}

std::string Error(const std::string& msg) { return R"({"type":"error","msg":")" + msg + R"("})"; }

// Find and Replace are separate requests to the plug-in; what links them is the search kept in
// pexa::CurrentFindState. Both helpers go through Ask, so each request is also checked for a host
// error code and for anything still held.
class ReplaceTextTest : public pexa_test::TextHostTest {
 protected:
  void SetUp() override { Open(kDocument); }
  std::string Find(const std::string& request) { return Mask(Ask("Find Text", request)); }
  std::string Replace(const std::string& request) { return Mask(Ask("Replace Text", request)); }
  // The text of each named frame's story, as the document is written.
  std::string TextOf(const std::string& name) {
    // A name that is not in the document throws here and fails the test.
    const simhost::ArtId id = doc().FindByName(name).at(0);
    Json written = Json::Parse(Written());
    // Stories are written in the order of their frames; the frames are the layer's children.
    const auto& children = doc().art(doc().layers().at(0).group)->children();
    // The loop ends only at the frame itself, so the named frame must be a direct child of the
    // first layer. The index fits the written stories because each frame in these documents has a
    // story of its own.
    size_t index = 0;
    while (children[index] != id) ++index;
    return written.Find("stories")->AsArray().at(index).Find("text")->AsString();
  }
};

// The request is complete, so the missing search is the one reason left for the refusal.
TEST_F(ReplaceTextTest, NothingIsReplacedBeforeAFind) {
  EXPECT_EQ(Replace(R"({"mode":"simple","replaceString":"y"})"), Error("请先执行查找"));
}

TEST_F(ReplaceTextTest, CycleTextsFollowTheReadingOrder) {
  ASSERT_NE(Find(R"({"findString":"X","highlightMatches":false})").find("查找到 5 处"), std::string::npos);
  // Tops 301 and 300 count as one line, so x decides between them and "A left" comes before "A
  // right". "A below" follows, then artboard B from high to low. The two texts alternate over that
  // order as 1, 2, 1, 2, 1, although the document lists "B high" first.
  EXPECT_EQ(Replace(R"({"mode":"cycle","replaceArr":["1","2"]})"), Replaced(5, 5));
  EXPECT_EQ(TextOf("A left"), "1");
  EXPECT_EQ(TextOf("A right"), "2");
  EXPECT_EQ(TextOf("A below"), "1");
  EXPECT_EQ(TextOf("B high"), "2");
  EXPECT_EQ(TextOf("B low"), "1");
  // The search stays valid: nothing matches "X" any more.
  EXPECT_EQ(Replace(R"({"mode":"cycle","replaceArr":["1","2"]})"), Error("未找到可替换的匹配（文本内容可能已变化）"));
}

TEST_F(ReplaceTextTest, SequenceNumbersAndMatchesOfOneStoryAllLand) {
  ASSERT_NE(Find(R"({"findString":"X","highlightMatches":false})").find("查找到 5 处"), std::string::npos);
  // The entry without a type is dropped, which leaves a two-digit number and a dot: the first
  // match gets "01." and the fifth "05.".
  EXPECT_EQ(Replace(R"({"mode":"sequence","replaceList":[{"type":"number","value":"01"},{"type":"text","value":"."},{"value":"no type"}]})"),
            Replaced(5, 5));
  EXPECT_EQ(TextOf("A left"), "01.");
  EXPECT_EQ(TextOf("B low"), "05.");
  ASSERT_NE(Find(R"({"findString":"MM","highlightMatches":false})").find("查找到 2 处"), std::string::npos);
  // The matches start at units 2 and 10, and each replacement is two units longer. Written front
  // to back, the first would push the second match to 12 and its stored offset would hit the wrong
  // characters; writing from the end keeps the earlier offsets true.
  EXPECT_EQ(Replace(R"({"mode":"simple","replaceString":"long"})"), Replaced(2, 2));
  EXPECT_EQ(TextOf("Twice"), "xxlongxxxxxxlong");
  ASSERT_NE(Find(R"({"findString":"long","highlightMatches":false})").find("查找到 2 处"), std::string::npos);
  // An empty replacement that is present deletes the matches. Only a missing replaceString is
  // refused, as TheRequestIsChecked shows.
  EXPECT_EQ(Replace(R"({"mode":"simple","replaceString":""})"), Replaced(2, 2));
  EXPECT_EQ(TextOf("Twice"), "xxxxxxxx");
}

TEST_F(ReplaceTextTest, TextSelectedAsTextIsDeselectedBeforeTheWrites) {
  // The find selects both matches of "Twice" as text; another story's text is selected too.
  ASSERT_NE(Find(R"({"findString":"MM"})").find("查找到 2 处"), std::string::npos);
  const simhost::StoryId other = doc().stories().begin()->first;
  // This adds to the two spans the find selected, giving three. The third lies in a story the
  // replacement doesn't touch, so an empty selection afterwards proves that all selected text is
  // dropped, not just the matches.
  simhost::CurrentTextSelection().Select({{other, 0, 1}}, true);
  ASSERT_EQ(simhost::CurrentTextSelection().Spans().size(), 3u);
  EXPECT_EQ(Replace(R"({"mode":"simple","replaceString":"long"})"), Replaced(2, 2));
  EXPECT_TRUE(simhost::CurrentTextSelection().Spans().empty());
  EXPECT_EQ(TextOf("Twice"), "xxlongxxxxxxlong");
  const std::string log = Log();
  // The log gives the order of the steps: targets are collected, the text selection is cleared,
  // and only then is reflow suspended for the writes.
  const size_t targets = log.find("replace text targets: 2\r\nreplace text cleared ms: ");
  ASSERT_NE(targets, std::string::npos);
  EXPECT_LT(targets, log.find("replace text reflow suspended\r\n"));
}

TEST_F(ReplaceTextTest, AnUnreadableTextSelectionDoesNotStopTheWrites) {
  ASSERT_NE(Find(R"({"findString":"MM"})").find("查找到 2 处"), std::string::npos);
  // With the selection unreadable the plug-in can't clear it, so the matches are still selected at
  // the end, yet the replacement reports full success.
  host().Service<simhost::DocumentRedraws>().textSelectionFault = kBadParameterCode;
  EXPECT_EQ(Replace(R"({"mode":"simple","replaceString":"y"})"), Replaced(2, 2));
  EXPECT_EQ(TextOf("Twice"), "xxyxxxxxxy");
  EXPECT_FALSE(simhost::CurrentTextSelection().Spans().empty());
}

// The search is made under session "s1". A request naming another session is refused, while one
// that names none goes on to the mode checks.
TEST_F(ReplaceTextTest, TheRequestIsChecked) {
  ASSERT_NE(Find(R"({"findString":"X","highlightMatches":false,"sessionId":"s1"})").find("查找到"), std::string::npos);
  struct Case {
    std::string request;
    std::string reply;
  };
  // The first request is valid apart from its session, so that check must come before the
  // replacement. In the sequence case the only entry has no type; dropping it leaves an empty
  // list, which is answered like a missing one.
  const Case cases[] = {
      {R"({"sessionId":"s2","mode":"simple","replaceString":"y"})", Error("原生查找记录已变化，请使用兼容替换或重新查找")},
      {R"({"sessionId":"s1"})", Error("缺少替换模式 mode")},
      {R"({"mode":""})", Error("缺少替换模式 mode")},
      {R"({"mode":"simple"})", Error("缺少替换内容 replaceString")},
      {R"({"mode":"cycle","replaceArr":[]})", Error("缺少替换数据 replaceArr")},
      {R"({"mode":"sequence","replaceList":[{"value":"1"}]})", Error("缺少替换数据 replaceList")},
      {R"({"mode":"shuffle"})", Error("未知替换模式")},
  };
  const std::string before = Written();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(Replace(c.request), c.reply);
    EXPECT_EQ(Written(), before);
  }
  // An empty session id passes the check.
  EXPECT_EQ(Replace(R"({"sessionId":"","mode":"simple","replaceString":"y"})"), Replaced(5, 5));
}

// One missing frame refuses the whole replacement, even though four of the five found frames still
// exist, and it also discards the search. The second request therefore gets the answer for no
// search at all.
TEST_F(ReplaceTextTest, AFrameGoneSinceTheSearchEndsIt) {
  ASSERT_NE(Find(R"({"findString":"X","highlightMatches":false})").find("查找到"), std::string::npos);
  ASSERT_TRUE(doc().Delete(doc().FindByName("A below").at(0)));
  EXPECT_EQ(Replace(R"({"mode":"simple","replaceString":"y"})"), Error("文档已变化，请重新查找"));
  EXPECT_FALSE(pexa::CurrentFindState().valid);
  EXPECT_EQ(Replace(R"({"mode":"simple","replaceString":"y"})"), Error("请先执行查找"));
  // Index 3 is the frame's zero-based place in the document's listing; in reading order "A below"
  // would be 2.
  EXPECT_NE(Log().find("replace text invalid frame index: 3\r\n"), std::string::npos);
}

TEST_F(ReplaceTextTest, ASearchOfAnotherDocumentIsNotReplacedHere) {
  ASSERT_NE(Find(R"({"findString":"X","highlightMatches":false})").find("查找到"), std::string::npos);
  // The new document becomes the current one and has the same content, so comparing texts or frame
  // counts would not tell the two apart.
  host().AddDocument(simhost::ReadDocumentJson(kDocument));
  const std::string other = Written();
  // The find made suite calls of its own. Clearing the record leaves just those of the replacement
  // for the loop below.
  host().Service<simhost::SuiteCalls>().Clear();
  EXPECT_EQ(Replace(R"({"mode":"simple","replaceString":"y"})"), Error("文档已变化，请重新查找"));
  EXPECT_EQ(Written(), other);
  // The stored handles belong to the first document: none of them reached the Art suite.
  for (const simhost::SuiteCall& call : host().Service<simhost::SuiteCalls>().All())
    EXPECT_NE(call.suite, "AI Art Suite") << call.position;
  EXPECT_EQ(Replace(R"({"mode":"simple","replaceString":"y"})"), Error("请先执行查找"));
}

TEST_F(ReplaceTextTest, ALoneSurrogateIsLeftAsItWas) {
  Open(R"({"format":"pexa-document","version":1,"artboards":[{"name":"A","bounds":[0,400,400,0]}],
    "stories":[{"text":"aXb"}],
    "layers":[{"name":"L","art":[{"kind":"text","story":0,"selected":true,"matrix":[1,0,0,1,10,10]}]}]})");
  // Document files cannot carry a lone surrogate; the host's story can.
  const simhost::StoryId id = doc().stories().begin()->first;
  // The literal is split because a hex escape takes every hex digit that follows, and "b" is one:
  // unsplit, it would be read as part of the escape.
  doc().story(id)->text = u"a\xD800" u"b";
  ASSERT_NE(Find(R"({"findString":".","useRegex":true,"highlightMatches":false})").find("查找到 2 处"), std::string::npos);
  // The pattern "." matches "a" and "b" but not the surrogate between them, so there are two
  // matches in three units, and the middle unit must survive the writes around it.
  EXPECT_EQ(Replace(R"({"mode":"simple","replaceString":"x"})"), Replaced(2, 2));
  EXPECT_EQ(doc().story(id)->text, u"x\xD800" u"x");
}

TEST_F(ReplaceTextTest, WhenEveryWriteFailsThePanelIsToldToCheck) {
  ASSERT_NE(Find(R"({"findString":"X","highlightMatches":false})").find("查找到"), std::string::npos);
  // Zero inserts are let through, so the first one already fails and no match is written. That is
  // answered with an error and not with a success whose valid count is zero.
  host().Service<simhost::TextEngineFaults>().FailAfter(simhost::TextEngineFaults::Call::InsertAfter, 0);
  EXPECT_EQ(Replace(R"({"mode":"simple","replaceString":"y"})"), Error("文本引擎写入失败，请检查兼容替换结果"));
  const std::string log = Log();
  EXPECT_NE(log.find("replace text all writes failed, signal error for JSX fallback\r\n"), std::string::npos);
  EXPECT_NE(log.find("replace text failed: stage=write targets suiteVersion=0 error=0 ateError=1 message="),
            std::string::npos);
  // The search stays valid for another try.
  EXPECT_TRUE(pexa::CurrentFindState().valid);
}

}  // namespace
