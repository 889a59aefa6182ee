// Path Snapshot as the panel sends it: the strict request core, the selected paths gathered
// below their roots, each named path matched once through its bounds, point count and
// closure, and the anchors returned with every double as the document holds it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/batch/batch_host_test.h"

namespace {
using simhost::ArtId;

// Three selected paths, one inside a selected group, with anchors in several selection states;
// an unselected twin of "Open" waits for the ambiguity case.
constexpr char kDocument[] = R"({"format": "pexa-document", "version": 1, "artboards": [{"name": "A", "bounds": [0, 300, 300, 0]}],
  "layers": [{"name": "L1", "art": [
    {"kind": "path", "name": "Square", "selected": true, "closed": true, "segments": [
      {"p": [0, 0], "selection": 1}, {"p": [10, 0], "in": [8, 0], "out": [10, 0.1], "corner": true, "selection": 4},
      {"p": [10, 0.3333333333333333], "selection": 0}, {"p": [0.1, 10], "selection": 2}]},
    {"kind": "group", "name": "G", "selected": true, "children": [
      {"kind": "path", "name": "Inside", "segments": [{"p": [100, 100]}, {"p": [150, 120], "selection": 3}]}]},
    {"kind": "path", "name": "Open", "selected": true, "segments": [{"p": [200, 200], "selection": 0}, {"p": [220, 210], "selection": 0}]},
    {"kind": "path", "name": "Twin", "segments": [{"p": [200, 200]}, {"p": [220, 210]}]}]}]})";

// Bounds run left, top, right, bottom with y growing upwards, so the top is the larger number. The
// handles of "Square" lie within its anchors' box and do not widen it.
constexpr char kSquare[] = R"({"bounds":[0,10,10,0],"pointCount":4,"closed":true})";
constexpr char kInside[] = R"({"bounds":[100,120,150,100],"pointCount":2,"closed":false})";
// This identity fits "Twin" as well, which has the same two points; it is unique only while "Twin"
// stays unselected.
constexpr char kOpen[] = R"({"bounds":[200,210,220,200],"pointCount":2,"closed":false})";

// extra lands between the protocol and the items, so it must start with its own comma.
std::string Snapshot(const std::string& items, const char* extra = "") {
  return std::string(R"({"protocol":1)") + extra + R"(,"items":[)" + items + "]}";
}

// The keys stand in alphabetical order at both levels, and the string comparison depends on it. A
// refusal also states that no write was attempted.
std::string Error(const std::string& msg) {
  return R"({"data":{"cleaned":false,"protocol":1,"writeAttempted":false},"msg":")" + msg + R"(","type":"error"})";
}

// Coordinates are passed as finished text, not as numbers, so that a test decides the digits it
// expects. The document's "in" handle is reported as leftDirection and its "out" handle as
// rightDirection.
std::string Point(const char* anchor, const char* in, const char* out, int selected, bool corner) {
  return std::string(R"({"anchor":[)") + anchor + R"(],"corner":)" + (corner ? "true" : "false") +
         R"(,"leftDirection":[)" + in + R"(],"rightDirection":[)" + out + R"(],"selected":)" +
         std::to_string(selected) + "}";
}

class PathSnapshotTest : public pexa_test::BatchHostTest {
 protected:
  void SetUp() override { Open(kDocument); }
};

TEST_F(PathSnapshotTest, AnExactSnapshotGivesEveryDoubleAndStateInItemOrder) {
  char third[64], fourth[64];
  // Seventeen significant digits are enough to give any double back unchanged; 0.1, for example,
  // prints as 0.10000000000000001.
  std::snprintf(third, sizeof third, "10,%.17g", 0.3333333333333333);
  std::snprintf(fourth, sizeof fourth, "%.17g,10", 0.1);
  // A point stored without handles has both on its anchor, so the same text appears three times.
  // The second point has its own handles and is the one marked as a corner.
  const std::string square = R"({"points":[)" + Point("0,0", "0,0", "0,0", 1, false) + "," +
                             Point("10,0", "8,0", "10,0.10000000000000001", 4, true) + "," + Point(third, third, third, 0, false) +
                             "," + Point(fourth, fourth, fourth, 2, false) + "]}";
  // The first point has no "selection" in the document and is reported as 0, although the path
  // lies in a selected group.
  const std::string inside = R"({"points":[)" + Point("100,100", "100,100", "100,100", 0, false) + "," +
                             Point("150,120", "150,120", "150,120", 3, false) + "]}";
  const std::string open = R"({"points":[)" + Point("200,200", "200,200", "200,200", 0, false) + "," +
                           Point("220,210", "220,210", "220,210", 0, false) + "]}";
  // The items are named as Open, Square, Inside, unlike their order in the document, and the paths
  // must come back in the order of the request. Exact mode accepts the list because these three
  // are all the selected paths.
  EXPECT_EQ(Ask("Path Snapshot", Snapshot(std::string(kOpen) + "," + kSquare + "," + kInside, R"(,"exact":true)")),
            R"({"data":{"cleaned":false,"exactCoordinates":1,"paths":[)" + open + "," + square + "," + inside +
                R"(],"protocol":1,"writeAttempted":false},"type":"success"})");
  // Twelve digits without "exact", and only the paths named.
  EXPECT_EQ(Ask("Path Snapshot", Snapshot(kInside)),
            R"({"data":{"cleaned":false,"paths":[)" + inside + R"(],"protocol":1,"writeAttempted":false},"type":"success"})");
  const std::string plain = Ask("Path Snapshot", Snapshot(kSquare));
  // Without "exact" the third is cut to twelve digits, while the exact reply above gives the same
  // value with seventeen.
  EXPECT_NE(plain.find("[10,0.333333333333]"), std::string::npos) << plain;
}

TEST_F(PathSnapshotTest, IdentitiesMatchWithinTheToleranceExactlyOnce) {
  struct Case {
    std::string request;
    std::string msg;  // empty: success
  };
  // Each side may differ by up to 0.05: two sides off by exactly that still match, while one side
  // off by 0.0501 does not. Point count and closure must be equal. A path can be used once, so
  // naming "Square" twice fails, and exact mode refuses a list that leaves out "Inside".
  const Case cases[] = {
      {Snapshot(R"({"bounds":[0.05,10,10,-0.05],"pointCount":4,"closed":true})"), ""},
      {Snapshot(R"({"bounds":[0.0501,10,10,0],"pointCount":4,"closed":true})"), "Path selection changed or duplicated"},
      {Snapshot(R"({"bounds":[0,10,10,0],"pointCount":3,"closed":true})"), "Path selection changed or duplicated"},
      {Snapshot(R"({"bounds":[0,10,10,0],"pointCount":4,"closed":false})"), "Path selection changed or duplicated"},
      {Snapshot(std::string(kSquare) + "," + kSquare), "Path selection changed or duplicated"},
      {Snapshot(std::string(kSquare) + "," + kOpen, R"(,"exact":true)"),
       "Exact snapshot requires the complete source selection"},
      // An extra key is seen only where a path lies near.
      {Snapshot(R"({"bounds":[0,10,10,0],"pointCount":4,"closed":true,"name":"x"})"), "Unknown field: name"},
      {Snapshot(R"({"bounds":[500,10,10,0],"pointCount":4,"closed":true,"name":"x"})"),
       "Path selection changed or duplicated"},
      {Snapshot(R"({"bounds":[0,10,10],"pointCount":4,"closed":true})"), "Invalid path identity bounds"},
      {Snapshot(R"({"bounds":[1e7,10,10,0],"pointCount":4,"closed":true})"), "Invalid path identity bounds"},
      {Snapshot(""), "Invalid path request"},
      {R"({"protocol":1})", "Missing field: items"},
      {R"({"protocol":2,"items":[]})", "Unsupported path protocol"},
      {R"({"protocol":"1","items":[]})", "Expected number"},
      {R"({"items":[]})", "Missing field: protocol"},
      {R"({"protocol":1,"items":[],"extra":1})", "Unknown field: extra"},
      {"", "Missing JSON value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    const std::string reply = Ask("Path Snapshot", c.request);
    if (c.msg.empty()) {
      EXPECT_NE(reply.find(R"("type":"success")"), std::string::npos) << reply;
    } else {
      // The whole reply is compared, so a refusal must also report that nothing was written.
      EXPECT_EQ(reply, Error(c.msg));
    }
  }
  // A protocol written as 1.0 is the same number as 1 and is accepted, in contrast to the string
  // "1" above.
  EXPECT_NE(Ask("Path Snapshot", R"({"protocol":1.0,"items":[{"bounds":[0,10,10,0],"pointCount":4,"closed":true}]})")
                .find(R"("type":"success")"),
            std::string::npos);
}

TEST_F(PathSnapshotTest, TwinPathsAreAmbiguousEvenWhenOneIsWanted) {
  // With both twins selected, one item fits two paths. The request is refused instead of taking
  // the first, since the caller could not tell whose points it received.
  doc().art(Named("Twin"))->selected = true;
  EXPECT_EQ(Ask("Path Snapshot", Snapshot(kOpen)), Error("Ambiguous path identity"));
}

TEST_F(PathSnapshotTest, ProbesAnswerTheLimitsOfTheirMode) {
  EXPECT_EQ(Ask("Path Snapshot", R"({"protocol":1,"probe":true})"),
            R"({"data":{"cleaned":false,"exactCoordinates":1,"maxPaths":5000,"maxPoints":30000,"protocol":1,)"
            R"("revision":1,"supported":true,"writeAttempted":false},"type":"success"})");
  // The limits are shared, but exactCoordinates is announced by Path Snapshot alone, so a caller
  // can tell the two modes apart.
  EXPECT_EQ(Ask("Draw Batch", R"({"protocol":1,"probe":true})"),
            R"({"data":{"cleaned":false,"maxPaths":5000,"maxPoints":30000,"protocol":1,)"
            R"("revision":1,"supported":true,"writeAttempted":false},"type":"success"})");
  // The missing suite separates the two probes: Draw Batch needs it and names it in its error,
  // while Path Snapshot answers as before.
  suites().SetMissing("AI Tag Suite", 4);
  EXPECT_EQ(Ask("Path Snapshot", R"({"protocol":1,"probe":true})").find("error"), std::string::npos);
  EXPECT_EQ(Ask("Draw Batch", R"({"protocol":1,"probe":true})"), Error("AI Tag Suite (SDK 1394689636)"));
}

TEST_F(PathSnapshotTest, AGroupOfMoreThanFiveThousandPathsIsRefusedInTheNormalForm) {
  doc().DeselectAll();
  ArtId group = doc().NewArt(simhost::ArtKind::Group, simhost::Place::InsideTop);
  // 5001 paths are one more than the 5000 the probe announces. With two points each they make
  // 10002 points, well below 30000, so the path limit is the one that is hit.
  for (int i = 0; i < 5001; ++i) {
    ArtId path = doc().NewArt(simhost::ArtKind::Path, simhost::Place::InsideBottom, group);
    // The casts are needed because braces do not allow an int variable to narrow into a double.
    doc().art(path)->segments = {simhost::Segment::Corner({double(i), 0}), simhost::Segment::Corner({double(i), 1})};
  }
  doc().art(group)->selected = true;
  // These are the bounds of the path at x 0, a vertical line without width. Its neighbours are a
  // whole point away, so the request would match once and the limit is the sole reason for
  // refusal.
  const std::string one = R"({"bounds":[0,1,0,0],"pointCount":2,"closed":false})";
  EXPECT_EQ(Ask("Path Snapshot", Snapshot(one)), Error("Path selection exceeds path limit"));
  // Sending "exact" as false leaves the limit in force, just like leaving the field out.
  EXPECT_NE(Ask("Path Snapshot", Snapshot(one, R"(,"exact":false)")).find("path limit"), std::string::npos);
}

}  // namespace
