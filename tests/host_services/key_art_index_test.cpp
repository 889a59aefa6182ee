/*
 * Checks the answer to "Get Key Art Index", which gives the key object's place among the selected
 * objects as "position / total", or the reason there is none. The tests set up a selection and a
 * key in the simulated document, send the selector and compare the whole reply. Failing suites and
 * a replaced host function stand for a host that misbehaves. After the answers, the suites and
 * memory blocks still held are compared with the fixed set from start-up, so a leak on a failure
 * path is noticed too.
 */
#include <gtest/gtest.h>

#include <string>

#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_matching_art.h"
#include "sdk/suites/ai_md_memory.h"
#include "simhost/suites/slots.h"
#include "tests/host_services/artwork_native_fixture.h"

namespace {

using pexa_test::ArtworkNativeTest;

// The two names have to be public: the lambdas in the table call them through a KeyArtIndexTest
// reference, and a test body, being a class derived from it, may not use protected members that
// way.
class KeyArtIndexTest : public ArtworkNativeTest {
 public:
  // The case table builds its documents through these.
  using ArtworkNativeTest::AddRects;
  using ArtworkNativeTest::doc;

 protected:
  std::string Ask(const char* selector = "Get Key Art Index") { return Reply(selector, "{}"); }
  static std::string Envelope(const char* type, const std::string& msg) {
    return std::string(R"({"type":")") + type + R"(","msg":")" + msg + "\"}";
  }
  // Every suite and matching block of an answer given back (the string suites stay bound from
  // start-up); checked after each answer, failures included.
  void ExpectBalanced() {
    EXPECT_EQ(host().Outstanding(), (std::vector<std::string>{"AI Unicode String Suite v10", "SP Blocks Suite v2"}));
  }
};

TEST_F(KeyArtIndexTest, AnswersThePositionOrTheReasonThereIsNone) {
  Start();
  // The lambdas capture nothing, which lets them convert to the plain function pointer; all they
  // need comes in through the fixture reference.
  struct Case {
    const char* what;
    void (*make)(KeyArtIndexTest&);
    std::string reply;
  } cases[] = {
      {"key second of five",
       [](KeyArtIndexTest& t) {
         auto ids = t.AddRects(5);
         t.doc().settings().keyArt = ids[1];
       },
       Envelope("success", "2 / 5")},
      {"key inside a selected group",
       [](KeyArtIndexTest& t) {
         // Three rectangles and one group make four. The key lies inside the group and is answered
         // with the group's place, 4.
         auto ids = t.AddRects(3);
         simhost::ArtId group = pexa_test::AddGroup(t.doc());
         simhost::ArtId inner = pexa_test::AddRect(t.doc(), 0, 10, 10, 0, simhost::Place::InsideTop, group);
         t.doc().SetSelected(group, true);
         t.doc().settings().keyArt = inner;
       },
       Envelope("success", "4 / 4")},
      {"no key object",
       [](KeyArtIndexTest& t) { t.AddRects(2); },
       Envelope("error", "No key object. Click one selected object again with the Selection tool.")},
      {"key of a partly selected group",
       [](KeyArtIndexTest& t) {
         // One rectangle and the selected half of the group make two; the unselected sibling does
         // not add to the total.
         t.AddRects(1);
         simhost::ArtId group = pexa_test::AddGroup(t.doc());
         simhost::ArtId a = pexa_test::AddRect(t.doc(), 0, 10, 10, 0, simhost::Place::InsideTop, group);
         pexa_test::AddRect(t.doc(), 20, 10, 30, 0, simhost::Place::InsideTop, group);
         t.doc().SetSelected(a, true);
         t.doc().settings().keyArt = a;
       },
       Envelope("success", "2 / 2")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new document for each case keeps the previous selection and key from carrying over.
    host().OpenDocument(simhost::Document::New());
    c.make(*this);
    EXPECT_EQ(Ask(), c.reply);
    // This selector gives the same answer as the default one.
    EXPECT_EQ(Ask("Draw Rectangle"), c.reply);
    ExpectBalanced();
  }
}

TEST_F(KeyArtIndexTest, HostFailuresAnswerTheFirstText) {
  Start();
  auto ids = AddRects(2);
  doc().settings().keyArt = ids[0];
  struct Case {
    const char* suite;
    int version;
    size_t position;  // SIZE_MAX: the suite itself is refused
  } cases[] = {
      {kAIArtSuite, 19, SIZE_MAX},
      {kAIMatchingArtSuite, 7, SIZE_MAX},
      {kAIMdMemorySuite, 3, SIZE_MAX},
      {kAIArtSuite, 19, 30},
      {kAIMatchingArtSuite, 7, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.suite) + " " + std::to_string(c.position));
    if (c.position == SIZE_MAX) {
      host().Suites().SetFailure(c.suite, c.version, 1234);
    } else {
      // The position is the function's slot in the suite. Slot 30 of the art suite is the one
      // ReportKey takes over in the next test.
      host().Suites().SetFunctionFailure(c.suite, c.version, c.position, 1234);
    }
    EXPECT_EQ(Ask(), Envelope("error", "Unable to query key object"));
    ExpectBalanced();
    // Both kinds of failure are cleared, whichever was set, so the next case fails for its own
    // reason and the last question succeeds.
    host().Suites().SetFailure(c.suite, c.version, 0);
    host().Suites().ClearFunctionFailures();
  }
  EXPECT_EQ(Ask(), Envelope("success", "1 / 2"));
}

// A host that reports a key object the selection does not hold.
AIArtHandle reportedKey = nullptr;
// A suite slot takes a plain function pointer, which cannot carry data, so the handle is passed
// through the global.
ASErr ReportKey(AIArtHandle* art) {
  *art = reportedKey;
  return kNoErr;
}

TEST_F(KeyArtIndexTest, AKeyTheSelectionDoesNotHold) {
  Start();
  // The rectangles start unselected, so at first the host reports a key while nothing is selected.
  auto ids = AddRects(2, false);
  reportedKey = simhost::ArtHandle(ids[0]);
  host().Suites().SetSlot(kAIArtSuite, 19, 30, simhost::SlotOf(&ReportKey));
  EXPECT_EQ(Ask(), Envelope("error", "No selected object"));
  // Now ids[1] is selected and the reported key is ids[0], so there is a selection to search but
  // no match in it.
  doc().SetSelected(ids[1], true);
  EXPECT_EQ(Ask(), Envelope("error", "Key object is not in the selected objects"));
  ExpectBalanced();
  const std::string log = Log();
  EXPECT_NE(log.find("top-level selected count: 0\r\nraw selected count: 0\r\n"), std::string::npos);
  EXPECT_NE(log.find("top-level selected count: 1\r\n"), std::string::npos);
}

}  // namespace
