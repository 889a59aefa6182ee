// Text Operations driven as the panel drives it: probe, reads, target capture, measurement,
// format patches and edits on a document of point and area frames, with exact replies, the
// document read back after every write and every fault rolled back.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_text_frame.h"
#include "sdk/suites/ate_text_range.h"
#include "simhost/document/bounds.h"
#include "simhost/suites/ate_faults.h"
#include "simhost/text/layout.h"
#include "tests/text/text_host_test.h"

namespace {

using pexa_test::TextOpsError;
using simhost::Json;
using Call = simhost::TextEngineFaults::Call;

// In decimal this is 1313820741, the number the expected "SDK" messages below carry.
constexpr ASErr kRefused = 0x4E4F5045;  // 'NOPE'

// Point frames (12 pt DejaVu Sans unless a run says otherwise), an area frame whose text wraps,
// one too small to hold a line, and an indented paragraph; all selected.
constexpr char kDocument[] = R"({"format": "pexa-document", "version": 1,
  "artboards": [{"name": "A", "bounds": [0, 400, 400, 0]}],
  "stories": [
    {"text": "Hello"},
    {"text": "a😀b"},
    {"text": "x😀", "chars": [{"length": 2}, {"length": 1, "fontSize": 20}]},
    {"text": "wrap these words please", "chars": [{"length": 23, "fontSize": 10}]},
    {"text": "Indented", "paragraphs": [{"length": 8, "startIndent": 20}]},
    {"text": "Styled", "chars": [{"length": 3, "font": "DejaVu Serif"}, {"length": 3}]},
    {"text": "tiny"}],
  "layers": [{"name": "L1", "art": [
    {"kind": "text", "name": "Greeting", "story": 0, "selected": true, "matrix": [1, 0, 0, 1, 10, 300]},
    {"kind": "text", "story": 1, "selected": true, "matrix": [1, 0, 0, 1, 10, 250]},
    {"kind": "text", "story": 2, "selected": true, "matrix": [1, 0, 0, 1, 10, 200]},
    {"kind": "text", "story": 3, "type": "area", "selected": true, "closed": true,
     "segments": [{"p": [10, 150]}, {"p": [70, 150]}, {"p": [70, 50]}, {"p": [10, 50]}]},
    {"kind": "text", "story": 4, "selected": true, "matrix": [1, 0, 0, 1, 200, 300]},
    {"kind": "text", "story": 5, "selected": true, "matrix": [1, 0, 0, 1, 200, 250]},
    {"kind": "text", "story": 6, "type": "area", "selected": true, "closed": true,
     "segments": [{"p": [200, 102]}, {"p": [260, 102]}, {"p": [260, 100]}, {"p": [200, 100]}]}]}]})";

// A document of `count` selected point frames, each holding `text`.
std::string FramesDocument(size_t count, const std::string& text) {
  // Frames stand in rows of 40, ten points apart: frame 41 is at (10, 10). The distinct places
  // matter because a target is identified by text and bounds, and all the frames share one text.
  // The text goes into the JSON as it is, so it must not need escaping.
  std::string stories, art;
  for (size_t i = 0; i < count; ++i) {
    stories += std::string(i ? "," : "") + R"({"text":")" + text + R"("})";
    art += std::string(i ? "," : "") + R"({"kind":"text","selected":true,"story":)" + std::to_string(i) +
           R"(,"matrix":[1,0,0,1,)" + std::to_string(i % 40 * 10) + "," + std::to_string(i / 40 * 10) + "]}";
  }
  return R"({"format":"pexa-document","version":1,"artboards":[{"name":"A","bounds":[0,400,400,0]}],"stories":[)" + stories + R"(],"layers":[{"name":"L","art":[)" +
         art + "]}]}";
}

// The items are passed as JSON text, brackets included. The token "t" is the one that Success and
// the default of TextOpsError expect back.
std::string Request(const std::string& mode, const std::string& items) {
  return R"({"protocol":1,"token":"t","mode":")" + mode + R"(","items":)" + items + "}";
}

// The effective features of an unformatted character as a read reports them. Scale is in percent
// here, while the document file stores a factor, so 100 stands for 1 there.
const char kPlain[] = R"({"horizontalScale":100,"rotation":0,"size":12,"tracking":0})";

// Replies are compared as exact strings with their keys in alphabetical order, so the data passed
// in must hold only keys that sort before "protocol". Replies with "ready", which sorts after it,
// are written out in the tests.
std::string Success(const std::string& data) {
  return R"({"data":{)" + data + R"(,"protocol":1,"token":"t"},"type":"success"})";
}

// A target is named by the text and bounds it had at an earlier read. The fixture keeps those
// bounds in bounds_, and a test that changes a frame's geometry must clear them before it names
// that frame again, or the target no longer matches.
class TextOperationsTest : public pexa_test::TextHostTest {
 protected:
  void SetUp() override { Open(kDocument); }

  // The bounds of each selected frame by its text, as the panel's first read gives them.
  std::map<std::string, std::string> Snapshot() {
    // Keyed by text, so frames with equal text share one entry and the last one read wins.
    std::map<std::string, std::string> bounds;
    Json reply = Json::Parse(TextOps(R"({"protocol":1,"token":"t","mode":"read"})"));
    for (const Json& item : reply.Find("data")->Find("items")->AsArray())
      bounds[item.Find("text")->AsString()] = item.Find("bounds")->Dump();
    return bounds;
  }
  // One item naming the frame of `text` by its snapshot, with `ranges`.
  std::string Item(const std::string& text, const std::string& ranges, const std::string& extra = "") {
    // The first call sends a read request of its own. Tests that install a fault therefore build
    // their items, or take a snapshot, beforehand. The text must be that of a selected frame,
    // since an unknown one would yield empty bounds and broken JSON. Anything in extra has to
    // start with a comma.
    if (bounds_.empty()) bounds_ = Snapshot();
    return R"({"text":")" + text + R"(","bounds":)" + bounds_[text] + extra + R"(,"ranges":)" + ranges + "}";
  }
  std::string One(const std::string& mode, const std::string& text, const std::string& ranges) {
    return TextOps(Request(mode, std::string("[") + Item(text, ranges) + "]"));
  }
  // The character runs of the story of the frame `index` of the document as written.
  std::string Chars(size_t story) {
    // Working from the written file shows the runs as they are stored, including a feature set
    // explicitly to its default value. A story without stored runs is given as "plain".
    Json written = Json::Parse(Written());
    const Json& s = written.Find("stories")->AsArray().at(story);
    const Json* chars = s.Find("chars");
    return s.Find("text")->AsString() + " " + (chars ? chars->Dump() : "plain");
  }
  simhost::ArtId Named(const std::string& name) { return doc().FindByName(name).at(0); }
  simhost::ArtId Frame(size_t index) { return doc().art(doc().layers().at(0).group)->children().at(index); }

  std::map<std::string, std::string> bounds_;
};

// The probe needs neither token nor mode, and its reply has no token. The character and snapshot
// limits it announces are the ones the tests below run into.
TEST_F(TextOperationsTest, AProbeAnswersTheLimitsWithoutAToken) {
  EXPECT_EQ(TextOps(R"({"protocol":1,"probe":true})"),
            R"({"data":{"edit":1,"format":true,"maxCharacters":12000,"maxRanges":1200,"maxSnapshotBytes":8192,)"
            R"("maxTargets":300,"measure":true,"protocol":1,"read":true},"type":"success"})");
}

TEST_F(TextOperationsTest, TheRequestIsReadStrictly) {
  struct Case {
    std::string request;
    std::string reply;
  };
  const std::string token100(100, 'k');
  // The token in each error reply tells how far reading got. Faults found before the token was
  // accepted are answered with an empty one, such as a wrong protocol or an unknown field; a bad
  // mode or item list comes later and echoes "t". A token may have 100 bytes, so the one with an
  // "x" added is refused.
  const Case cases[] = {
      {R"({"protocol":2,"token":"t","mode":"read"})", TextOpsError("Unsupported text protocol", "")},
      {R"({"token":"t","mode":"read"})", TextOpsError("Unsupported text protocol", "")},
      {R"({"protocol":1,"token":"t","mode":"read","x":1})", TextOpsError("Unknown field: x", "")},
      {R"({"protocol":1,"probe":1})", TextOpsError("Expected boolean", "")},
      {R"({"protocol":1,"token":"","mode":"read"})", TextOpsError("Invalid text request token", "")},
      {R"({"protocol":1,"token":")" + token100 + R"(x","mode":"read"})", TextOpsError("Invalid text request token", "")},
      {R"({"protocol":1,"token":"t","mode":"write"})", TextOpsError("Invalid text operation")},
      {R"({"protocol":1,"token":"t"})", TextOpsError("Missing field: mode")},
      {R"({"protocol":1,"token":"t","mode":"measure"})", TextOpsError("Missing field: items")},
      {R"({"protocol":1,"token":"t","mode":"read","items":[]})", TextOpsError("Invalid text target list")},
      {"[1", TextOpsError("Truncated JSON", "")},
  };
  const std::string before = Written();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(TextOps(c.request), c.reply);
  }
  // 1.0 is the protocol; a 100-byte token is echoed.
  EXPECT_NE(TextOps(R"({"protocol":1.0,"token":")" + token100 + R"(","mode":"read"})").find(token100), std::string::npos);
  EXPECT_EQ(Written(), before);
}

TEST_F(TextOperationsTest, AReadWithoutItemsGivesEachSelectedFrameItsTextAndBounds) {
  Json reply = Json::Parse(TextOps(R"({"protocol":1,"token":"t","mode":"read"})"));
  const auto& items = reply.Find("data")->Find("items")->AsArray();
  const std::vector<std::string> texts{"Hello", "a😀b", "x😀", "wrap these words please", "Indented", "Styled", "tiny"};
  ASSERT_EQ(items.size(), texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i]);
    EXPECT_EQ(items[i].Find("text")->AsString(), texts[i]);
    // The expected bounds come from the host's own geometry code. Comparing them as doubles also
    // shows that the reply doesn't round them, which matters because the panel sends these numbers
    // back to identify the frame.
    simhost::BoundsOptions geometry;
    geometry.skipGuides = true;
    std::optional<simhost::Rect> r = simhost::ArtBounds(doc(), Frame(i), geometry);
    ASSERT_TRUE(r.has_value());
    const auto& b = items[i].Find("bounds")->AsArray();
    EXPECT_DOUBLE_EQ(b[0].AsNumber(), r->left);
    EXPECT_DOUBLE_EQ(b[1].AsNumber(), r->top);
    EXPECT_DOUBLE_EQ(b[2].AsNumber(), r->right);
    EXPECT_DOUBLE_EQ(b[3].AsNumber(), r->bottom);
  }
}

TEST(TextOperationsLimits, FiveHundredSelectedFramesAreReadAndOneMoreIsRefused) {
  for (size_t count : {size_t{500}, size_t{501}}) {
    SCOPED_TRACE(count);
    // Every count needs a host of its own, so the fixture is created by hand inside the loop.
    // TestBody is pure virtual in the test base class and has to be defined for that, and the
    // using lines make the protected helpers callable from outside.
    struct Host : pexa_test::TextHostTest {
      void TestBody() override {}
      using TextHostTest::Open;
      using TextHostTest::TextOps;
    } host;
    host.Open(FramesDocument(count, "f"));
    const std::string reply = host.TextOps(R"({"protocol":1,"token":"t","mode":"read"})");
    if (count == 500)
      EXPECT_EQ(reply.find(R"("type":"success")") != std::string::npos, true) << reply.substr(0, 200);
    else
      EXPECT_EQ(reply, TextOpsError("Select at most 500 text frames"));
  }
}

TEST(TextOperationsLimits, AReadOfAllFramesStopsPast120000Bytes) {
  struct Case {
    std::string extra;
    bool passes;
  };
  // Four times 30,000 is exactly 120,000 bytes and passes; the fifth frame's single "x" makes
  // 120,001. No frame goes over the separate limit of 30,000 units, so the total alone decides.
  for (const Case& c : {Case{"", true}, Case{"x", false}}) {
    struct Host : pexa_test::TextHostTest {
      void TestBody() override {}
      using TextHostTest::Open;
      using TextHostTest::TextOps;
    } host;
    // Four frames of 30,000 bytes, and one more byte in a fifth.
    std::string doc = FramesDocument(4, std::string(30000, 'w'));
    if (!c.extra.empty()) {
      doc = FramesDocument(5, std::string(30000, 'w'));
      // The frame texts are separated by JSON punctuation, so the last run of 30,000 letters is
      // exactly the text of the fifth frame.
      const size_t last = doc.rfind(std::string(30000, 'w'));
      doc.replace(last, 30000, c.extra);
    }
    host.Open(doc);
    const std::string reply = host.TextOps(R"({"protocol":1,"token":"t","mode":"read"})");
    if (c.passes)
      EXPECT_NE(reply.find(R"("type":"success")"), std::string::npos);
    else
      EXPECT_EQ(reply, TextOpsError("Text read exceeds size limit"));
  }
}

TEST_F(TextOperationsTest, AReadGivesOneEntryPerUtf16UnitFromTheEffectiveFeatures) {
  const std::string plain = kPlain;
  // The emoji takes two UTF-16 units, so the text has four. The reply has an entry for each half
  // of the pair, which keeps its list in step with the panel's offsets.
  EXPECT_EQ(One("read", "a😀b", R"([{"start":0,"end":4}])"),
            Success(R"("items":[{"ranges":[{"characters":[)" + plain + "," + plain + "," + plain + "," + plain +
                    "]}]}]"));
  // Offset 2 lies between the two halves of the emoji, so the range is refused and not widened.
  EXPECT_EQ(One("read", "a😀b", R"([{"start":2,"end":4}])"), TextOpsError("Text range splits a UTF-16 character"));
  // Here the halves have different sizes, 12 and 20. They are one character and can't be given a
  // single value.
  EXPECT_EQ(One("read", "x😀", R"([{"start":1,"end":3}])"), TextOpsError("Unresolved font size"));
  // Each character is read alone, so a range over differing features reads.
  EXPECT_EQ(One("read", "x😀", R"([{"start":0,"end":1}])"),
            Success(R"("items":[{"ranges":[{"characters":[)" + plain + "]}]}]"));
  EXPECT_EQ(One("read", "Hello", "[]"), Success(R"("items":[{"ranges":[]}])"));
}

// A document of one selected point frame "x😀" whose last unit carries `run`.
std::string SplitPairDocument(const std::string& run) {
  // The text has three units. The first run covers "x" and the first half of the emoji, the second
  // run only its other half, so the given feature differs inside one character.
  return R"({"format":"pexa-document","version":1,"artboards":[{"name":"A","bounds":[0,400,400,0]}],)"
         R"("stories":[{"text":"x😀","chars":[{"length":2},{"length":1,)" + run + R"(}]}],)"
         R"("layers":[{"name":"L","art":[{"kind":"text","story":0,"selected":true,"matrix":[1,0,0,1,10,10]}]}]})";
}

TEST(TextOperationsRead, AFeatureThatDiffersInsideOneCodePointIsUnresolved) {
  struct Case {
    const char* run;
    const char* msg;
  };
  // In the last case both size and rotation are split. Size is reported although the run names
  // rotation first, so the answer follows the plug-in's order of checks.
  const Case cases[] = {
      {R"("tracking":5)", "Unresolved tracking"},
      {R"("fontSize":20)", "Unresolved font size"},
      {R"("horizontalScale":2)", "Unresolved horizontal scale"},
      {R"("characterRotation":5)", "Unresolved character rotation"},
      // Checked in that order.
      {R"("characterRotation":5,"fontSize":20)", "Unresolved font size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run);
    struct Host : pexa_test::TextHostTest {
      void TestBody() override {}
      using TextHostTest::Open;
      using TextHostTest::TextOps;
    } host;
    host.Open(SplitPairDocument(c.run));
    // The run's feature can change the frame's size, so the bounds are read anew for each document
    // before the target is named by them.
    Json read = Json::Parse(host.TextOps(R"({"protocol":1,"token":"t","mode":"read"})"));
    const std::string bounds = read.Find("data")->Find("items")->AsArray()[0].Find("bounds")->Dump();
    const std::string item = R"([{"text":"x😀","bounds":)" + bounds + R"(,"ranges":[{"start":1,"end":3}]}])";
    EXPECT_EQ(host.TextOps(Request("read", item)), TextOpsError(c.msg));
  }
}

TEST_F(TextOperationsTest, ARotationPatchTurnsTheGlyphsAndReadsBack) {
  // Gives the left edge of the measured ink. It goes through One, so it depends on bounds_ being
  // current when it is called.
  auto inkLeft = [&] {
    Json r = Json::Parse(One("measure", "Hello", R"([{"start":0,"end":5}])"));
    return r.Find("data")->Find("items")->AsArray()[0].Find("ranges")->AsArray()[0].Find("bounds")->AsArray()[0].AsNumber();
  };
  // The frame's text starts at x = 10 and the upright "H" has its ink at or right of that point.
  EXPECT_GE(inkLeft(), 10);
  ASSERT_NE(One("format", "Hello", R"([{"start":0,"end":5,"set":{"rotation":90}}])").find("success"), std::string::npos);
  bounds_.clear();  // the frame's bounds turned with its glyphs
  EXPECT_EQ(One("read", "Hello", R"([{"start":4,"end":5}])"),
            Success(R"("items":[{"ranges":[{"characters":[{"horizontalScale":100,"rotation":90,"size":12,"tracking":0}]}]}])"));
  // Turned a quarter counter-clockwise about its origin, the "H" lies left of where the text starts.
  EXPECT_LT(inkLeft(), 5);
}

TEST(TextOperationsCollect, FramesInsideTheSelectionAreFoundOnceEach) {
  struct Host : pexa_test::TextHostTest {
    void TestBody() override {}
    using TextHostTest::Open;
    using TextHostTest::TextOps;
  } host;
  // A selected group holding two frames (one of them selected too) and a path, and a frame nested
  // in a clip group; an unselected frame beside them.
  host.Open(R"({"format":"pexa-document","version":1,"artboards":[{"name":"A","bounds":[0,400,400,0]}],
    "stories":[{"text":"one"},{"text":"two"},{"text":"deep"},{"text":"apart"}],
    "layers":[{"name":"L","art":[
      {"kind":"group","selected":true,"children":[
        {"kind":"text","story":0,"selected":true,"matrix":[1,0,0,1,0,10]},
        {"kind":"path","selected":true,"segments":[{"p":[0,0]},{"p":[5,5]}]},
        {"kind":"group","selected":true,"children":[{"kind":"text","story":2,"selected":true,"matrix":[1,0,0,1,0,50]}]},
        {"kind":"text","story":1,"selected":true,"matrix":[1,0,0,1,0,30]}]},
      {"kind":"text","story":3,"matrix":[1,0,0,1,200,30]}]}]})");
  // The reply follows document order and goes into groups where they stand, hence "deep" before
  // "two". The frames are selected both themselves and through their group, yet each is listed
  // once; the unselected "apart" is left out.
  Json read = Json::Parse(host.TextOps(R"({"protocol":1,"token":"t","mode":"read"})"));
  std::vector<std::string> texts;
  for (const Json& item : read.Find("data")->Find("items")->AsArray()) texts.push_back(item.Find("text")->AsString());
  EXPECT_EQ(texts, (std::vector<std::string>{"one", "deep", "two"}));
}

// Stands in the text range suite's size: from the `after`-th call on it answers one unit more.
struct GrowingSize {
  // A suite slot holds a plain function pointer with no place for context, so the original
  // function and the counters have to be static.
  static inline ATEErr (*host)(ATETextRangeRef, int32_t*) = nullptr;
  static inline int calls = 0;
  static inline int after = 0;
  static ATEErr Size(ATETextRangeRef range, int32_t* size) {
    const ATEErr code = host(range, size);
    // The count goes up on every call, failed ones included, because it is raised before the code
    // is looked at. With after at 1 and a text of three units, the first call answers 3 and the
    // second 4.
    if (++calls > after && code == kATENoError) ++*size;
    return code;
  }
};

TEST(TextOperationsCapture, ASnapshotWhoseLengthDiffersFromTheFramesIsRefused) {
  struct Host : pexa_test::TextHostTest {
    void TestBody() override {}
    using TextHostTest::Open;
    using TextHostTest::TextOps;
    using TextHostTest::host;
  } fixture;
  fixture.Open(FramesDocument(1, "abc"));
  // The bounds are read before the slot is replaced, so that this request neither sees the false
  // size nor uses up the one call that answers truthfully.
  Json read = Json::Parse(fixture.TextOps(R"({"protocol":1,"token":"t","mode":"read"})"));
  const std::string bounds = read.Find("data")->Find("items")->AsArray()[0].Find("bounds")->Dump();
  simhost::SuiteRegistry& suites = fixture.host().Suites();
  GrowingSize::host = reinterpret_cast<ATEErr (*)(ATETextRangeRef, int32_t*)>(suites.Slot(kATETextRangeSuite, 1, 8));
  GrowingSize::after = 1;  // the frame's text is read whole; its size then reads one more
  suites.SetSlot(kATETextRangeSuite, 1, 8, reinterpret_cast<SPSuiteFn>(&GrowingSize::Size));
  // The range list is empty, so it can't be a range that fails: the refusal comes from capturing
  // the target.
  EXPECT_EQ(fixture.TextOps(Request("read", R"([{"text":"abc","bounds":)" + bounds + R"(,"ranges":[]}])")),
            TextOpsError("Text snapshot encoding changed"));
}

TEST_F(TextOperationsTest, ReadRangesAreChecked) {
  struct Case {
    std::string ranges;
    const char* msg;
  };
  // "Hello" has five units, so 5 is the last end allowed and 6 is refused. Fields are strict per
  // mode: "metric" belongs to measuring and is unknown in a read.
  const Case cases[] = {
      {R"([{"start":0,"end":6}])", "Invalid text field: end"},
      {R"([{"start":-1,"end":2}])", "Invalid text field: start"},
      {R"([{"start":0.5,"end":2}])", "Text offsets/tracking must be integers"},
      {R"([{"start":2,"end":2}])", "Empty/reversed text range"},
      {R"([{"start":0,"end":2,"metric":"ink"}])", "Unknown field: metric"},
      {R"([{"start":0}])", "Missing field: end"},
      {R"({"start":0})", "Expected text ranges"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ranges);
    EXPECT_EQ(One("read", "Hello", c.ranges), TextOpsError(c.msg));
  }
}

// A document for the capture checks: twins at one place, a frame in a locked and one in a hidden
// group, path text, a story threaded through two area frames and a named frame.
std::string CaptureDocument() {
  // The twins agree in text and position and so in bounds, which leaves nothing to tell them
  // apart. Of the two threaded area frames only the first is selected, so linking has to be
  // detected from the story and not from the selection.
  return R"({"format":"pexa-document","version":1,"artboards":[{"name":"A","bounds":[0,400,400,0]}],
  "stories":[{"text":"twin"},{"text":"twin"},{"text":"locked"},{"text":"hidden"},{"text":"on path"},
             {"text":"threaded text runs on and on", "chars":[{"length":28,"fontSize":30}]},
             {"text":"named"}],
  "layers":[{"name":"L","art":[
    {"kind":"text","story":0,"selected":true,"matrix":[1,0,0,1,0,300]},
    {"kind":"text","story":1,"selected":true,"matrix":[1,0,0,1,0,300]},
    {"kind":"group","locked":true,"children":[{"kind":"text","story":2,"selected":true,"matrix":[1,0,0,1,0,250]}]},
    {"kind":"group","hidden":true,"children":[{"kind":"text","story":3,"selected":true,"matrix":[1,0,0,1,0,200]}]},
    {"kind":"text","story":4,"type":"path","selected":true,"segments":[{"p":[0,100]},{"p":[200,100]}]},
    {"kind":"text","story":5,"type":"area","thread":0,"selected":true,"closed":true,
     "segments":[{"p":[0,80]},{"p":[50,80]},{"p":[50,40]},{"p":[0,40]}]},
    {"kind":"text","story":5,"type":"area","thread":1,"closed":true,
     "segments":[{"p":[100,80]},{"p":[150,80]},{"p":[150,40]},{"p":[100,40]}]},
    {"kind":"text","story":6,"name":"Label","selected":true,"matrix":[1,0,0,1,300,300]}]}]})";
}

TEST_F(TextOperationsTest, TargetsAreMatchedByTextBoundsAndName) {
  // SetUp has already opened the usual document and started the plug-in; this call only opens
  // another one. The snapshot must follow it, since bounds of the first document would match
  // nothing here.
  Open(CaptureDocument());
  bounds_ = Snapshot();
  Json named = Json::Parse(bounds_["named"]);
  // Works on a copy and moves just the left edge, so a single coordinate decides whether the frame
  // still matches.
  auto shifted = [&](double by) {
    Json b = named;
    b.AsArray()[0] = Json(b.AsArray()[0].AsNumber() + by);
    return b.Dump();
  };
  struct Case {
    std::string item;
    std::string reply;
  };
  const std::string read = Success(R"("items":[{"ranges":[{"characters":[)" + std::string(kPlain) + "]}]}]");
  const std::string range = R"(,"ranges":[{"start":0,"end":1}]})";
  // An edge may differ by 0.05 points but not by 0.0501. A name is optional, yet once given it is
  // compared even when empty, so "" doesn't match the frame called "Label". A frame that is
  // locked, hidden, on a path or linked is refused with its own message, which shows that it was
  // found first. The 8193-byte text is refused for its length, although no frame has it.
  const Case cases[] = {
      {R"({"text":"named","bounds":)" + bounds_["named"] + R"(,"name":"Label")" + range, read},
      {R"({"text":"named","bounds":)" + bounds_["named"] + R"(,"name":"Other")" + range,
       TextOpsError("Selected text/bounds changed")},
      {R"({"text":"named","bounds":)" + bounds_["named"] + R"(,"name":"")" + range,
       TextOpsError("Selected text/bounds changed")},
      {R"({"text":"named","bounds":)" + shifted(0.05) + range, read},
      {R"({"text":"named","bounds":)" + shifted(0.0501) + range, TextOpsError("Selected text/bounds changed")},
      // "bounds" is read only for frames with the same text.
      {R"({"text":"nothing","bounds":"bad")" + range, TextOpsError("Selected text/bounds changed")},
      {R"({"text":"named","bounds":[1,2,3])" + range, TextOpsError("Invalid text bounds")},
      {R"({"text":"named","bounds":[1,2,3,"4"])" + range, TextOpsError("Expected number")},
      {R"({"text":"named")" + range, TextOpsError("Missing field: bounds")},
      {R"({"text":"named","bounds":)" + bounds_["named"] + R"(,"colour":1)" + range, TextOpsError("Unknown field: colour")},
      {R"({"text":"twin","bounds":)" + bounds_["twin"] + range,
       TextOpsError("Ambiguous text snapshot; select distinct frames")},
      {R"({"text":"locked","bounds":)" + bounds_["locked"] + range,
       TextOpsError("Text or its parent is hidden or locked")},
      {R"({"text":"hidden","bounds":)" + bounds_["hidden"] + range,
       TextOpsError("Text or its parent is hidden or locked")},
      {R"({"text":"on path","bounds":)" + bounds_["on path"] + range, TextOpsError("Path text is unsupported")},
      {R"({"text":"threaded text runs on and on","bounds":)" + bounds_["threaded text runs on and on"] + range,
       TextOpsError("Linked stories are unsupported")},
      {R"({"text":")" + std::string(8193, 'b') + R"(","bounds":[0,0,0,0])" + range,
       TextOpsError("Text snapshot exceeds 8192 bytes")},
  };
  const std::string before = Written();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item.substr(0, 120));
    EXPECT_EQ(TextOps(Request("read", std::string("[") + c.item + "]")), c.reply);
  }
  const std::string item = R"({"text":"named","bounds":)" + bounds_["named"] + range;
  // Both items match the same frame. Their ranges would otherwise escape the overlap checks, which
  // work within one target.
  EXPECT_EQ(TextOps(Request("read", std::string("[") + item + "," + item + "]")), TextOpsError("Duplicate text target"));
  EXPECT_EQ(Written(), before);
}

TEST(TextOperationsLimits, AFrameOf30000UnitsIsReadAndOneOf30001FailsTheRequest) {
  // The letters are ASCII, so units and bytes are equal here. A single frame that is too long
  // fails the entire read and is not skipped.
  for (size_t units : {size_t{30000}, size_t{30001}}) {
    SCOPED_TRACE(units);
    struct Host : pexa_test::TextHostTest {
      void TestBody() override {}
      using TextHostTest::Open;
      using TextHostTest::TextOps;
    } host;
    host.Open(FramesDocument(1, std::string(units, 'b')));
    const std::string reply = host.TextOps(R"({"protocol":1,"token":"t","mode":"read"})");
    if (units == 30000)
      EXPECT_NE(reply.find(R"("type":"success")"), std::string::npos);
    else
      EXPECT_EQ(reply, TextOpsError("Text frame exceeds 30000 UTF-16 units"));
  }
}

TEST_F(TextOperationsTest, InkBoundsAreTheGlyphsInkLaidOutAlone) {
  const simhost::ArtId hello = Named("Greeting");
  // The reference layout is made by the host from the untouched frame. It can be compared directly
  // because each measured range starts at 0, where laying it out alone changes nothing.
  std::optional<simhost::FrameLayout> layout = simhost::LayOutFrame(doc(), hello, simhost::MachineFonts());
  ASSERT_TRUE(layout.has_value());
  const std::string before = Written();
  struct Case {
    std::string range;
    size_t from, to;
  };
  // "lastGlyph" measures just the final character of the range, so for 0 to 5 the ink is that of
  // unit 4, the "o". The other two cases show that "ink" is the default metric and that a text on
  // one line passes the singleLine check.
  for (const Case& c : {Case{R"({"start":0,"end":5})", 0, 5}, Case{R"({"start":0,"end":5,"metric":"lastGlyph"})", 4, 5},
                        Case{R"({"start":0,"end":5,"metric":"ink","singleLine":true})", 0, 5}}) {
    SCOPED_TRACE(c.range);
    Json reply = Json::Parse(One("measure", "Hello", std::string("[") + c.range + "]"));
    ASSERT_EQ(reply.Find("type")->AsString(), "success") << reply.Dump();
    const auto& b = reply.Find("data")->Find("items")->AsArray()[0].Find("ranges")->AsArray()[0].Find("bounds")->AsArray();
    std::optional<simhost::Rect> ink = simhost::InkBounds(*layout, c.from, c.to);
    ASSERT_TRUE(ink.has_value());
    EXPECT_NEAR(b[0].AsNumber(), ink->left, 0.01);
    EXPECT_NEAR(b[1].AsNumber(), ink->top, 0.01);
    EXPECT_NEAR(b[2].AsNumber(), ink->right, 0.01);
    EXPECT_NEAR(b[3].AsNumber(), ink->bottom, 0.01);
    // Measuring makes temporary art in the document; equal output shows that it was removed.
    EXPECT_EQ(Written(), before);
  }
}

TEST_F(TextOperationsTest, AMeasuredRangeIsLaidOutAloneWhereTheTextStarts) {
  // "llo" measured alone starts where "Hello" starts.
  Json whole = Json::Parse(One("measure", "Hello", R"([{"start":0,"end":5}])"));
  Json tail = Json::Parse(One("measure", "Hello", R"([{"start":2,"end":5}])"));
  auto left = [](const Json& r) {
    return r.Find("data")->Find("items")->AsArray()[0].Find("ranges")->AsArray()[0].Find("bounds")->AsArray()[0].AsNumber();
  };
  // The tolerance covers the different space that "H" and "l" leave before their ink. Measured in
  // place, "llo" would start further right by the width of "He", far more than 1.5 points at this
  // size.
  EXPECT_NEAR(left(tail), left(whole), 1.5);
  // An explicit indent of zero is applied; an absent one keeps the paragraph's 20 points.
  Json inherited = Json::Parse(One("measure", "Indented", R"([{"start":0,"end":8}])"));
  Json zero = Json::Parse(One("measure", "Indented", R"([{"start":0,"end":8,"leftIndent":0}])"));
  // The first-line indent is added to the left indent, so with 0 and 5 the line starts five points
  // in.
  Json first = Json::Parse(One("measure", "Indented", R"([{"start":0,"end":8,"leftIndent":0,"firstLineIndent":5}])"));
  EXPECT_NEAR(left(inherited) - left(zero), 20, 1e-6);
  EXPECT_NEAR(left(first) - left(zero), 5, 1e-6);
}

TEST_F(TextOperationsTest, MeasureRefusalsAndFaultsLeaveTheDocumentAsItWas) {
  struct Case {
    std::string text, range;
    std::string reply;
  };
  // The area frame is 60 points wide, so its 23 characters break into several lines. "tiny" sits
  // in a frame two points high that shows no line at all, and this gets a message of its own. The
  // largest left indent is 10000, so the case is just past it.
  const Case cases[] = {
      {"wrap these words please", R"({"start":0,"end":23,"singleLine":true})",
       TextOpsError("Text range wraps beyond one line")},
      {"tiny", R"({"start":0,"end":4,"singleLine":true})", TextOpsError("Text range is not visible")},
      {"Hello", R"({"start":0,"end":5,"metric":"box"})", TextOpsError("Invalid ink metric")},
      {"Hello", R"({"start":0,"end":5,"singleLine":1})", TextOpsError("Expected boolean")},
      {"Hello", R"({"start":0,"end":5,"leftIndent":10001})", TextOpsError("Invalid text field: leftIndent")},
      {"Hello", R"({"start":0,"end":5,"set":{}})", TextOpsError("Unknown field: set")},
  };
  const std::string before = Written();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    EXPECT_EQ(One("measure", c.text, std::string("[") + c.range + "]"), c.reply);
    EXPECT_EQ(Written(), before);
  }
  // A wrapping range still measures without the single-line check.
  EXPECT_NE(One("measure", "wrap these words please", R"([{"start":0,"end":23}])").find("success"), std::string::npos);
  // The failure hits after the measurement copy was made, while it is being turned into outlines.
  // The unchanged document below shows that the copy is removed on this path as well.
  host().Suites().SetFunctionFailure(kAITextFrameSuite, kAITextFrameSuiteVersion, 9, kRefused);
  EXPECT_EQ(One("measure", "Hello", R"([{"start":0,"end":5}])"),
            TextOpsError("Outline measurement text (SDK 1313820741)"));
  EXPECT_EQ(Written(), before);
}

// Stands in the Art suite's disposal: the `failAt`-th call from now answers 'NOPE' and keeps the art.
struct DisposeFault {
  // Static for the same reason as in GrowingSize: the function in the slot receives nothing but
  // the art handle.
  static inline AIArtDisposeFn host = nullptr;
  static inline int calls = 0;
  static inline int failAt = 0;
  static ASErr Dispose(AIArtHandle art) {
    // The failing call never reaches the host, so the art really stays in the document and isn't
    // merely reported as kept. Calls before and after it work normally.
    if (++calls == failAt) return kRefused;
    return host(art);
  }
  // Counting starts at zero with each installation, so disposals made by earlier requests don't
  // matter.
  static void Install(simhost::SuiteRegistry& suites, int nth) {
    host = reinterpret_cast<AIArtDisposeFn>(suites.Slot(kAIArtSuite, 19, 1));
    calls = 0;
    failAt = nth;
    suites.SetSlot(kAIArtSuite, 19, 1, reinterpret_cast<SPSuiteFn>(&Dispose));
  }
};

TEST_F(TextOperationsTest, AFailedDisposalOfAMeasurementCopyIsReported) {
  (void)Snapshot();
  DisposeFault::Install(host().Suites(), 2);  // the outline goes, the copy stays
  // The measurement itself succeeded, but its result is withheld: the leftover copy has changed
  // the artwork, and the user must be told to undo.
  EXPECT_EQ(One("measure", "Hello", R"([{"start":0,"end":5}])"),
            TextOpsError("Text measurement cleanup failed; undo required (SDK 1313820741)"));
}

TEST_F(TextOperationsTest, FormatPatchesExactlyTheNamedCodePoints) {
  // Two adjoining ranges with different features. Nothing overlaps, since the first ends at 2,
  // where the second starts.
  const std::string items = std::string("[") + Item("wrap these words please",
                                       R"([{"start":0,"end":2,"set":{"size":20}},{"start":2,"end":4,"set":{"tracking":50,"rotation":-30}}])") +
                            "]";
  // The number applied counts ranges and not frames: two ranges in one frame give 2, and so do two
  // frames with one range each below.
  EXPECT_EQ(TextOps(Request("format", items)), R"({"data":{"applied":2,"protocol":1,"token":"t"},"type":"success"})");
  // The runs add up to the text's 23 units: 2, 2 and 19. Only the named features change, so the
  // second run keeps its size of 10 beside the new tracking and rotation.
  EXPECT_EQ(Chars(3), R"(wrap these words please [{"fontSize":20,"length":2},)"
                      R"({"fontSize":10,"tracking":50,"characterRotation":-30,"length":2},{"fontSize":10,"length":19}])");
  // The same offsets on two targets are fine; overlapping ones on one target are not.
  const std::string two = std::string("[") + Item("Hello", R"([{"start":0,"end":2,"set":{"horizontalScale":100}}])") + "," +
                          Item("Indented", R"([{"start":0,"end":2,"set":{"leading":12}}])") + "]";
  EXPECT_EQ(TextOps(Request("format", two)), R"({"data":{"applied":2,"protocol":1,"token":"t"},"type":"success"})");
  // A scale of 100 equals the default, yet it is written as an explicit 1 and splits the run: a
  // patch is applied even where it changes nothing visible.
  EXPECT_EQ(Chars(0), R"(Hello [{"horizontalScale":1,"length":2},{"length":3}])");
  // A fixed leading has no effect while automatic leading is on, so setting one also turns the
  // other off.
  EXPECT_EQ(Chars(4), R"(Indented [{"autoLeading":false,"leading":12,"length":2},{"length":6}])");
}

TEST_F(TextOperationsTest, FormatRefusalsWriteNothing) {
  struct Case {
    std::string ranges;
    const char* msg;
  };
  // The overlapping ranges share unit 2. In the last case both values are out of range and
  // rotation comes first in the request, but size is reported, so the answer doesn't depend on the
  // order the panel sends. Tracking has uneven limits, -1000 to 10000.
  const Case cases[] = {
      {R"([{"start":0,"end":3,"set":{"size":20}},{"start":2,"end":4,"set":{"size":20}}])", "Overlapping text format ranges"},
      {R"([{"start":0,"end":2,"set":{"tracking":2.5}}])", "Text offsets/tracking must be integers"},
      {R"([{"start":0,"end":2,"set":{}}])", "Empty text feature patch"},
      {R"([{"start":0,"end":2,"set":{"kerning":1}}])", "Unknown field: kerning"},
      {R"([{"start":0,"end":2}])", "Missing field: set"},
      {"[]", "Empty text format batch"},
      // Each limit, just past it; keys in table order.
      {R"([{"start":0,"end":2,"set":{"tracking":-1001}}])", "Invalid text field: tracking"},
      {R"([{"start":0,"end":2,"set":{"tracking":10001}}])", "Invalid text field: tracking"},
      {R"([{"start":0,"end":2,"set":{"size":0.09}}])", "Invalid text field: size"},
      {R"([{"start":0,"end":2,"set":{"size":1296.1}}])", "Invalid text field: size"},
      {R"([{"start":0,"end":2,"set":{"horizontalScale":0.9}}])", "Invalid text field: horizontalScale"},
      {R"([{"start":0,"end":2,"set":{"verticalScale":1001}}])", "Invalid text field: verticalScale"},
      {R"([{"start":0,"end":2,"set":{"leading":0}}])", "Invalid text field: leading"},
      {R"([{"start":0,"end":2,"set":{"baselineShift":-1296.5}}])", "Invalid text field: baselineShift"},
      {R"([{"start":0,"end":2,"set":{"rotation":360.5}}])", "Invalid text field: rotation"},
      {R"([{"start":0,"end":2,"set":{"rotation":400,"size":0}}])", "Invalid text field: size"},
  };
  const std::string before = Written();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ranges);
    EXPECT_EQ(One("format", "Hello", c.ranges), TextOpsError(c.msg));
    // Ranges and values are checked for the whole batch before the first write, so a refusal
    // leaves nothing to roll back, and the reply's writeAttempted stays false.
    EXPECT_EQ(Written(), before);
  }
  // The limits themselves pass.
  EXPECT_NE(One("format", "Hello",
                R"([{"start":0,"end":1,"set":{"tracking":-1000,"size":1296,"horizontalScale":1,"verticalScale":1000,)"
                R"("leading":0.1,"baselineShift":1296,"rotation":-360}}])")
                .find("success"),
            std::string::npos);
}

TEST_F(TextOperationsTest, AFailedFormatWriteRestoresEveryCharacter) {
  // Three writes over two frames. "Styled" has two fonts, so restoring it takes more than putting
  // one set of features back over the whole text.
  const std::string items = std::string("[") + Item("Styled", R"([{"start":0,"end":2,"set":{"size":20}},{"start":4,"end":6,"set":{"size":8}}])") +
                            "," + Item("Hello", R"([{"start":1,"end":3,"set":{"tracking":5}}])") + "]";
  const std::string before = Written();
  // One write goes through and the next fails, so there is a changed character to restore when the
  // batch stops.
  host().Service<simhost::TextEngineFaults>().FailAfter(Call::ReplaceOrAddLocalCharFeatures, 1);
  // The two flags set are writeAttempted and rolledBack: the document was touched and is back as
  // it was, which the comparison below confirms.
  EXPECT_EQ(TextOps(Request("format", items)), TextOpsError("Native text engine failed", "t", true, true));
  EXPECT_EQ(Written(), before);
  EXPECT_NE(Log().find("Text Operations ATE error: 1"), std::string::npos);
}

TEST_F(TextOperationsTest, AFeatureTheEngineDroppedIsCaughtAndRestored) {
  const std::string items = std::string("[") + Item("Hello", R"([{"start":0,"end":5,"set":{"size":20,"tracking":30}}])") + "]";
  const std::string before = Written();
  // The engine reports success here but leaves the tracking out. Return codes alone would miss
  // that; it is found by reading the characters back after the write and comparing them with the
  // patch.
  host().Service<simhost::TextEngineFaults>().dropOnReplaceOrAdd = "tracking";
  EXPECT_EQ(TextOps(Request("format", items)), TextOpsError("Text format verification failed", "t", true, true));
  EXPECT_EQ(Written(), before);
}

TEST_F(TextOperationsTest, AFailedRestoreAsksForUndo) {
  const std::string items = std::string("[") + Item("Hello", R"([{"start":0,"end":5,"set":{"size":20}}])") + "]";
  // This makes the verification fail and so starts the restore.
  host().Service<simhost::TextEngineFaults>().dropOnReplaceOrAdd = "fontSize";
  // The restore puts the saved features back through a different engine call than the patch uses,
  // so it can be made to fail on its own.
  host().Service<simhost::TextEngineFaults>().FailAfter(Call::SetLocalCharFeatures, 0);
  // With rolledBack false the panel knows that the document may still hold part of the change, and
  // the message asks for an undo.
  EXPECT_EQ(TextOps(Request("format", items)),
            TextOpsError("Text format rollback/reflow failed; undo required", "t", true, false));
}

TEST_F(TextOperationsTest, EditsInsertReplaceAndKeepTheFirstReplacedCharactersFeatures) {
  // Offsets refer to the text before any edit. The "<" at 5 still lands behind "Hello" although
  // ">" is inserted at 0 in the same request, so the panel needn't allow for its own insertions.
  const std::string items = std::string("[") + Item("Hello", R"([{"start":0,"end":0,"text":">"},{"start":5,"end":5,"text":"<"}])") +
                            "," + Item("a😀b", R"([{"start":1,"end":3,"text":"x"}])") + "," +
                            Item("Styled", R"([{"start":0,"end":3,"text":"Fresh"}])") + "]";
  const std::string before = Written();
  // The check runs the same plan as the edit and answers "ready" without writing, as the
  // comparison after it shows.
  EXPECT_EQ(TextOps(Request("editCheck", items)),
            R"({"data":{"items":[],"protocol":1,"ready":true,"token":"t"},"type":"success"})");
  EXPECT_EQ(Written(), before);
  // Four edits in three frames: the count is of edits, not of targets.
  EXPECT_EQ(TextOps(Request("edit", items)),
            R"({"data":{"applied":4,"items":[],"protocol":1,"token":"t"},"type":"success"})");
  EXPECT_EQ(Chars(0), ">Hello< plain");
  EXPECT_EQ(Chars(1), "axb plain");
  // The five new letters take the serif font of the first letter they replace, even though they
  // outnumber the three removed. The remaining "led" keeps its own run.
  EXPECT_EQ(Chars(5), R"(Freshled [{"font":"DejaVu Serif","length":5},{"length":3}])");
  // No backup is left: the layer holds its seven frames.
  EXPECT_EQ(doc().art(doc().layers().at(0).group)->children().size(), 7u);
}

TEST_F(TextOperationsTest, EditPlansAreCheckedBeforeAnythingIsWritten) {
  struct Case {
    std::string ranges;
    const char* msg;
  };
  // An insertion at the start of a deletion counts as an overlap, as do two insertions at one
  // point, because the order of the results would be unclear. An empty range with empty text would
  // do nothing and is refused. Offset 2 falls between the halves of the emoji.
  const Case cases[] = {
      {R"([{"start":1,"end":3,"text":""},{"start":1,"end":1,"text":"x"}])", "Overlapping text edit ranges"},
      {R"([{"start":3,"end":3,"text":"x"},{"start":3,"end":3,"text":"y"}])", "Overlapping text edit ranges"},
      {R"([{"start":0,"end":3,"text":""},{"start":1,"end":4,"text":""}])", "Overlapping text edit ranges"},
      {R"([{"start":3,"end":3,"text":""}])", "Empty text edit"},
      {R"([{"start":3,"end":1,"text":"x"}])", "Invalid UTF-16 edit range"},
      {R"([{"start":2,"end":3,"text":"x"}])", "Invalid UTF-16 edit range"},
      {R"([{"start":0,"end":1}])", "Missing field: text"},
      {R"([{"start":0,"end":1,"text":"x","set":{}}])", "Unknown field: set"},
      {"[]", "Empty text edit ranges"},
  };
  const std::string before = Written();
  // Both modes must refuse alike, or the panel could pass the check and then fail in the middle of
  // an edit.
  for (const Case& c : cases)
    for (const char* mode : {"editCheck", "edit"}) {
      SCOPED_TRACE(std::string(mode) + " " + c.ranges);
      EXPECT_EQ(One(mode, "a😀b", c.ranges), TextOpsError(c.msg));
      EXPECT_EQ(Written(), before);
    }
  // Touching edits are fine.
  EXPECT_NE(One("editCheck", "a😀b", R"([{"start":0,"end":1,"text":"A"},{"start":1,"end":3,"text":"B"}])").find("success"),
            std::string::npos);
}

TEST(TextOperationsLimits, TwelveThousandEditedCharactersPassAndOneMoreFails) {
  struct Case {
    std::string first, second;
    std::string reply;
  };
  // Removed and inserted characters are added up over all targets. Two deletions of 6000 make
  // exactly 12000; one inserted letter makes 12001, whichever target it belongs to.
  const Case cases[] = {
      {R"({"start":0,"end":6000,"text":""})", R"({"start":0,"end":6000,"text":""})",
       R"({"data":{"items":[],"protocol":1,"ready":true,"token":"t"},"type":"success"})"},
      {R"({"start":0,"end":6000,"text":"x"})", R"({"start":0,"end":6000,"text":""})",
       TextOpsError("Too many edited characters")},
      {R"({"start":0,"end":6000,"text":""})", R"({"start":0,"end":6000,"text":"x"})",
       TextOpsError("Too many edited characters")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first + " " + c.second);
    struct Host : pexa_test::TextHostTest {
      void TestBody() override {}
      using TextHostTest::Open;
      using TextHostTest::TextOps;
    } host;
    // A target's text may have at most 8192 bytes, so a single frame can't reach the limit by
    // deletion. Two frames of 6000 can.
    const std::string text(6000, 'e');
    host.Open(FramesDocument(2, text));
    Json read = Json::Parse(host.TextOps(R"({"protocol":1,"token":"t","mode":"read"})"));
    const auto& frames = read.Find("data")->Find("items")->AsArray();
    // Takes the bounds by frame number, not by text, because both frames hold the same text and
    // differ only in position.
    auto item = [&](size_t i, const std::string& range) {
      return R"({"text":")" + text + R"(","bounds":)" + frames[i].Find("bounds")->Dump() + R"(,"ranges":[)" + range + "]}";
    };
    EXPECT_EQ(host.TextOps(Request("editCheck", std::string("[") + item(0, c.first) + "," + item(1, c.second) + "]")), c.reply);
  }
}

TEST_F(TextOperationsTest, AFailedInsertRestoresEveryEditedFrameFromItsBackup) {
  // "Hello" carries formatting of its own, which the recovery must bring back too.
  ASSERT_NE(One("format", "Hello", R"([{"start":0,"end":2,"set":{"size":30}}])").find("success"), std::string::npos);
  // The larger letters changed the frame's bounds, so the old snapshot would no longer match it.
  bounds_.clear();
  const std::string items = std::string("[") + Item("Styled", R"([{"start":0,"end":3,"text":"New"}])") + "," +
                            Item("Hello", R"([{"start":1,"end":4,"text":"ipp"}])") + "]";
  // Taken after the formatting, so the comparison below also covers the run of size 30. Putting
  // back the characters alone would not be enough.
  const std::string before = Written();
  // The first frame's insert goes through, the second frame's fails.
  host().Service<simhost::TextEngineFaults>().FailAfter(Call::InsertAfter, 1);
  // The fault is one of the engine, and the reply says so, with rolledBack set because both frames
  // were recovered, including the one whose edit had already succeeded.
  EXPECT_EQ(TextOps(Request("edit", items)), TextOpsError("Native text engine failed", "t", true, true));
  EXPECT_EQ(Written(), before);
  // Seven children means that recovery neither lost a frame nor left a backup behind.
  EXPECT_EQ(doc().art(doc().layers().at(0).group)->children().size(), 7u);
}

TEST_F(TextOperationsTest, AnEditWhoseBackupCannotBeDeletedSaysSo) {
  // Building the item sends the snapshot request, so it comes before the fault is installed.
  const std::string items = std::string("[") + Item("Hello", R"([{"start":0,"end":5,"text":"Bye"}])") + "]";
  // The first disposal of a successful edit is that of the backup, so the text has already been
  // changed when it fails.
  DisposeFault::Install(host().Suites(), 1);
  // The edit is not rolled back: rolledBack is false and cleanupFailed is true, which tells the
  // panel that the new text is in place beside a leftover copy.
  EXPECT_EQ(TextOps(Request("edit", items)),
            TextOpsError("Text edit backup cleanup failed; inspect artwork and undo", "t", true, false, true));
  // The backup stays above its frame (its story is written first), the edit stands.
  EXPECT_EQ(Chars(0), "Hello plain");
  // The extra frame moves every later story on by one, so the edited text is found at index 1 and
  // the backup with the old text at 0.
  EXPECT_EQ(Chars(1), "Bye plain");
}

}  // namespace
