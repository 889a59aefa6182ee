// Get Bounds on the road the host sends it: the row's log lines and app context, the stroke
// flag read at any depth, clip groups measured by their clipping path, groups by their
// children, and the hand-written reply at 8 significant digits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sdk/suites/ai_context.h"
#include "tests/batch/batch_host_test.h"

namespace {

// A clip group whose mask is smaller than its content, a path with a 4 pt stroke inside two
// groups, and a path whose sides need 8 significant digits.
constexpr char kDocument[] = R"({"format": "pexa-document", "version": 1, "artboards": [{"name": "A", "bounds": [0, 300, 300, 0]}],
  "layers": [{"name": "L1", "art": [
    {"kind": "group", "name": "Clip", "clipped": true, "children": [
      {"kind": "path", "name": "Mask", "clip": true, "closed": true,
       "segments": [{"p": [10, 10]}, {"p": [20, 10]}, {"p": [20, 20]}, {"p": [10, 20]}]},
      {"kind": "path", "name": "Content", "closed": true, "style": {"fill": {"gray": 1}},
       "segments": [{"p": [0, 0]}, {"p": [100, 0]}, {"p": [100, 100]}, {"p": [0, 100]}]}]},
    {"kind": "group", "name": "Outer", "children": [
      {"kind": "group", "name": "Inner", "children": [
        {"kind": "path", "name": "Stroked", "closed": true, "style": {"stroke": {"gray": 1}, "strokeWidth": 4},
         "segments": [{"p": [200, 50]}, {"p": [250, 50]}, {"p": [250, 80]}, {"p": [200, 80]}]}]}]},
    {"kind": "path", "name": "Fine", "segments": [{"p": [1234.56789, 0.000012345]}, {"p": [1300, 2]}]}]}]})";

class GetBoundsTest : public pexa_test::BatchHostTest {
 protected:
  void SetUp() override { Open(kDocument); }
  void Select(std::initializer_list<const char*> names) {
    doc().DeselectAll();
    for (const char* name : names) doc().art(Named(name))->selected = true;
  }
};

TEST_F(GetBoundsTest, ClipGroupsGroupsAndDigits) {
  struct Case {
    std::initializer_list<const char*> selected;
    const char* request;
    const char* reply;
  };
  const Case cases[] = {
      {{"Clip"}, "{}",
       R"({"type":"success","msg":"ok","data":{"count":1,"hasStroke":0,"items":[{"left":10,"top":20,"right":20,"bottom":10}],)"
       R"("total":{"left":10,"top":20,"right":20,"bottom":10},"durationMs":D}})"},
      {{"Clip"}, R"({"hasStroke":true})",
       R"({"type":"success","msg":"ok","data":{"count":1,"hasStroke":1,"items":[{"left":10,"top":20,"right":20,"bottom":10}],)"
       R"("total":{"left":10,"top":20,"right":20,"bottom":10},"durationMs":D}})"},
      // The stroke adds half its width on each side, also two groups down.
      {{"Outer"}, R"({"options":{"hasStroke":true},"hasStroke":false})",
       R"({"type":"success","msg":"ok","data":{"count":1,"hasStroke":1,"items":[{"left":198,"top":82,"right":252,"bottom":48}],)"
       R"("total":{"left":198,"top":82,"right":252,"bottom":48},"durationMs":D}})"},
      {{"Outer"}, R"({"hasStroke":"true"})",
       R"({"type":"success","msg":"ok","data":{"count":1,"hasStroke":0,"items":[{"left":200,"top":80,"right":250,"bottom":50}],)"
       R"("total":{"left":200,"top":80,"right":250,"bottom":50},"durationMs":D}})"},
      {{"Fine", "Clip"}, "",
       R"({"type":"success","msg":"ok","data":{"count":2,"hasStroke":0,"items":[{"left":10,"top":20,"right":20,"bottom":10},)"
       R"({"left":1234.5679,"top":2,"right":1300,"bottom":1.2345e-05}],)"
       R"("total":{"left":10,"top":20,"right":1300,"bottom":1.2345e-05},"durationMs":D}})"},
      {{}, "{}", R"({"type":"error","msg":"Please select at least one object"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    Select(c.selected);
    EXPECT_EQ(Ask("Get Bounds", c.request), c.reply);
  }
}

TEST_F(GetBoundsTest, TheRowLogsItsNamesAndRunsInsideTheAppContext) {
  Select({"Fine"});
  const size_t before = Log().size();
  Ask("Get Bounds", "{}");
  EXPECT_EQ(Log().substr(before), "script selector: Get Bounds\r\nget bounds\r\n");
  suites().SetMissingAll(kAIContextSuite);
  EXPECT_EQ(Ask("Get Bounds", "{}"),
            R"({"type":"error","msg":"Cannot enter Illustrator app context; inspect PexaRur.log"})");
}

TEST_F(GetBoundsTest, AFailingHostGivesTheBoundsTextAndGivesEverythingBack) {
  Select({"Clip"});
  // The bounds query (position 17) refuses.
  suites().SetFunctionFailure("AI Art Suite", 19, 17, kBadParameterCode);
  EXPECT_EQ(Ask("Get Bounds", "{}"), R"({"type":"error","msg":"Unable to get bounds"})");
  suites().ClearFunctionFailures();
  suites().SetMissing("AI MdMemory Suite", 3);
  EXPECT_EQ(Ask("Get Bounds", "{}"), R"({"type":"error","msg":"Unable to get bounds"})");
  for (auto [name, version] : {std::pair{"AI Art Suite", 19}, {"AI Matching Art Suite", 7}}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(suites().Acquisitions(name, version), suites().Releases(name, version));
  }
}

}  // namespace
