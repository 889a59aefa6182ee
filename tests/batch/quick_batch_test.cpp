// The quick protocol of Clone Batch and Transform Art: its request checks, the steps it builds
// from the selection's bounds, the items runs it hands them to, the selection afterwards and
// its replies.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "simhost/document/attributes.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/slots.h"
#include "tests/batch/batch_host_test.h"

namespace {
using simhost::ArtId;

// Points per millimetre, 72 / 25.4. The requests give gaps and offsets in millimetres, while the
// document's coordinates are points.
constexpr double kMm = 2.83464566929133;

// "Pole" has no width and "Bar" no height, which makes a step's size easy to work out and brings
// out the zero-size case. "Pole" alone starts selected.
constexpr char kDocument[] = R"({"format": "pexa-document", "version": 1, "artboards": [{"name": "A", "bounds": [0, 300, 300, 0]}],
  "layers": [{"name": "L1", "art": [
    {"kind": "path", "name": "Pole", "selected": true, "segments": [{"p": [5, 0]}, {"p": [5, 10]}]},
    {"kind": "path", "name": "Bar", "segments": [{"p": [20, 0]}, {"p": [30, 0]}]},
    {"kind": "path", "name": "Dot", "segments": [{"p": [40, 40]}, {"p": [41, 41]}]}]}]})";

// quick is the inside of the object without its braces. selectionCount is what the panel claims to
// have seen, so a test can let it disagree with the real selection.
std::string Quick(const std::string& quick, int selectionCount = 1, const char* protocol = "1") {
  return std::string(R"({"quickProtocol":)") + protocol + R"(,"selectionCount":)" + std::to_string(selectionCount) +
         R"(,"quick":{)" + quick + "}}";
}

// count is text so that a case can send 2.5 or a quoted number. The doubles are printed with six
// decimals, enough for the values used here. The anchor is fixed at 5; a test needing another one
// edits the finished string.
std::string Settings(const char* mode, const std::string& count, int direction = 6, double gap = 0, double x = 0,
                     double y = 0, double angle = 0, const char* axis = "", bool selectNew = true) {
  return std::string(R"("mode":")") + mode + R"(","count":)" + count + R"(,"direction":)" + std::to_string(direction) +
         R"(,"anchor":5,"gap":)" + std::to_string(gap) + R"(,"x":)" + std::to_string(x) + R"(,"y":)" +
         std::to_string(y) + R"(,"angle":)" + std::to_string(angle) + R"(,"axis":")" + axis + R"(","selectNew":)" +
         (selectNew ? "true" : "false");
}

// Errors keep this written order of keys, whereas the success replies below list theirs
// alphabetically.
std::string QuickError(const std::string& msg) {
  return R"({"type":"error","msg":")" + msg + R"(","data":{"backend":"rur","quickProtocol":1}})";
}

class QuickBatchTest : public pexa_test::BatchHostTest {
 protected:
  void SetUp() override { Open(kDocument); }
  void Select(std::initializer_list<const char*> names) {
    doc().DeselectAll();
    for (const char* name : names) doc().art(Named(name))->selected = true;
  }
  // The copies of `name`, front to back (the first made is the frontmost).
  std::vector<const simhost::Art*> Copies(const char* name, ArtId original) {
    // Copies share the name and the parent of the original, so the original is told apart by its
    // id. The pointers lead into the open document and must be fetched again after Open.
    std::vector<const simhost::Art*> out;
    const simhost::Art& source = *doc().art(original);
    for (ArtId id : doc().art(source.parent())->children())
      if (id != original && doc().art(id)->name == name) out.push_back(doc().art(id));
    return out;
  }
};

TEST_F(QuickBatchTest, RequestsAreCheckedBeforeAnythingChanges) {
  struct Case {
    const char* selector;
    std::string request;
    std::string msg;
  };
  // Cloning needs a count above 0 and transforming needs 0. A mirror is refused with counts 2 and
  // 0 and with an unknown axis. The limit multiplies copies by the claimed selection: 200 * 26 =
  // 5200 is too many, while 200 * 25 = 5000 passes and fails later because one object is really
  // selected. In the last case the step would be width 0 plus gap 0.
  const Case cases[] = {
      {"Clone Batch", Quick(Settings("direction", "0")), "复制方式与原生命令不一致"},
      {"Transform Art", Quick(Settings("offset", "1")), "复制方式与原生命令不一致"},
      {"Clone Batch", Quick(Settings("mirror", "2", 6, 0, 0, 0, 0, "horizontal")), "镜像参数无效"},
      {"Clone Batch", Quick(Settings("mirror", "1", 6, 0, 0, 0, 0, "diagonal")), "镜像参数无效"},
      {"Transform Art", Quick(Settings("mirror", "0", 6, 0, 0, 0, 0, "vertical")), "镜像参数无效"},
      {"Clone Batch", Quick(Settings("direction", "200"), 26), "一次最多新增 5000 个对象，请减少选区或副本份数"},
      // 200 copies of 25 objects pass the limit; the selection of one does not.
      {"Clone Batch", Quick(Settings("direction", "200"), 25), "选区校验失败：请选择完整对象或编组"},
      {"Clone Batch", Quick(Settings("direction", "2.5")), "快速复制整数参数无效"},
      {"Clone Batch", Quick(Settings("direction", "\"2\"")), "Expected number"},
      {"Clone Batch", Quick(Settings("direction", "1", 10)), "快速复制整数参数无效"},
      {"Clone Batch", Quick(Settings("direction", "1"), 0), "快速复制整数参数无效"},
      {"Clone Batch", Quick(Settings("spiral", "1")), "复制方式无效"},
      {"Clone Batch", Quick(Settings("rotate", "1", 6, 0, 0, 0, 361)), "复制参数中包含无效数字"},
      {"Clone Batch", Quick(Settings("direction", "1"), 1, "0"), "不支持的快速复制协议"},
      {"Clone Batch", R"({"quickProtocol":1,"selectionCount":1})", "Missing field: quick"},
      // A zero-wide selection has no step to the right without a gap.
      {"Clone Batch", Quick(Settings("direction", "1", 6, 0)), "此方向的选区尺寸为 0，请设置大于 0 的间距"},
  };
  const std::string before = Written();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(Ask(c.selector, c.request), QuickError(c.msg));
    // Compared inside the loop, so that a change is reported together with the request that caused
    // it.
    EXPECT_EQ(Written(), before);
  }
  // Three selected where the panel saw two.
  Select({"Pole", "Bar", "Dot"});
  const std::string three = Written();
  // The gap of 1 gives a usable step, which leaves the mismatch of 3 selected against 2 claimed as
  // the reason for the refusal.
  EXPECT_EQ(Ask("Clone Batch", Quick(Settings("direction", "1", 6, 1), 2)), QuickError("选区校验失败：请选择完整对象或编组"));
  EXPECT_EQ(Written(), three);
  // A string "quickProtocol", or one nested deeper, is an items request.
  EXPECT_EQ(Ask("Clone Batch", R"({"quickProtocol":"1"})"), R"({"type":"error","msg":"缺少克隆条目 items"})");
  // Just a number at the top level starts the quick protocol; otherwise the request falls through
  // to the items form and lacks its "items".
  EXPECT_EQ(Ask("Clone Batch", R"({"x":{"quickProtocol":1}})"), R"({"type":"error","msg":"缺少克隆条目 items"})");
}

TEST_F(QuickBatchTest, DirectionStepsBySizeAndGapAndSelectsTheCopies) {
  const ArtId pole = Named("Pole");
  // The step is the selection's width plus the gap, here 0 + 1 mm = 2.8346 points, so the three
  // copies stand at about 7.83, 10.67 and 13.50.
  EXPECT_EQ(Ask("Clone Batch", Quick(Settings("direction", "3", 6, 1))),
            R"({"data":{"backend":"rur","count":3,"created":3,"durationMs":D,"quickProtocol":1,"selectionApplied":true,)"
            R"("sourceCount":1,"transformed":0},"msg":"已复制 3 份（新增 3 个对象）","type":"success"})");
  const std::vector<const simhost::Art*> copies = Copies("Pole", pole);
  // An assertion that ends the test, because the loop below would read past the vector if a copy
  // were missing.
  ASSERT_EQ(copies.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(copies[static_cast<size_t>(i)]->segments[0].p.x, 5 + kMm * (i + 1), 1e-9) << i;
    EXPECT_TRUE(copies[static_cast<size_t>(i)]->selected) << i;
  }
  // The selection moves to the copies, so the original must have lost its mark.
  EXPECT_FALSE(doc().art(pole)->selected);
}

TEST_F(QuickBatchTest, OffsetsGoRightAndDownAndRotationsKeepTheirRemainder) {
  Select({"Bar"});
  const ArtId bar = Named("Bar");
  // Ten millimetres are 28.3465 points. A positive y means down in the request, while the
  // document's y grows upwards, hence the negative expected values. The second copy is moved twice
  // as far as the first.
  EXPECT_NE(Ask("Clone Batch", Quick(Settings("offset", "2", 6, 0, 10, 10, 0, "", false))).find("success"),
            std::string::npos);
  std::vector<const simhost::Art*> copies = Copies("Bar", bar);
  ASSERT_EQ(copies.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(copies[static_cast<size_t>(i)]->segments[0].p.x, 20 + 28.3464566929133 * (i + 1), 1e-9);
    EXPECT_NEAR(copies[static_cast<size_t>(i)]->segments[0].p.y, -28.3464566929133 * (i + 1), 1e-9);
  }
  // Not asked to select the copies: the original stays selected.
  EXPECT_TRUE(doc().art(bar)->selected);

  // Opened again to drop the copies of the first half; the id must be looked up anew as well,
  // since it belonged to the earlier document.
  Open(kDocument);
  Select({"Bar"});
  const ArtId again = Named("Bar");
  // Five copies at 90 degrees each ask for 90, 180, 270, 360 and 450.
  EXPECT_NE(Ask("Clone Batch", Quick(Settings("rotate", "5", 6, 0, 0, 0, 90))).find("success"), std::string::npos);
  copies = Copies("Bar", again);
  ASSERT_EQ(copies.size(), 5u);
  // 450 degrees turn as 90: the fifth copy lies on the first, the fourth on the original.
  for (size_t s = 0; s < 2; ++s) {
    EXPECT_NEAR(copies[4]->segments[s].p.x, copies[0]->segments[s].p.x, 1e-9);
    EXPECT_NEAR(copies[4]->segments[s].p.y, copies[0]->segments[s].p.y, 1e-9);
    EXPECT_NEAR(copies[3]->segments[s].p.x, doc().art(again)->segments[s].p.x, 1e-9);
    EXPECT_NEAR(copies[3]->segments[s].p.y, doc().art(again)->segments[s].p.y, 1e-9);
  }
  // 90 clockwise about the centre (25, 0): the bar stands from (25, 5) to (25, -5).
  EXPECT_NEAR(copies[0]->segments[0].p.x, 25, 1e-9);
  EXPECT_NEAR(copies[0]->segments[0].p.y, 5, 1e-9);
}

TEST_F(QuickBatchTest, TransformModeMovesTheOriginals) {
  Select({"Bar", "Dot"});
  // Count 0 means one step applied to the originals themselves: nothing is created, both objects
  // count as transformed, and each moves 10 mm to the right.
  EXPECT_EQ(Ask("Transform Art", Quick(Settings("offset", "0", 6, 0, 10, 0), 2)),
            R"({"data":{"backend":"rur","count":0,"created":0,"durationMs":D,"quickProtocol":1,"selectionApplied":true,)"
            R"("sourceCount":2,"transformed":2},"msg":"已变换 2 个原对象，未创建副本","type":"success"})");
  EXPECT_NEAR(doc().art(Named("Bar"))->segments[0].p.x, 20 + 10 * kMm, 1e-9);
  EXPECT_NEAR(doc().art(Named("Dot"))->segments[0].p.x, 40 + 10 * kMm, 1e-9);
}

// The Art suite's attribute write as the host does it, but for the art allowed here only: copies
// answer success and stay unselected.
std::set<simhost::ArtId>* gSelectable = nullptr;
// A slot takes a plain function without captured state, so the allowed ids reach it through the
// global pointer, which has to be set before the slot is used. Success for an ignored copy
// imitates a host that reports no error, so the caller can notice it only by reading the selection
// back.
ASErr SetAttributesOfOriginalsOnly(AIArtHandle art, int32_t mask, int32_t value) {
  if (gSelectable->count(simhost::ArtIdOf(art)) == 0) return kNoErr;
  // Originals go through to the host's real attribute change, which lets the old selection be
  // restored.
  simhost::SetUserAttributes(simhost::Host::Current().CurrentDocument(), simhost::ArtIdOf(art),
                             static_cast<uint32_t>(mask), static_cast<uint32_t>(value));
  return kNoErr;
}

TEST_F(QuickBatchTest, CopiesThatCannotBeSelectedGiveAWarningAndTheOldSelectionBack) {
  const ArtId pole = Named("Pole");
  std::set<simhost::ArtId> originals{pole, Named("Bar"), Named("Dot")};
  gSelectable = &originals;
  // Kept so that the end of the test can put the host's own function back for whatever runs later.
  const SPSuiteFn real = suites().Slot("AI Art Suite", 19, 8);
  suites().SetSlot("AI Art Suite", 19, 8, simhost::SlotOf(&SetAttributesOfOriginalsOnly));
  // The copies remain and are counted as created; just the selection failed. That is why the type
  // is a warning and selectionApplied is false, with the reason added to the message.
  EXPECT_EQ(Ask("Clone Batch", Quick(Settings("direction", "2", 6, 1))),
            R"({"data":{"backend":"rur","count":2,"created":2,"durationMs":D,"quickProtocol":1,"selectionApplied":false,)"
            R"("sourceCount":1,"transformed":0},"msg":"已复制 2 份（新增 2 个对象），但未能设置选区：选区数量不一致",)"
            R"("type":"warning"})");
  // The attempt to select the copies has already touched the original's mark, so this checks that
  // the old selection was put back.
  EXPECT_TRUE(doc().art(pole)->selected);
  EXPECT_NE(Log().find("选区数量不一致"), std::string::npos);
  suites().SetSlot("AI Art Suite", 19, 8, real);
}

TEST_F(QuickBatchTest, ASelectedSublayerIsReadAsItsSelectedContents) {
  Open(R"({"format": "pexa-document", "version": 1, "artboards": [{"name": "A", "bounds": [0, 300, 300, 0]}],
    "layers": [{"name": "L1", "art": [
      {"kind": "layer", "name": "Sub", "art": [
        {"kind": "path", "name": "In1", "selected": true, "segments": [{"p": [0, 0]}, {"p": [10, 0]}]},
        {"kind": "path", "name": "In2", "selected": true, "segments": [{"p": [0, 5]}, {"p": [10, 5]}]}]}]}]})");
  // The claimed count of 2 stands for the two paths; the sublayer around them must not be counted,
  // or the selection check would refuse the request.
  EXPECT_EQ(Ask("Transform Art", Quick(Settings("offset", "0", 6, 0, 0, 10), 2)),
            R"({"data":{"backend":"rur","count":0,"created":0,"durationMs":D,"quickProtocol":1,"selectionApplied":true,)"
            R"("sourceCount":2,"transformed":2},"msg":"已变换 2 个原对象，未创建副本","type":"success"})");
  EXPECT_NEAR(doc().art(Named("In1"))->segments[0].p.y, -10 * kMm, 1e-9);
  // Both paths move down by 28.3465 points, each once, so the second goes from 5 to about -23.35.
  EXPECT_NEAR(doc().art(Named("In2"))->segments[0].p.y, 5 - 10 * kMm, 1e-9);
}

TEST_F(QuickBatchTest, AMirrorTurnsAboutTheAnchorOfTheSelection) {
  Select({"Bar"});
  const ArtId bar = Named("Bar");
  // Anchor 4: the left middle of the selection's bounds, (20, 0).
  std::string settings = Settings("mirror", "1", 6, 0, 0, 0, 0, "horizontal", false);
  // Settings writes anchor 5; the ten characters replaced are the quoted key, the colon and the
  // digit.
  settings.replace(settings.find(R"("anchor":5)"), 10, R"("anchor":4)");
  EXPECT_NE(Ask("Clone Batch", Quick(settings)).find(R"("type":"success")"), std::string::npos);
  const std::vector<const simhost::Art*> copies = Copies("Bar", bar);
  ASSERT_EQ(copies.size(), 1u);
  // The mirror line is x = 20, so x becomes 40 - x: the end at 20 stays and the end at 30 goes to
  // 10. About the centre the copy would have covered the original again.
  EXPECT_NEAR(copies[0]->segments[0].p.x, 20, 1e-9);
  EXPECT_NEAR(copies[0]->segments[1].p.x, 10, 1e-9);
  EXPECT_NEAR(copies[0]->segments[1].p.y, 0, 1e-9);
}

}  // namespace
