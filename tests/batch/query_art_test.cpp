// Query Art as the panel sends it: the lenient request, the walk with its visited set, the
// hidden and locked rules, the spot filters on paths only, and the hand-written reply.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/batch/batch_host_test.h"

namespace {

// A group of two spot-filled paths, a hidden path, a locked text frame, a compound path of spot
// paths and a process-filled path far out.
constexpr char kDocument[] = R"({"format": "pexa-document", "version": 1, "artboards": [{"name": "A", "bounds": [0, 300, 300, 0]}],
  "customColors": [{"name": "Gold", "cmyk": [0, 0.2, 1, 0]}, {"name": "Silver", "cmyk": [0, 0, 0, 0.3]}],
  "stories": [{"text": "caption"}],
  "layers": [{"name": "L1", "art": [
    {"kind": "group", "name": "Pair", "selected": true, "children": [
      {"kind": "path", "name": "A", "closed": true, "style": {"fill": {"custom": "Gold"}},
       "segments": [{"p": [0, 0]}, {"p": [10, 0]}, {"p": [10, 10]}, {"p": [0, 10]}]},
      {"kind": "path", "name": "B", "closed": true, "style": {"fill": {"custom": "Silver"}, "stroke": {"custom": "Gold"}},
       "segments": [{"p": [20, 0]}, {"p": [30, 0]}, {"p": [30, 10]}, {"p": [20, 10]}]}]},
    {"kind": "path", "name": "Hidden", "hidden": true, "style": {"fill": {"custom": "Gold"}},
     "segments": [{"p": [0, 50]}, {"p": [5, 50]}]},
    {"kind": "text", "name": "Caption", "story": 0, "locked": true},
    {"kind": "compoundPath", "name": "Ring", "children": [
      {"kind": "path", "name": "Outer", "closed": true, "style": {"fill": {"custom": "Gold"}},
       "segments": [{"p": [40, 0]}, {"p": [60, 0]}, {"p": [60, 20]}, {"p": [40, 20]}]}]},
    {"kind": "path", "name": "Far", "selected": true, "style": {"fill": {"gray": 0.5}},
     "segments": [{"p": [123.456789, 1234567]}, {"p": [200, 1234600]}]}]}]})";

class QueryArtTest : public pexa_test::BatchHostTest {
 protected:
  // A freshly opened document per test, so selections and missing suites are set against the same
  // starting content.
  void SetUp() override { Open(kDocument); }
};

// The part of a reply from "limit" to "items", and the names in it, in order.
std::string Counts(const std::string& reply) {
  // The piece starts at "scanned" and ends before "items", so it also holds matched, limit and
  // truncated. A reply without these keys, such as an error, comes back whole and the failed
  // comparison then shows its text.
  size_t from = reply.find("\"scanned\"");
  size_t to = reply.find(",\"items\"");
  return from == std::string::npos || to == std::string::npos ? reply : reply.substr(from, to - from);
}
// Joins the reported names with commas in reply order, so one short string checks both which
// objects matched and their order. An error reply gives an empty string.
std::string Names(const std::string& reply) {
  std::string names;
  for (size_t at = reply.find("\"name\":\""); at != std::string::npos; at = reply.find("\"name\":\"", at + 1)) {
    // Eight is the length of the searched key with its colon and opening quote; the name runs from
    // there to the next quote. The spot name keys do not match, because the search wants a quote
    // directly before a lower-case name.
    size_t start = at + 8;
    if (!names.empty()) names += ',';
    names.append(reply, start, reply.find('"', start) - start);
  }
  return names;
}

// The art numbers belong to the process, so the one a test sees depends on those before it.
std::string MaskUid(const std::string& reply) { return std::regex_replace(reply, std::regex(R"("uid":[0-9]+)"), R"("uid":U)"); }

TEST_F(QueryArtTest, ASelectedPathIsReportedByteForByte) {
  // The walk of the selection scans Pair, A, B and Far, so "Far" has scan index 3, while its
  // selection index is 1 as the second selected root. Numbers carry six significant digits:
  // 123.456789 becomes 123.457 and 1234567 becomes 1.23457e+06.
  EXPECT_EQ(MaskUid(Ask("Query Art", R"({"selectOnly":true,"query":{"name":"Far"}})")),
            R"({"type":"success","msg":"ok","data":{"scope":"selection","scanned":4,"matched":1,"limit":5000,)"
            R"("truncated":false,"items":[{"uid":U,"artType":"PathArt","art_type":"PathArt","scanIndex":3,)"
            R"("selectionIndex":1,"select_index":1,"name":"Far","bounds":[123.457,1.2346e+06,200,1.23457e+06]}]}})");
}

TEST_F(QueryArtTest, TheLimitIsClampedTruncatedOrLeftAtItsDefault) {
  struct Case {
    const char* request;
    const char* counts;
  };
  // Numbers are cut to whole ones and held between 1 and 50000: 0 and minus infinity give 1, 2.9
  // gives 2, 1e9 gives 50000. A string or nan leaves the default of 5000, and so does a limit
  // inside "query". Scanning stops once the limit is reached, which is why scanned is 2 for 2.9.
  const Case cases[] = {
      {R"({"limit":0})", R"("scanned":1,"matched":1,"limit":1,"truncated":true)"},
      {R"({"limit":1e9})", R"("scanned":7,"matched":7,"limit":50000,"truncated":false)"},
      {R"({"limit":2.9})", R"("scanned":2,"matched":2,"limit":2,"truncated":true)"},
      {R"({"limit":"10"})", R"("scanned":7,"matched":7,"limit":5000,"truncated":false)"},
      {R"({"limit":nan})", R"("scanned":7,"matched":7,"limit":5000,"truncated":false)"},
      {R"({"limit":-inf})", R"("scanned":1,"matched":1,"limit":1,"truncated":true)"},
      {R"({"query":{"limit":1}})", R"("scanned":7,"matched":7,"limit":5000,"truncated":false)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(Counts(Ask("Query Art", c.request)), c.counts);
  }
}

TEST_F(QueryArtTest, FiltersComeFromTheQueryObjectAndMatchOnlyTheirKind) {
  struct Case {
    const char* request;
    const char* names;
  };
  // A "query" object replaces the outer filters, so "name" beside it is ignored. "nameContains"
  // respects case: "a" finds Pair and Far but not A. "artType" wins over "typename". "spotName"
  // accepts a fill or a stroke, and several filters must all hold, which leaves B for a Silver
  // fill with Gold somewhere. "Ring" is absent from the colour cases because its paint belongs to
  // its child path.
  const Case cases[] = {
      // The layer's group, the group and its paths, the compound path and its path, the far
      // path; the hidden path and the locked frame are not examined.
      {R"({})", "L1,Pair,A,B,Ring,Outer,Far"},
      {R"({"name":"A","query":{"name":"B"}})", "B"},
      {R"({"query":{"nameContains":"a"},"name":"Far"})", "Pair,Far"},
      {R"({"type":"compound_path"})", "Ring"},
      {R"({"artType":"Path Item","typename":"group"})", "A,B,Outer,Far"},
      {R"({"fillColor":{"typename":"Spot Color"}})", "A,B,Outer"},
      {R"({"fill":"Gold"})", "A,Outer"},
      {R"({"stroke":{"kind":"spot","name":"Gold"}})", "B"},
      {R"({"spotName":"Gold"})", "A,B,Outer"},
      {R"({"fill":"Silver","spotName":"Gold"})", "B"},
      {R"({"includeHidden":true,"includeLocked":true,"fill":"Gold"})", "A,Hidden,Outer"},
      {R"({"includeLocked":true,"type":"text"})", "Caption"},
      {R"({"recurse":false,"selectOnly":true})", "Pair,Far"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(Names(Ask("Query Art", c.request)), c.names);
  }
}

TEST_F(QueryArtTest, SpotNamesAreReportedWithAColourFilter) {
  const std::string reply = Ask("Query Art", R"({"selectOnly":true,"spot":"Gold"})");
  // B spans 20 to 30 and 0 to 10; its stroke is 1 wide and adds 0.5 on each side, giving 19.5,
  // 10.5, 30.5 and -0.5. Both spot names are listed although the filter asked for one.
  EXPECT_NE(reply.find(R"("name":"B","bounds":[19.5,10.5,30.5,-0.5],"fillSpotName":"Silver","strokeSpotName":"Gold"})"),
            std::string::npos)
      << reply;
  // A is not marked itself; it takes the index 0 of its selected group "Pair".
  EXPECT_NE(reply.find(R"("selectionIndex":0,"select_index":0,"name":"A")"), std::string::npos) << reply;
}

TEST_F(QueryArtTest, ObjectsKeepTheirNumberOverRequests) {
  const std::string first = Ask("Query Art", R"({"name":"Outer"})");
  // A query over everything comes in between, so the number has to survive other objects being
  // listed too.
  Ask("Query Art", R"({})");
  // The uid is left unmasked here, unlike in the byte-for-byte test, because its stability is the
  // point.
  EXPECT_EQ(Ask("Query Art", R"({"name":"Outer"})"), first);
  // An object outside the selection carries the index -1 in both spellings.
  EXPECT_NE(first.find(R"("selectionIndex":-1,"select_index":-1)"), std::string::npos) << first;
}

TEST_F(QueryArtTest, RefusalsAnswerTheirText) {
  struct Case {
    const char* request;
    const char* reply;
  };
  // The third case also shows that the lower-case key "strokecolor" is understood inside "query",
  // and that a colour's kind may be given as "type".
  const Case cases[] = {
      {R"({"type":"ellipse"})", R"({"type":"error","msg":"Unsupported art type query: ellipse"})"},
      {R"({"fillColor":{"typename":"RGBColor"}})",
       R"({"type":"error","msg":"Only spot color query is supported for fillcolor/strokeColor"})"},
      {R"({"query":{"strokecolor":{"type":"gray"}}})",
       R"({"type":"error","msg":"Only spot color query is supported for fillcolor/strokeColor"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(Ask("Query Art", c.request), c.reply);
  }
}

TEST_F(QueryArtTest, NothingSelectedAndAMissingSuiteGiveTheirEnvelopes) {
  doc().DeselectAll();
  // An empty selection is refused with its own text instead of giving a success without items.
  EXPECT_EQ(Ask("Query Art", R"({"selectOnly":true})"), R"({"type":"error","msg":"No selected object"})");
  // Taking away one suite makes the request fail after others may already have been acquired; the
  // loop below checks that those were given back.
  suites().SetMissing("AI Custom Color Suite", 8);
  EXPECT_EQ(Ask("Query Art", R"({})"), R"({"type":"error","msg":"Unable to query art"})");
  for (const char* name : {"AI Art Suite", "AI Matching Art Suite", "AI MdMemory Suite", "AI Path Style Suite"}) {
    SCOPED_TRACE(name);
    // Uses are counted per name and version, so each name needs the version belonging to it; the
    // last branch, 3, is for the memory suite.
    const int version = std::string(name) == "AI Art Suite" ? 19 : std::string(name) == "AI Path Style Suite" ? 13
                        : std::string(name) == "AI Matching Art Suite" ? 7 : 3;
    EXPECT_EQ(suites().Acquisitions(name, version), suites().Releases(name, version));
  }
}

}  // namespace
