// Release Masks as the panel sends it: the request, the document scan by layers, the mask and
// content tests with their edge tolerance, the release in one named undo step, and the revert
// when the host refuses or misreports a step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/suites/ai_art.h"
#include "core/suites/scoped_suite.h"
#include "sdk/suites/ai_group.h"
#include "sdk/suites/ai_isolation_mode.h"
#include "simhost/suites/handles.h"
#include "tests/batch/batch_host_test.h"

namespace {
using simhost::ArtId;
using simhost::ArtKind;

// Appears in decimal in the expected message of the failed release, so the two must change
// together.
constexpr ASErr kRefused = 0x4E4F5045;  // 'NOPE', 1313820741

// Prints a number without trailing zeros: 100.2 becomes "100.200000" and then "100.2", while 10
// becomes "10." and loses the point as well. The search stops at the decimal point at the latest,
// so zeros of the integer part survive and 0 gives "0".
std::string Num(double v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s;
}

struct Pt {
  double x, y;
};

// Each segment gets an anchor and no handles, which makes all edges straight; the rounded-corner
// case writes its JSON by hand for that reason. The extra text goes in before "closed" and must
// bring its own trailing comma.
std::string Path(const std::string& name, const std::vector<Pt>& points, const std::string& extra = "",
                 bool closed = true) {
  std::string segments;
  for (const Pt& p : points) {
    if (!segments.empty()) segments.append(", ");
    segments.append("{\"p\": [").append(Num(p.x)).append(", ").append(Num(p.y)).append("]}");
  }
  return R"({"kind": "path", "name": ")" + name + R"(", )" + extra + R"("closed": )" + (closed ? "true" : "false") +
         R"(, "segments": [)" + segments + "]}";
}

// Takes left, bottom, right, top, with y growing upwards as on the artboard. The corners run round
// the outline from the bottom left; listing them in another order could make the edges cross.
std::string Box(const std::string& name, double l, double b, double r, double t, const std::string& extra = "") {
  return Path(name, {{l, b}, {r, b}, {r, t}, {l, t}}, extra);
}

// All masks made here share the name "mask", so looking it up after a release tells whether one is
// left.
std::string Mask(double l, double b, double r, double t) { return Box("mask", l, b, r, t, R"("clip": true, )"); }

// Puts the mask first among the children and the content after it. The mask text may not be empty,
// as each content item is added with a comma in front.
std::string Clip(const std::string& name, const std::string& mask, const std::vector<std::string>& content,
                 const std::string& extra = "") {
  std::string children = mask;
  for (const std::string& c : content) children.append(", ").append(c);
  return R"({"kind": "group", "name": ")" + name + R"(", "clipped": true, )" + extra + R"("children": [)" + children +
         "]}";
}

// Places ready-made art on a single layer. The layer argument is raw JSON ahead of "art" and has
// to end in a comma.
std::string DocumentOf(const std::vector<std::string>& art, const std::string& layer = "") {
  std::string list;
  for (const std::string& a : art) {
    if (!list.empty()) list.append(", ");
    list.append(a);
  }
  return R"({"format": "pexa-document", "version": 1, "artboards": [{"name": "A", "bounds": [0, 300, 300, 0]}],
    "layers": [{"name": "L1", )" + layer + R"("art": [)" + list + "]}]}";
}

// With a start of 0, rfind can match at the very beginning alone, so it does not scan the rest of
// a long reply.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// The reply's "data" members that say what was found, in their order.
std::string Counts(const std::string& reply) {
  // Cuts out the text from "released" up to the edge tolerance. When either mark is missing, as in
  // an error reply, the whole reply comes back, so a failed comparison prints the actual error
  // instead of an empty string.
  const size_t from = reply.find(R"("released":)"), to = reply.find(R"(,"edgeToleranceMm")");
  return from == std::string::npos || to == std::string::npos ? reply : reply.substr(from, to - from);
}

class ReleaseMasksTest : public pexa_test::BatchHostTest {
 protected:
  // The extra members follow the protocol number directly, so a non-empty value starts with a
  // comma.
  std::string Release(const std::string& extra = "") { return Ask("Release Masks", R"({"protocol":1)" + extra + "}"); }
  const simhost::Art& ArtNamed(const std::string& name) { return *doc().art(Named(name)); }
};

TEST_F(ReleaseMasksTest, ARedundantMaskGoesInOneUndoStepAndUndoBringsItBack) {
  Open(DocumentOf({Clip("Clip", Mask(0, 0, 100, 100), {Box("inside", 10, 10, 90, 90)})}));
  const std::string before = Written();
  // Counts are compared with this starting value, so the test does not depend on what opening a
  // document leaves in the history.
  const size_t undos = doc().history().UndoCount();
  const std::string reply = Release();
  EXPECT_TRUE(StartsWith(reply, R"({"type":"success","msg":"已释放 1 个冗余蒙版，保留原编组","data":{"protocol":1,)"
                                R"("revision":7,"backend":"rur","released":1,"candidates":1,"retained":0,"skipped":0,)"
                                R"("pendingText":0,"measuredText":0,"approximateMasks":0,)"))
      << reply;
  // Searched for separately, and cut off before the value of durationMs, which differs from run to
  // run. The point value is 0.1 mm converted: 0.1 x 72 / 25.4 = 0.28346.
  EXPECT_NE(reply.find(R"("edgeToleranceMm":0.1,"edgeTolerancePt":0.283464566929134,"edgeToleranceRatio":0.005,)"
                       R"("reasons":[],"details":[],"durationMs":)"),
            std::string::npos)
      << reply;
  const simhost::Art& group = ArtNamed("Clip");
  EXPECT_FALSE(group.clipped);
  // Stops the test when the count is wrong, since the next line reads the first child. One child
  // left means the mask was deleted and not merely turned into ordinary art.
  ASSERT_EQ(group.children().size(), 1u);
  EXPECT_EQ(doc().art(group.children()[0])->name, "inside");
  EXPECT_TRUE(doc().FindByName("mask").empty());
  ASSERT_EQ(doc().history().UndoCount(), undos + 1);
  EXPECT_EQ(*doc().history().UndoText(), "释放蒙版");
  // The single undo has to bring back both the mask path and the clipping state, which comparing
  // the full written document covers.
  ASSERT_TRUE(host().Undo());
  EXPECT_EQ(Written(), before);
}

TEST_F(ReleaseMasksTest, ADryRunReportsAndChangesNothing) {
  Open(DocumentOf({Clip("Clip", Mask(0, 0, 100, 100), {Box("inside", 10, 10, 90, 90)})}));
  const std::string before = Written();
  const std::string reply = Release(R"(,"dryRun":true)");
  EXPECT_TRUE(StartsWith(reply, R"({"type":"success","msg":"只读检查完成",)")) << reply;
  // The mask counts as a candidate but not as released, which sets a dry run apart from one that
  // found nothing.
  EXPECT_EQ(Counts(reply),
            R"("released":0,"candidates":1,"retained":0,"skipped":0,"pendingText":0,"measuredText":0,)"
            R"("approximateMasks":0)");
  EXPECT_EQ(Written(), before);
}

TEST_F(ReleaseMasksTest, TheEdgeToleranceIsATenthOfAMillimetreAndHalfAPercent) {
  struct Case {
    const char* what;
    std::vector<std::string> art;
    std::string counts;
  };
  const std::string effect =
      R"("effects": {"first": [{"name": "Adobe Drop Shadow", "dx": 1, "dy": 1, "radius": 1, "opacity": 0.5, "color": {"gray": 0}}]}, )";
  // The smaller of the two limits decides. For a mask of 100, half a percent is 0.5, so 0.283
  // applies: 0.2 passes and 0.3 does not. For a mask of 30 the limit is 0.15, and 0.2 is too much.
  // Overhangs on opposite sides count together: 0.2 on each would pass alone, but 0.4 does not. A
  // release that used the tolerance is counted in approximateMasks.
  const std::vector<Case> cases = {
      {"0.2 over 100", {Clip("C", Mask(0, 0, 100, 100), {Box("x", 10, 10, 100.2, 90)})},
       R"("released":1,"candidates":1,"retained":0,"skipped":0,"pendingText":0,"measuredText":0,"approximateMasks":1)"},
      {"0.3 over 100", {Clip("C", Mask(0, 0, 100, 100), {Box("x", 10, 10, 100.3, 90)})},
       R"("released":0,"candidates":0,"retained":1,"skipped":0,"pendingText":0,"measuredText":0,"approximateMasks":0)"},
      {"0.2 over 30", {Clip("C", Mask(0, 0, 30, 30), {Box("x", 5, 5, 30.2, 25)})},
       R"("released":0,"candidates":0,"retained":1,"skipped":0,"pendingText":0,"measuredText":0,"approximateMasks":0)"},
      {"0.2 left and 0.2 right",
       {Clip("C", Mask(0, 0, 100, 100), {Box("l", -0.2, 10, 50, 90), Box("r", 50, 10, 100.2, 90)})},
       R"("released":0,"candidates":0,"retained":1,"skipped":0,"pendingText":0,"measuredText":0,"approximateMasks":0)"},
      {"under a group with an effect",
       {R"({"kind": "group", "name": "fx", )" + effect + R"("children": [)" +
        Clip("C", Mask(0, 0, 100, 100), {Box("x", 10, 10, 100.2, 90)}) + "]}"},
       R"("released":0,"candidates":0,"retained":1,"skipped":0,"pendingText":0,"measuredText":0,"approximateMasks":0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(DocumentOf(c.art));
    const std::string reply = Release();
    EXPECT_EQ(Counts(reply), c.counts);
    // Converted to a string because comparing two char pointers would compare addresses.
    if (std::string(c.what) == "under a group with an effect") {
      // Under an effect both limits are reported as 0, so the 0.2 that passed in the first case is
      // refused. The rectangles read left, top, right, bottom.
      EXPECT_NE(reply.find("仍有内容超出蒙版范围; outer=0,100,100,0; inner=10,90,100.2,10; edgeTolerancePt=0, ratio=0"),
                std::string::npos)
          << reply;
    }
  }
}

TEST_F(ReleaseMasksTest, OnlyPlainAxisParallelRectanglesAreReleasable) {
  // Small and central, so it lies within each mask here that encloses an area. A refusal then
  // comes from the shape or paint of the mask and not from content sticking out.
  const std::string content = Box("x", 40, 40, 60, 60);
  struct Case {
    const char* what;
    std::string mask;
    std::string reason;  // empty: released
  };
  // Some cases look like rectangles and are still refused. The five-point mask has its extra
  // anchor in the middle of a straight edge, but the test asks for four points. The collinear one
  // has four closed points and must fail on its corners instead. A compound path passes when it
  // holds a single path, and is refused with two even though the second lies inside the first.
  const std::vector<Case> cases = {
      {"a rectangle", Mask(0, 0, 100, 100), ""},
      {"rotated", Path("mask", {{50, 0}, {100, 50}, {50, 100}, {0, 50}}, R"("clip": true, )"), "蒙版轮廓有曲线或非直角边"},
      {"a rounded corner",
       R"({"kind": "path", "name": "mask", "clip": true, "closed": true, "segments": [{"p": [0, 0], "out": [5, 0]}, {"p": [100, 0]}, {"p": [100, 100]}, {"p": [0, 100]}]})",
       "蒙版轮廓有曲线或非直角边"},
      {"five points", Path("mask", {{0, 0}, {50, 0}, {100, 0}, {100, 100}, {0, 100}}, R"("clip": true, )"),
       "蒙版不是四点闭合矩形"},
      {"open", Path("mask", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, R"("clip": true, )", false), "蒙版不是四点闭合矩形"},
      {"stroked", Box("mask", 0, 0, 100, 100, R"("clip": true, "style": {"stroke": {"gray": 1}, "strokeWidth": 1}, )"),
       "蒙版带填充、描边、效果或不透明度蒙版"},
      {"filled", Box("mask", 0, 0, 100, 100, R"("clip": true, "style": {"fill": {"gray": 1}}, )"),
       "蒙版带填充、描边、效果或不透明度蒙版"},
      {"a compound of one",
       R"({"kind": "compoundPath", "name": "mask", "clip": true, "children": [)" + Box("m1", 0, 0, 100, 100) + "]}", ""},
      {"a compound of two",
       R"({"kind": "compoundPath", "name": "mask", "clip": true, "children": [)" + Box("m1", 0, 0, 100, 100) + ", " +
           Box("m2", 10, 10, 20, 20) + "]}",
       "蒙版不是单一路径"},
      {"four collinear anchors", Path("mask", {{0, 0}, {30, 0}, {60, 0}, {100, 0}}, R"("clip": true, )"),
       "蒙版轮廓有曲线或非直角边"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(DocumentOf({Clip("C", c.mask, {content})}));
    const std::string reply = Release();
    // The expected text includes the closing bracket of the list, so a second reason beside the
    // right one would also fail the case.
    if (c.reason.empty())
      EXPECT_NE(reply.find(R"("released":1,)"), std::string::npos) << reply;
    else
      EXPECT_NE(reply.find(R"("reasons":[{"count":1,"reason":")" + c.reason + "\"}]"), std::string::npos) << reply;
  }
}

TEST_F(ReleaseMasksTest, NestedMasksGoInnerFirstAndLockedLayersAreNotWalked) {
  Open(DocumentOf({Clip("Outer", Mask(0, 0, 100, 100), {Clip("Inner", Mask(10, 10, 90, 90), {Box("x", 20, 20, 80, 80)})})}));
  // Both masks go in a single request: the inner group is content of the outer one, and it too
  // ends up without clipping.
  EXPECT_EQ(Counts(Release()),
            R"("released":2,"candidates":2,"retained":0,"skipped":0,"pendingText":0,"measuredText":0,"approximateMasks":0)");
  EXPECT_FALSE(ArtNamed("Outer").clipped);
  EXPECT_FALSE(ArtNamed("Inner").clipped);

  Open(DocumentOf({Clip("Clip", Mask(0, 0, 100, 100), {Box("inside", 10, 10, 90, 90)})}, R"("locked": true, )"));
  const std::string before = Written();
  const std::string reply = Release();
  // The group on the locked layer holds the same redundant mask that is released elsewhere. It
  // adds to neither candidates nor retained; what the lock kept out shows up under skipped.
  EXPECT_EQ(Counts(reply),
            R"("released":0,"candidates":0,"retained":0,"skipped":1,"pendingText":0,"measuredText":0,"approximateMasks":0)");
  EXPECT_TRUE(StartsWith(reply, R"({"type":"success","msg":"未找到可安全释放的冗余矩形蒙版",)")) << reply;
  EXPECT_EQ(Written(), before);
}

TEST_F(ReleaseMasksTest, TenRetainedGroupsGiveEightDetails) {
  std::vector<std::string> art;
  // The content reaches to 20 while the mask ends at 10, far beyond any tolerance, so all ten
  // groups are kept for the same reason.
  for (const char* n : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"})
    art.push_back(Clip(std::string("C").append(n), Mask(0, 0, 10, 10), {Box(std::string("x").append(n), 5, 5, 20, 20)}));
  Open(DocumentOf(art));
  const size_t undos = doc().history().UndoCount();
  const std::string reply = Release();
  EXPECT_NE(reply.find(R"("retained":10,)"), std::string::npos);
  EXPECT_NE(reply.find(R"("reasons":[{"count":10,"reason":"仍有内容超出蒙版范围"}])"), std::string::npos);
  size_t details = 0;
  // Counts the details by the "; outer=" part, which the entry in "reasons" does not have, so the
  // summary is not counted by mistake. Each search resumes one byte after the last match, which
  // ends the loop at npos.
  for (size_t at = reply.find("仍有内容超出蒙版范围; outer="); at != std::string::npos;
       at = reply.find("仍有内容超出蒙版范围; outer=", at + 1))
    ++details;
  EXPECT_EQ(details, 8u);
  // Nothing was released, so no empty step may be left in the undo history.
  EXPECT_EQ(doc().history().UndoCount(), undos);
}

TEST_F(ReleaseMasksTest, AFailedReleaseIsUndoneWhole) {
  const std::vector<std::string> art = {Clip("A", Mask(0, 0, 100, 100), {Box("a", 10, 10, 90, 90)}),
                                        Clip("B", Mask(200, 0, 300, 100), {Box("b", 210, 10, 290, 90)})};
  Open(DocumentOf(art));
  const std::string before = Written();
  // The first release call succeeds and the second is refused, so one group has already changed
  // when the error arrives. The revert has to take that finished release back too.
  suites().SetFunctionFailureAt(kAIGroupSuite, kAIGroupSuiteVersion, 1, kRefused, 2);
  EXPECT_EQ(Release(), R"({"type":"error","msg":"RUR释放蒙版：释放剪切组失败 (SDK 1313820741)；本批修改已撤销"})");
  EXPECT_EQ(Written(), before);

  // A host that answers success but keeps the group clipping.
  suites().SetSlot(kAIGroupSuite, kAIGroupSuiteVersion, 1,
                   simhost::SlotOf(+[](AIArtHandle, ASBoolean) -> ASErr { return kNoErr; }));
  // Runs on the same document without reopening it, which works because the failed request before
  // it left nothing changed. The error shows that the clipping state is read back after the call
  // instead of trusting its result.
  EXPECT_EQ(Release(), R"({"type":"error","msg":"RUR释放蒙版：宿主未解除剪切状态；本批修改已撤销"})");
  EXPECT_EQ(Written(), before);
}

// Builds a clip group holding point text at (50, 50) under a mask from 45 to 80 across and 58 at
// the top; the tests vary the bottom edge. Both "more" and "chars" begin with a comma because they
// continue a list and an object already begun. The text goes into the JSON as it is, so a
// backslash and n written here become a line break.
std::string TextDocument(const std::string& text, double maskBottom, const std::string& more = "",
                         const std::string& chars = "") {
  return R"({"format": "pexa-document", "version": 1, "artboards": [{"name": "A", "bounds": [0, 300, 300, 0]}],
    "stories": [{"text": ")" + text + "\"" + chars + R"(}],
    "layers": [{"name": "L1", "art": [)" +
         Clip("Clip", Mask(45, maskBottom, 80, 58),
              {R"({"kind": "text", "name": "Word", "type": "point", "story": 0, "matrix": [1, 0, 0, 1, 50, 50]})" + more}) +
         "]}]}";
}

TEST_F(ReleaseMasksTest, TextWhoseFrameButNotItsGlyphsOverhangsIsMeasuredAndReleased) {
  // The em box of "xx" runs from 47.2 to 61.1; its glyphs from 50 to about 56.6.
  Open(TextDocument("xx", 49));
  const size_t undos = doc().history().UndoCount();
  const std::string dry = Release(R"(,"dryRun":true)");
  // A dry run may not alter the document, so text that would need measuring is reported as pending
  // and its mask as retained. The real run below measures the same text and releases the mask.
  EXPECT_NE(dry.find(R"("candidates":0,"retained":1,"skipped":0,"pendingText":1,"measuredText":0,)"), std::string::npos)
      << dry;
  const std::string reply = Release();
  EXPECT_EQ(Counts(reply),
            R"("released":1,"candidates":1,"retained":0,"skipped":0,"pendingText":0,"measuredText":1,"approximateMasks":0)");
  const simhost::Art& group = ArtNamed("Clip");
  EXPECT_FALSE(group.clipped);
  ASSERT_EQ(group.children().size(), 1u);  // the text alone: no outline stayed
  EXPECT_EQ(doc().art(group.children()[0])->name, "Word");
  // Measuring and releasing together leave one step, so a single undo by the user covers the
  // request.
  EXPECT_EQ(doc().history().UndoCount(), undos + 1);
}

TEST_F(ReleaseMasksTest, MeasuredTextThatStillOverhangsLeavesNoChangeAndNoUndoStep) {
  // With the bottom edge at 53 the glyphs themselves, which start at 50, stick out by 3, so
  // measuring cannot rescue this mask as it does at 49.
  Open(TextDocument("xx", 53));
  const std::string before = Written();
  const size_t undos = doc().history().UndoCount();
  const std::string reply = Release();
  EXPECT_TRUE(StartsWith(reply, R"({"type":"success","msg":"未找到可安全释放的冗余矩形蒙版",)")) << reply;
  EXPECT_EQ(Counts(reply),
            R"("released":0,"candidates":0,"retained":1,"skipped":0,"pendingText":0,"measuredText":1,"approximateMasks":0)");
  EXPECT_EQ(Written(), before);
  // The text was measured, but as no mask went the request must leave no trace: neither outlines
  // in the document nor a step in the history.
  EXPECT_EQ(doc().history().UndoCount(), undos);
}

TEST_F(ReleaseMasksTest, OutlinesTheHostKeepsAfterTheirDeletionUndoTheRequest) {
  Open(TextDocument("xx", 49));
  const std::string before = Written();
  // Art suite 21 is what the request walks with; its disposal answers success and keeps the art.
  suites().SetSlot(kAIArtSuite, 21, 1, simhost::SlotOf(+[](AIArtHandle) -> ASErr { return kNoErr; }));
  EXPECT_EQ(Release(), R"({"type":"error","msg":"RUR释放蒙版：宿主未清除临时字形；本批修改已撤销"})");
  // The outlines are removed by undoing, not by another disposal: the replaced function is still
  // in place and would keep them again.
  EXPECT_EQ(Written(), before);
}

TEST_F(ReleaseMasksTest, BlankPointTextAddsNothing) {
  // The text is two blanks, a line break and a blank. The box lies inside the mask, so the release
  // depends on the blank text being ignored: it is counted neither as pending nor as measured.
  Open(TextDocument("  \\n ", 49, ", " + Box("inside", 50, 50, 60, 55)));
  EXPECT_EQ(Counts(Release()),
            R"("released":1,"candidates":1,"retained":0,"skipped":0,"pendingText":0,"measuredText":0,"approximateMasks":0)");
}

TEST_F(ReleaseMasksTest, AnIsolatedDocumentIsRefusedBeforeAnythingIsRead) {
  Open(DocumentOf({Clip("Clip", Mask(0, 0, 100, 100), {Box("inside", 10, 10, 90, 90)})}));
  const std::string before = Written();
  pexa::ScopedSuite isolation(host().Basic(), kAIIsolationModeSuite, kAIIsolationModeSuiteVersion5);
  // Isolation is entered through the host's own suite. The mask is the redundant one released in
  // the first test, so isolation is the one thing that can cause the refusal.
  ASSERT_EQ(isolation.As<AIIsolationModeSuite>()->EnterIsolationMode(simhost::ArtHandle(Named("Clip")), 0), kNoErr);
  EXPECT_EQ(Release(), R"({"type":"error","msg":"RUR释放蒙版：请先退出隔离模式，再释放文档蒙版"})");
  EXPECT_EQ(Written(), before);
  // Leaves isolation again, so the host is not still in that mode when the test ends.
  ASSERT_EQ(isolation.As<AIIsolationModeSuite>()->ExitIsolationMode(), kNoErr);
}

TEST_F(ReleaseMasksTest, UnderlinedOrPartlyStruckTextIsNeitherBlankNorMeasured) {
  struct Case {
    const char* what;
    std::string text, chars;
  };
  // Both texts are released when plain, under the same mask. An underline paints even below
  // blanks, and such lines are not part of the glyph shapes. The run lengths cover the whole text:
  // 4 for the two blanks, break and blank, and 1 + 1 for "xx", where a single struck character is
  // enough to keep the mask.
  const std::vector<Case> cases = {
      {"underlined blanks", "  \\n ", R"(, "chars": [{"length": 4, "underline": true}])"},
      {"one struck character", "xx", R"(, "chars": [{"length": 1, "strikethrough": true}, {"length": 1}])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(TextDocument(c.text, 49, ", " + Box("inside", 50, 50, 60, 55), c.chars));
    // Retained with pendingText and measuredText both 0: such text is not put off for a later
    // measurement, it simply keeps its mask.
    EXPECT_EQ(Counts(Release()),
              R"("released":0,"candidates":0,"retained":1,"skipped":0,"pendingText":0,"measuredText":0,"approximateMasks":0)");
  }
}

TEST_F(ReleaseMasksTest, RequestsAreStrict) {
  // An empty document is enough, since these replies depend on the request alone.
  Open(DocumentOf({}));
  // The probe answer has no counts and no message, unlike a run that finds nothing to release.
  EXPECT_EQ(Ask("Release Masks", R"({"protocol":1,"probe":true})"),
            R"({"type":"success","data":{"protocol":1,"revision":7,"backend":"rur"}})");
  EXPECT_EQ(Ask("Release Masks", R"({"protocol":2})"), R"({"type":"error","msg":"RUR释放蒙版：不支持的释放蒙版协议"})");
  // Unknown members are refused and not ignored, so a misspelt option such as dryRun cannot turn
  // into a real release.
  EXPECT_EQ(Ask("Release Masks", R"({"protocol":1,"all":true})"), R"({"type":"error","msg":"RUR释放蒙版：Unknown field: all"})");
  EXPECT_EQ(Ask("Release Masks", R"({})"), R"({"type":"error","msg":"RUR释放蒙版：Missing field: protocol"})");
}

}  // namespace
