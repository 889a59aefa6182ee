// Clone Batch and Transform Art as the panel sends them: the items protocol's lenient parsers
// and item matrices on real geometry, copies stacked above their target with masks of their
// own and rolled back on failure, tagged targets, the transform options the host is given,
// and the quick protocol's checks, steps and replies.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "simhost/suites/handles.h"
#include "simhost/suites/suite_calls.h"
#include "tests/batch/batch_host_test.h"

namespace {
using simhost::ArtId;
using simhost::Point;

constexpr ASErr kRefused = 0x4E4F5045;  // 'NOPE', 1313820741

// "Bar" runs from (1, 0) to (3, 0); "Box" carries an opacity mask; the group "Pair" holds two
// tagged paths, the second with a nested tagged path.
constexpr char kDocument[] = R"({"format": "pexa-document", "version": 1, "artboards": [{"name": "A", "bounds": [0, 300, 300, 0]}],
  "layers": [{"name": "L1", "art": [
    {"kind": "path", "name": "Bar", "selected": true, "style": {"stroke": {"gray": 1}, "strokeWidth": 2},
     "segments": [{"p": [1, 0]}, {"p": [3, 0]}]},
    {"kind": "path", "name": "Box", "closed": true, "style": {"fill": {"gray": 0.5}},
     "segments": [{"p": [10, 10]}, {"p": [20, 10]}, {"p": [20, 20]}, {"p": [10, 20]}],
     "mask": {"art": [{"kind": "path", "name": "BoxMask", "closed": true, "style": {"fill": {"gray": 0}},
                       "segments": [{"p": [12, 12]}, {"p": [18, 12]}, {"p": [18, 18]}, {"p": [12, 18]}]}]}},
    {"kind": "group", "name": "Pair", "children": [
      {"kind": "path", "name": "First", "tags": {"pexaBatch_t": "one", "pexaBatch_dup": "same"},
       "segments": [{"p": [50, 50]}, {"p": [60, 50]}]},
      {"kind": "group", "name": "Holder", "tags": {"pexaBatch_n": "outer"}, "children": [
        {"kind": "path", "name": "Second", "tags": {"pexaBatch_t": "two", "pexaBatch_dup": "same", "pexaBatch_n": "inner"},
         "segments": [{"p": [70, 50]}, {"p": [80, 50]}]}]}]}]}]})";

class CloneTransformTest : public pexa_test::BatchHostTest {
 protected:
  void SetUp() override {
    Open(kDocument);
    Journal().SetEnabled(true);  // the tests read the host calls
  }
  void Select(std::initializer_list<const char*> names) {
    doc().DeselectAll();
    for (const char* name : names) doc().art(Named(name))->selected = true;
  }
  const simhost::Art& Art(const std::string& name) { return *doc().art(Named(name)); }
  std::vector<Point> Anchors(ArtId id) {
    std::vector<Point> out;
    for (const simhost::Segment& s : doc().art(id)->segments) out.push_back(s.p);
    return out;
  }
  simhost::SuiteCalls& Journal() { return host().Service<simhost::SuiteCalls>(); }
  // "lineScale flags" of each Transform Art suite call since the journal was cleared.
  std::vector<std::string> TransformCalls() {
    std::vector<std::string> out;
    for (const simhost::SuiteCall& c : Journal().All())
      if (c.suite == "AI Transform Art Suite") out.push_back(c.arguments.substr(c.arguments.find("ptr ptr ") + 8));
    return out;
  }
};

void ExpectAnchors(const std::vector<Point>& got, const std::vector<Point>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << i;
  }
}

TEST_F(CloneTransformTest, ItemMatricesMoveRealGeometry) {
  struct Case {
    const char* transform;
    std::vector<Point> anchors;
  };
  const Case cases[] = {
      // A positive angle turns clockwise on the artboard (y up) about the pivot.
      {R"("rotateDeg":90,"hasCenter":true,"cx":0,"cy":0)", {{0, -1}, {0, -3}}},
      {R"("scaleX":2,"scaleY":2)", {{0, 0}, {4, 0}}},
      {R"("scaleX":2,"hasCenter":true,"cx":1,"cy":0)", {{1, 0}, {5, 0}}},
      {R"("scaleX":-1)", {{3, 0}, {1, 0}}},
      {R"("tx":5,"ty":-2)", {{6, -2}, {8, -2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.transform);
    Open(kDocument);
    const std::string reply =
        Ask("Transform Art", std::string(R"({"items":[{"bounds":[1,0,3,0],)") + c.transform + "}]}");
    EXPECT_NE(reply.find(R"("count":1,"failed":0)"), std::string::npos) << reply;
    ExpectAnchors(Anchors(Named("Bar")), c.anchors);
  }
}

TEST_F(CloneTransformTest, ItemsAreReadLenientlyButNeverWithNonFiniteNumbers) {
  struct Case {
    const char* items;
    const char* msg;
  };
  const Case cases[] = {
      {R"({"items":[{"bounds":[1,0,3]}]})", "缺少变换条目 items"},
      {R"({"items":[{"bounds":[1,0,3,0,5]}]})", "缺少变换条目 items"},
      {R"({"items":[{"bounds":[1,0,3,nan]}]})", "缺少变换条目 items"},
      {R"({"items":[{"bounds":[1,0,inf,0]}]})", "缺少变换条目 items"},
      {R"({"items":[{"bounds":[1,0,3,0],"tx":nan}]})", "缺少变换条目 items"},
      {R"({"items":[{"bounds":[1,0,3,0],"scaleX":inf}]})", "缺少变换条目 items"},
      {R"({"items":[]})", "缺少变换条目 items"},
      {"", "缺少变换条目 items"},
      {R"({"items":[{"bounds":[1,0,3,0],"tx":1}],"cornerPolicy":1})", "圆角或图案缩放设置无效"},
      {R"({"items":[{"bounds":[1,0,3,0],"tx":1}],"cornerPolicy":3,"transformPatterns":true})", "圆角或图案缩放设置无效"},
      {R"({"items":[{"bounds":[1,0,3,0],"scaleX":0}],"scaleStrokes":true})", "描边缩放倍率无效，请检查目标尺寸"},
      {R"({"items":[{"bounds":[1,0,3,0.0501],"tx":1}]})", "选区校验失败：对象边界与预期不一致"},
      {R"({"items":[{"bounds":[1,0,3,0]},{"bounds":[1,0,3,0]}]})", "选区校验失败：选区对象数与条目数不一致"},
      // Blanks around the numbers are read; this one moves "Bar".
      {R"({"items":[{"bounds": [ 1 , 0 , 3 , 0 ] ,"tx":1}]})", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    const std::string before = Written();
    const std::string reply = Ask("Transform Art", c.items);
    if (c.msg == nullptr) {
      EXPECT_NE(reply.find(R"("count":1)"), std::string::npos) << reply;
      continue;
    }
    EXPECT_EQ(reply, std::string(R"({"type":"error","msg":")") + c.msg + R"("})");
    EXPECT_EQ(Written(), before);
  }
  EXPECT_NE(Log().find("transform art bounds mismatch item 0: native [1.0000,0.0000,3.0000,0.0000] expected "
                       "[1.0000,0.0000,3.0000,0.0501]"),
            std::string::npos);
  for (const char* clone : {R"({"items":[{"bounds":[1,0,3,nan],"copies":[{}]}]})",
                            R"({"items":[{"bounds":[1,0,3,0],"copies":[{"scaleX":nan}]}]})"}) {
    SCOPED_TRACE(clone);
    EXPECT_EQ(Ask("Clone Batch", clone), R"({"type":"error","msg":"缺少克隆条目 items"})");
  }
  EXPECT_EQ(Ask("Clone Batch", R"({"items":[{"bounds":[1,0,3,0]}]})"), R"({"type":"error","msg":"缺少副本定义 copies"})");
}

TEST_F(CloneTransformTest, CopiesStackAboveTheirTargetWithMasksOfTheirOwn) {
  Select({"Box"});
  const ArtId boxId = Named("Box");
  const std::string reply = Ask("Clone Batch", R"({"items":[{"bounds":[10,20,20,10],"copies":[)"
                                               R"({"tx":100},{"tx":200},{"tx":300,"ty":-5}]}]})");
  EXPECT_EQ(reply, R"({"type":"success","msg":"ok","data":{"created":3,"copies":[[110,20,120,10],[210,20,220,10],)"
                   R"([310,15,320,5]],"durationMs":D}})");
  const simhost::Art& box = *doc().art(boxId);
  const std::vector<ArtId>& children = doc().art(box.parent())->children();
  const std::vector<ArtId> boxes = doc().FindByName("Box");
  ASSERT_EQ(boxes.size(), 4u);
  // Directly above the target, the latest lowest: copy 1, copy 2, copy 3, target.
  const auto at = std::find(children.begin(), children.end(), box.id());
  ASSERT_GE(at - children.begin(), 3);
  const double expected[] = {110, 210, 310};
  std::set<ArtId> maskArts{box.mask->art};
  for (int i = 0; i < 3; ++i) {
    const simhost::Art& copy = *doc().art(*(at - 3 + i));
    EXPECT_EQ(copy.name, "Box");
    EXPECT_EQ(copy.segments[0].p.x, expected[i]);
    ASSERT_TRUE(copy.mask.has_value());
    EXPECT_TRUE(maskArts.insert(copy.mask->art).second);
    const simhost::Art& maskGroup = *doc().art(copy.mask->art);
    EXPECT_EQ(doc().art(maskGroup.children()[0])->segments[0].p.x, expected[i] + 2);
  }
}

TEST_F(CloneTransformTest, AFailedCopyDeletesEveryCopyMadeSoFar) {
  Select({"Box"});
  const std::string request = R"({"items":[{"bounds":[10,20,20,10],"copies":[{"tx":100},{"tx":200}]}]})";
  // How often one copy asks for a mask, to fail the second copy's first question.
  {
    Open(kDocument);
    Select({"Box"});
    Journal().Clear();
    Ask("Clone Batch", R"({"items":[{"bounds":[10,20,20,10],"copies":[{"tx":100}]}]})");
  }
  int perCopy = 0;
  for (const simhost::SuiteCall& c : Journal().All())
    if (c.suite == "AI Mask Suite" && c.position == 0) ++perCopy;
  ASSERT_GT(perCopy, 0);
  Open(kDocument);
  Select({"Box"});
  const std::string before = Written();
  suites().SetFunctionFailureAt("AI Mask Suite", 5, 0, kRefused, perCopy + 1, true);
  EXPECT_EQ(Ask("Clone Batch", request),
            R"({"type":"error","msg":"RUR克隆失败：无法创建独立的不透明度蒙版，原对象已保留，请重试"})");
  EXPECT_EQ(Written(), before);
  EXPECT_NE(Log().find("clone batch rolled back"), std::string::npos);
  suites().SetFunctionFailureAt("AI Mask Suite", 5, 0, kRefused, perCopy + 1, true);
  suites().SetFunctionFailureAt("AI Art Suite", 19, 1, kRefused, 1);
  EXPECT_EQ(Ask("Clone Batch", request),
            R"({"type":"error","msg":"RUR克隆失败：无法创建独立的不透明度蒙版，副本清理失败，请撤销本次操作"})");
  EXPECT_NE(Log().find("clone batch rollback incomplete"), std::string::npos);
}

TEST_F(CloneTransformTest, BoundsWithinTheToleranceProveTheTarget) {
  EXPECT_EQ(Ask("Clone Batch", R"({"items":[{"bounds":[1,0.0501,3,0],"copies":[{"tx":1}]}]})"),
            R"({"type":"error","msg":"选区校验失败：对象边界与预期不一致"})");
  EXPECT_NE(Log().find("clone batch bounds mismatch item 0: native [1.0000,0.0000,3.0000,0.0000] expected "
                       "[1.0000,0.0501,3.0000,0.0000]"),
            std::string::npos);
  EXPECT_NE(Ask("Clone Batch", R"({"items":[{"bounds":[1,0.05,3,-0.05],"copies":[{"tx":1}]}]})").find("success"),
            std::string::npos);
}

TEST_F(CloneTransformTest, TaggedTargetsAreFoundInTokenOrder) {
  Select({"Pair"});
  const std::string reply = Ask("Clone Batch", R"({"targetTag":"pexaBatch_t","targetTokens":["two","one"],)"
                                               R"("items":[{"bounds":[70,50,80,50],"copies":[{"ty":10}]},)"
                                               R"({"bounds":[50,50,60,50],"copies":[{"ty":20}]}]})");
  EXPECT_EQ(reply, R"({"type":"success","msg":"ok","data":{"created":2,"copies":[[70,60,80,60],[50,70,60,70]],"durationMs":D}})");
  for (const char* name : {"First", "Second"}) {
    SCOPED_TRACE(name);
    const std::vector<ArtId> all = doc().FindByName(name);
    ASSERT_EQ(all.size(), 2u);
    int tagged = 0;
    for (ArtId id : all) tagged += doc().art(id)->tags.count("pexaBatch_t");
    EXPECT_EQ(tagged, 1);
  }
  struct Case {
    const char* tag;
    const char* tokens;
  };
  const Case refused[] = {
      {"pexaBatch_dup", R"(["same","x"])"},    // two objects carry one token
      {"pexaBatch_t", R"(["one","three"])"},   // no object carries it
      {"pexaBatch_t", R"(["one","one"])"},     // repeated
      {"pexaBatch_n", R"(["outer","inner"])"},  // one target inside the other
      {"pexaBatch_abcdefghijklmnopqrstu", R"(["one","two"])"},  // 31 bytes
      {"pexaBatch_t-x", R"(["one","two"])"},
      {"other_t", R"(["one","two"])"},
      {"pexaBatch_t", R"(["one"])"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.tag + std::string(" ") + c.tokens);
    const std::string before = Written();
    EXPECT_EQ(Ask("Clone Batch", std::string(R"({"targetTag":")") + c.tag + R"(","targetTokens":)" + c.tokens +
                                     R"(,"items":[{"bounds":[0,0,0,0],"copies":[{}]},{"bounds":[0,0,0,0],"copies":[{}]}]})"),
              R"({"type":"error","msg":"选区校验失败：无法确认编组内目标对象"})");
    EXPECT_EQ(Written(), before);
  }
}

TEST_F(CloneTransformTest, TheHostIsGivenTheTransformOptionsAndLineScales) {
  struct Case {
    const char* options;
    const char* call;  // "lineScale flags"
  };
  const Case cases[] = {
      {"", "1 1103"},                                                  // 0x443 | 12
      {R"(,"transformPatterns":false,"cornerPolicy":2)", "1 3139"},   // 0x443 | 2048
      {R"(,"transformPatterns":true,"cornerPolicy":1)", "1 5199"},    // 0x443 | 12 | 4096
      {R"(,"scaleStrokes":true)", "2 1119"},                           // 0x443 | 12 | 16
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    Open(kDocument);
    Journal().Clear();
    EXPECT_NE(Ask("Transform Art", std::string(R"({"items":[{"bounds":[1,0,3,0],"scaleX":4}])") + c.options + "}")
                  .find(R"("count":1)"),
              std::string::npos);
    EXPECT_EQ(TransformCalls(), std::vector<std::string>{c.call});
  }
  EXPECT_EQ(Art("Bar").style().strokeWidth, 4);  // doubled by the line scale
}

TEST_F(CloneTransformTest, IdentityItemsAreReportedAndFailuresCounted) {
  Select({"Bar", "Box", "First"});
  const std::string items = R"({"items":[{"bounds":[1,0,3,0],"tx":1},{"bounds":[10,20,20,10],"hasCenter":true,"cx":5},)"
                            R"({"bounds":[50,50,60,50],"ty":1}]})";
  EXPECT_EQ(Ask("Transform Art", items),
            R"({"type":"success","msg":"ok","data":{"count":2,"failed":0,"bounds":[[2,0,4,0],[10,20,20,10],[50,51,60,51]],"durationMs":D}})");
  // The second transform (of three targets) fails at the host; the others go on.
  const std::string three = R"({"items":[{"bounds":[2,0,4,0],"tx":1},{"bounds":[10,20,20,10],"tx":1},)"
                            R"({"bounds":[50,51,60,51],"tx":1}]})";
  Journal().Clear();
  Ask("Transform Art", R"({"probe":true})");
  suites().SetFunctionFailureAt("AI Transform Art Suite", 3, 0, kRefused, 2);
  EXPECT_EQ(Ask("Transform Art", three),
            R"({"type":"success","msg":"ok","data":{"count":2,"failed":1,"bounds":[[3,0,5,0],[10,20,20,10],[51,51,61,51]],"durationMs":D}})");
  EXPECT_EQ(Ask("Transform Art", R"({"probe":true,"items":[]})"),
            R"({"type":"success","msg":"ok","data":{"probe":true,"appearanceSafe":1,"exactTargets":1,"quickClone":1,)"
            R"("scaleStrokes":1,"resizePreferences":1,"version":25}})");
}

}  // namespace
