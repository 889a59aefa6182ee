// The craft bundle's life: its suites acquired in the host-context order and given back in the
// reverse, also when one of them is missing part-way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "artwork/craft/craft_suites.h"
#include "artwork/craft/text_range_ref.h"
#include "tests/artwork/art_host_test.h"
#include "tests/support/thrown_message.h"

namespace {
using namespace pexa;
using namespace pexa_test;

struct Named {
  const char* name;
  int32_t version;
};

// The twelve the constructor acquires, in order.
const Named kBuilt[] = {
    {"AI Art Suite", 19},        {"AI Path Suite", 12},         {"AI Path Style Suite", 13},
    {"AI Document Suite", 16},   {"AI Layer Suite", 13},        {"AI Group Suite", 5},
    {"AI Blend Style Suite", 5}, {"AI Mask Suite", 5},          {"AI Art Style Suite", 8},
    {"AI Custom Color Suite", 8}, {"AI Matching Art Suite", 7}, {"AI MdMemory Suite", 3},
};

class CraftBundleTest : public ArtSuiteHostTest {
 protected:
  // "NAME vN" of every acquisition and of every release in the request log, in order.
  void Requests(std::vector<std::string>* acquired, std::vector<std::string>* released) {
    for (const std::string& line : requests()) {
      if (line.rfind("acquire ", 0) == 0) acquired->push_back(line.substr(8, line.rfind(" -> ") - 8));
      if (line.rfind("release ", 0) == 0) released->push_back(line.substr(8));
    }
  }
  AIColor Gradient() {
    simhost::Gradient g;
    g.name = "ramp";
    g.stops = {{0, 50, simhost::Color::Gray(0), 1}, {100, 50, simhost::Color::Gray(1), 1}};
    AIColor c{};
    c.kind = kGradient;
    c.c.b.gradient = simhost::GradientHandle(doc().AddGradient(g));
    c.c.b.matrix = {1, 0, 0, 1, 0, 0};
    return c;
  }
};

TEST_F(CraftBundleTest, AcquiresInOrderAndReleasesEverySuiteInReverse) {
  const simhost::ArtId frame = doc().NewTextFrame(simhost::TextType::Point, simhost::Place::InsideTop, {});
  const AIColor gradient = Gradient();
  host().Suites().ClearRequestLog();
  {
    CraftSuites suites(basic());
    TextRangeRef range = suites.ReadTextRange(ArtHandle(frame));
    PaintColor paint;
    std::string fingerprint;
    suites.ReadPaintColor(paint, gradient, fingerprint, 0);
  }
  std::vector<std::string> acquired, released;
  Requests(&acquired, &released);
  EXPECT_EQ(acquired, (std::vector<std::string>{
                          "AI Art Suite v19", "AI Path Suite v12", "AI Path Style Suite v13", "AI Document Suite v16",
                          "AI Layer Suite v13", "AI Group Suite v5", "AI Blend Style Suite v5", "AI Mask Suite v5",
                          "AI Art Style Suite v8", "AI Custom Color Suite v8", "AI Matching Art Suite v7",
                          "AI MdMemory Suite v3", "AI Text Frame Suite v4", "AIATE Paint Suite v3",
                          "ATE TextRange Suite v1", "ATE CharFeatures Suite v101", "ATE ApplicationPaint Suite v1",
                          "ATE Font Suite v1", "ATE TextFrame Suite v101", "ATE Story Suite v1",
                          "AI Gradient Suite v9"}));
  EXPECT_EQ(released, (std::vector<std::string>{
                          "ATE Story Suite v1", "ATE TextFrame Suite v101", "ATE Font Suite v1",
                          "ATE ApplicationPaint Suite v1", "ATE CharFeatures Suite v101", "ATE TextRange Suite v1",
                          "AI MdMemory Suite v3", "AI Matching Art Suite v7", "AI Gradient Suite v9",
                          "AI Custom Color Suite v8", "AIATE Paint Suite v3", "AI Text Frame Suite v4",
                          "AI Art Style Suite v8", "AI Mask Suite v5", "AI Blend Style Suite v5", "AI Group Suite v5",
                          "AI Layer Suite v13", "AI Document Suite v16", "AI Path Style Suite v13",
                          "AI Path Suite v12", "AI Art Suite v19"}));
}

TEST_F(CraftBundleTest, AFailurePartWayGivesBackWhatWasHeld) {
  struct Case {
    size_t failing;  // index into kBuilt
    const char* text;
  };
  const Case cases[] = {
      {0, "获取对象接口 (SDK 1394689636)"},
      {3, "获取文档接口 (SDK 1394689636)"},
      {7, "获取蒙版接口 (SDK 1394689636)"},
      {11, "获取选区内存接口 (SDK 1394689636)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kBuilt[c.failing].name);
    FreshHost();
    // Every version, so that the compatible holders find no other one either.
    host().Suites().SetMissingAll(kBuilt[c.failing].name);
    EXPECT_EQ(ThrownMessage([&] { CraftSuites suites(basic()); }), c.text);
    for (size_t i = 0; i < std::size(kBuilt); ++i) {
      const int expected = i < c.failing ? 1 : 0;
      EXPECT_EQ(host().Suites().Acquisitions(kBuilt[i].name, kBuilt[i].version), expected) << kBuilt[i].name;
      EXPECT_EQ(host().Suites().Releases(kBuilt[i].name, kBuilt[i].version), expected) << kBuilt[i].name;
    }
  }
}

}  // namespace
