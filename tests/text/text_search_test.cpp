// Text Search driven as the panel drives it: find with the selection saved, prepareRestore with
// its one-time token, restore of the exact selection of before, and the sessions' limits.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "simhost/suites/document_redraws.h"
#include "tests/text/text_host_test.h"
#include "text/search/find_state.h"

namespace {

// A group of two paths, a compound path and a text frame holding "Hello", all selected; a
// second frame "Hello" unselected; a frame "other".
constexpr char kDocument[] = R"({"format":"pexa-document","version":1,
  "artboards":[{"name":"A","bounds":[0,400,400,0]}],
  "stories":[{"text":"Hello"},{"text":"Hello"},{"text":"other"}],
  "layers":[{"name":"L","art":[
    {"kind":"group","name":"G","selected":true,"children":[
      {"kind":"path","name":"P1","selected":true,"closed":true,"segments":[{"p":[0,0]},{"p":[10,0]},{"p":[10,10]}]},
      {"kind":"path","name":"P2","selected":true,"closed":true,"segments":[{"p":[20,0]},{"p":[30,0]},{"p":[30,10]}]}]},
    {"kind":"compoundPath","name":"C","selected":true,"children":[
      {"kind":"path","selected":true,"closed":true,"segments":[{"p":[50,0]},{"p":[90,0]},{"p":[90,40]}]},
      {"kind":"path","selected":true,"closed":true,"segments":[{"p":[60,5]},{"p":[80,5]},{"p":[80,20]}]}]},
    {"kind":"text","name":"T","story":0,"selected":true,"matrix":[1,0,0,1,10,300]},
    {"kind":"text","name":"U","story":1,"matrix":[1,0,0,1,10,250]},
    {"kind":"text","name":"O","story":2,"matrix":[1,0,0,1,10,200]}]}]})";

// Replaces the measured time with D, the one part of a reply that differs from run to run, so that
// the rest can be compared as a whole string. For example "durationMs":17 becomes "durationMs":D.
// A reply without that key comes back unchanged.
std::string Mask(const std::string& reply) {
  static const std::regex duration(R"("durationMs":[0-9]+)");
  return std::regex_replace(reply, duration, R"("durationMs":D)");
}

// Builds the request by joining strings, without escaping, so the arguments must already be valid
// inside JSON quotes. `more` is put straight after the quote that closes the session and therefore
// has to begin with its own comma: "find", "s1" and ,"findString":"Hello" give
// {"protocol":1,"action":"find","sessionId":"s1","findString":"Hello"}.
std::string Request(const std::string& action, const std::string& session, const std::string& more = "") {
  std::string r = R"({"protocol":1,"action":")";
  r += action + R"(","sessionId":")" + session + "\"" + more + "}";
  return r;
}

// The count is 1 although two frames hold "Hello": U is not selected, and the find looks through
// the selection. The text is compared whole and after Mask, so the order of the keys matters and
// the D stands where the digits were.
const char kFoundOne[] =
    R"({"data":{"backend":"rur","count":1,"durationMs":D,"nativeFallback":0,"protocol":1,"supported":true,)"
    R"("validCount":0},"msg":"查找到 1 处","type":"success"})";

// The message goes in unescaped, so it must hold no quote or backslash.
std::string Error(const std::string& msg) { return R"({"type":"error","msg":")" + msg + R"("})"; }

// Each test starts with the document open and G, C and T selected. The tests play both sides of
// the exchange: Search sends what the panel would send, and ClearSelection does the clearing that
// has to happen between prepareRestore and restore.
class TextSearchTest : public pexa_test::TextHostTest {
 protected:
  void SetUp() override {
    Open(kDocument);
    // Wholly selected, anchors included, as a click selects them.
    for (const char* n : {"G", "C", "T"}) doc().SetSelected(doc().FindByName(n).at(0), true);
  }
  std::string Search(const std::string& request) { return Mask(Ask("Text Search", request)); }
  // What is selected, by name, in document order.
  std::vector<std::string> Selected() {
    std::vector<std::string> names;
    // The order of this list is the order of the result, so it has to follow the document for the
    // comparisons to hold. The two paths inside C have no names and are not reported.
    for (const char* n : {"G", "P1", "P2", "C", "T", "U", "O"})
      if (doc().art(doc().FindByName(n).at(0))->selected) names.push_back(n);
    return names;
  }
  // Names the top-level objects; P1 and P2 are left to the call on their group G.
  void ClearSelection() {
    for (const char* n : {"G", "C", "T", "U", "O"}) doc().SetSelected(doc().FindByName(n).at(0), false);
  }
};

TEST_F(TextSearchTest, AProbeNeedsNoSession) {
  EXPECT_EQ(Search(R"({"protocol":1,"action":"probe"})"),
            R"({"data":{"backend":"rur","nativeFallback":0,"protocol":1,"supported":true},"type":"success"})");
}

// Walks through both ways a restore is refused after a good prepareRestore: with the found frame
// still selected, and with the token of another session.
TEST_F(TextSearchTest, FindThenRestorePutsTheSelectionOfBeforeBack) {
  const std::string before = Written();
  EXPECT_EQ(Search(Request("find", "s1", R"(,"findString":"Hello")")), kFoundOne);
  // The find narrows the selection from the group, the compound path and the frame to the frame
  // that matched. This is why there is something to restore.
  EXPECT_EQ(Selected(), std::vector<std::string>{"T"});
  EXPECT_EQ(pexa::CurrentFindState().sessionId, "s1");
  EXPECT_EQ(Search(Request("prepareRestore", "s1")),
            R"({"data":{"backend":"rur","clearSelection":true,"clearToken":"clear-1","nativeFallback":0,"protocol":1,)"
            R"("supported":true},"type":"success"})");
  // Not yet cleared: the token is refused nothing, the selection is.
  EXPECT_EQ(Search(Request("restore", "s1", R"(,"clearToken":"clear-1")")), Error("查找选区未能清空"));
  // The refusal above used up the session: the same request now gets the answer that a session
  // never begun gets in the table of refusals below. A caller cannot clear late and try again.
  EXPECT_EQ(Search(Request("restore", "s1", R"(,"clearToken":"clear-1")")), Error("查找选区记录已变化，请重新选择对象"));

  // A new session is needed to go on. It starts from what s1 left behind, T alone selected, which
  // is enough for a match.
  ASSERT_EQ(Search(Request("find", "s2", R"(,"findString":"Hello")")).find("success") != std::string::npos, true);
  // Tokens count up from one session to the next, so s2 does not get clear-1 again.
  ASSERT_NE(Search(Request("prepareRestore", "s2")).find(R"("clearToken":"clear-2")"), std::string::npos);
  ClearSelection();
  // The selection is empty this time, so the token is the sole reason left for the refusal:
  // clear-1 was handed out for s1, not for s2.
  EXPECT_EQ(Search(Request("restore", "s2", R"(,"clearToken":"clear-1")")), Error("清空查找选区凭据无效"));
}

// The full order that works: find, prepareRestore, clearing, then restore with the token just
// handed out. Leaving out the clearing would end in the refusal the test above shows.
TEST_F(TextSearchTest, RestoreWithItsTokenReselectsGroupCompoundPathAndFrame) {
  const std::vector<std::string> before = Selected();
  ASSERT_EQ(Search(Request("find", "s1", R"(,"findString":"Hello")")), kFoundOne);
  ASSERT_NE(Search(Request("prepareRestore", "s1")).find(R"("clearSelection":true)"), std::string::npos);
  ClearSelection();
  EXPECT_EQ(Search(Request("restore", "s1", R"(,"clearToken":"clear-1")")),
            R"({"data":{"backend":"rur","nativeFallback":0,"protocol":1,"selectionRestored":true,"supported":true},)"
            R"("type":"success"})");
  // Compared by name with the list taken before the find, so P1 and P2 inside the group must be
  // selected again as well.
  EXPECT_EQ(Selected(), before);
  // The token worked once.
  EXPECT_EQ(Search(Request("restore", "s1", R"(,"clearToken":"clear-1")")), Error("查找选区记录已变化，请重新选择对象"));
}

TEST_F(TextSearchTest, TheRestoredSelectionIsRedrawnAndARefusedRedrawIsReported) {
  simhost::DocumentRedraws& redraws = host().Service<simhost::DocumentRedraws>();
  ASSERT_EQ(Search(Request("find", "s1", R"(,"findString":"Hello")")), kFoundOne);
  ASSERT_NE(Search(Request("prepareRestore", "s1")).find(R"("clearSelection":true)"), std::string::npos);
  ClearSelection();
  // Taken after the find and the clearing, so that the difference below belongs to the restore
  // alone.
  const int before = redraws.count;
  ASSERT_NE(Search(Request("restore", "s1", R"(,"clearToken":"clear-1")")).find(R"("selectionRestored":true)"),
            std::string::npos);
  EXPECT_EQ(redraws.count, before + 1);

  ASSERT_EQ(Search(Request("find", "s2", R"(,"findString":"Hello")")), kFoundOne);
  ASSERT_NE(Search(Request("prepareRestore", "s2")).find(R"("clearToken":"clear-2")"), std::string::npos);
  ClearSelection();
  // Makes the redraw of the second restore fail. The steps before it are the same as for s1, so
  // the difference in the reply comes from this fault.
  redraws.redrawFault = kBadParameterCode;
  EXPECT_EQ(Search(Request("restore", "s2", R"(,"clearToken":"clear-2")")),
            Error("更新查找前对象选区失败 (SDK " + std::to_string(kBadParameterCode) + ")"));
  // The count is still the one after the first restore: a refused redraw does not add to it.
  EXPECT_EQ(redraws.count, before + 1);
}

// Selecting O after the find means the selection is no longer the one the find made.
// prepareRestore then answers clearSelection false, so the caller is not asked to clear the newer
// selection, and the session is gone for the restore that follows.
TEST_F(TextSearchTest, AChangedSelectionEndsTheSession) {
  ASSERT_EQ(Search(Request("find", "s1", R"(,"findString":"Hello")")), kFoundOne);
  doc().SetSelected(doc().FindByName("O").at(0), true);
  EXPECT_NE(Search(Request("prepareRestore", "s1")).find(R"("clearSelection":false)"), std::string::npos);
  EXPECT_EQ(Search(Request("restore", "s1", R"(,"clearToken":"clear-1")")), Error("查找选区记录已变化，请重新选择对象"));
}

// With s0 to s7 held, a ninth find is refused, and so is a find under s0 although that id is
// already held: at the limit, an id has to be forgotten before it can be used again.
TEST_F(TextSearchTest, EightSessionsAtMostAndAnotherDocumentDropsThem) {
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Search(Request("find", std::string("s") + std::to_string(i), R"(,"findString":"Hello")")), kFoundOne);
  }
  EXPECT_EQ(Search(Request("find", "s8", R"(,"findString":"Hello")")), Error("查找会话未释放，请结束上一批查找"));
  EXPECT_EQ(Search(Request("find", "s0", R"(,"findString":"Hello")")), Error("查找会话未释放，请结束上一批查找"));
  EXPECT_EQ(Search(Request("forget", "s0")).find("success") != std::string::npos, true);
  EXPECT_EQ(Search(Request("find", "s0", R"(,"findString":"Hello")")), kFoundOne);
  host().AddDocument(simhost::ReadDocumentJson(kDocument));
  for (const char* n : {"G", "C", "T"}) doc().SetSelected(doc().FindByName(n).at(0), true);
  // The first request under the other document drops every session.
  EXPECT_NE(Search(Request("prepareRestore", "s1")).find(R"("clearSelection":false)"), std::string::npos);
  // s8 was refused while eight sessions were held and is accepted now, which shows that the old
  // ones no longer count.
  EXPECT_EQ(Search(Request("find", "s8", R"(,"findString":"Hello")")), kFoundOne);
}

// Had the nested useRegex been read, the reply would be the refusal of regular expressions in the
// table below, and a nested findString would not match "Hello". A count of 1 rules out both, and
// the state is checked as well.
TEST_F(TextSearchTest, OnlyTheTopLevelKeysReachTheSearch) {
  // A nested "useRegex" and "findString" cannot steer Find Text.
  EXPECT_EQ(Search(Request("find", "s1", R"(,"findString":"Hello","x":{"useRegex":true,"findString":"(a+)+$"})")),
            kFoundOne);
  EXPECT_FALSE(pexa::CurrentFindState().useRegex);
  EXPECT_EQ(pexa::CurrentFindState().findString, "Hello");
}

TEST_F(TextSearchTest, RefusalsAndAnswersWithoutASession) {
  struct Case {
    std::string request;
    std::string reply;
  };
  // Apart from the last, these are well-formed JSON, refused for what they ask. A session id of
  // 257 characters gets the same answer as a missing one. The empty request fails earlier, in the
  // parser, whose message is passed on as it is.
  const Case cases[] = {
      {R"({"protocol":2,"action":"probe"})", Error("不支持的原生查找协议")},
      {R"({"protocol":1,"action":"seek","sessionId":"s"})", Error("原生查找操作无效")},
      {R"({"protocol":1,"action":"find"})", Error("查找会话无效")},
      {Request("find", std::string(257, 's'), R"(,"findString":"Hello")"), Error("查找会话无效")},
      {Request("find", "s", R"(,"findString":"Hello","useRegex":true)"), Error("此原生查找路径仅支持普通文本")},
      {Request("find", "s", R"(,"findString":"")"), Error("请输入查找内容")},
      {Request("restore", "s"), Error("查找选区记录已变化，请重新选择对象")},
      {"", Error("Missing JSON value")},
  };
  // Compared after each case, so that a refusal which changes the document is pinned to its
  // request.
  const std::string before = Written();
  for (const Case& c : cases) {
    // Cut to 80 characters so that the long session id does not fill the trace.
    SCOPED_TRACE(c.request.substr(0, 80));
    EXPECT_EQ(Search(c.request), c.reply);
    EXPECT_EQ(Written(), before);
  }
  // Finding nothing is a success with count 0 and its own message, not an error.
  EXPECT_EQ(Search(Request("find", "s", R"(,"findString":"absent")")),
            R"({"data":{"backend":"rur","count":0,"durationMs":D,"nativeFallback":0,"protocol":1,"supported":true,)"
            R"("validCount":0},"msg":"未找到匹配文本","type":"success"})");
  // A path with only some anchors selected cannot be reselected exactly.
  ClearSelection();
  // Marks one anchor of P1 and leaves its others alone, which SetSelected on the whole object
  // could not do.
  doc().art(doc().FindByName("P1").at(0))->segments[0].selection = 1;
  doc().SetSelected(doc().FindByName("T").at(0), true);
  // T is selected and holds "Hello", so a match was there to be found. The partly selected path
  // alone turns the answer into "supported":false.
  EXPECT_NE(Search(Request("find", "s", R"(,"findString":"Hello")")).find(R"("supported":false)"), std::string::npos);
}

}  // namespace
