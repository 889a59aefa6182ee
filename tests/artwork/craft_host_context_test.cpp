// The services around a craft run: the isolation gate, the layer list, working groups and
// containment, over the simulated host.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "artwork/craft/craft_host_context.h"
#include "sdk/suites/ai_isolation_mode.h"
#include "tests/artwork/craft_host_test.h"
#include "tests/support/thrown_message.h"

namespace {
using namespace pexa;
using namespace pexa_test;
using simhost::ArtId;
using simhost::LayerId;
using simhost::Place;

constexpr ASErr kRefused = 0x4E4F5045;  // 'NOPE'

// Built piece by piece: GCC 12 warns falsely on "T" + std::to_string(i).
std::string Numbered(const char* prefix, int n) {
  std::string name = prefix;
  name += std::to_string(n);
  return name;
}

class CraftHostContextTest : public CraftHostTest {
 protected:
  // A document without layers.
  void BareDocument() { host().OpenDocument(std::make_unique<simhost::Document>()); }
  LayerId Layer(const std::string& name, LayerId parent = LayerId::None) {
    return doc().AddLayer(name, SIZE_MAX, parent);
  }
  // `depth` groups nested inside the current layer's group; the innermost is returned.
  std::vector<ArtId> NestedGroups(int depth) {
    std::vector<ArtId> groups;
    ArtId at = doc().layer(doc().currentLayer())->group;
    for (int i = 0; i < depth; ++i) groups.push_back(at = AddGroup(doc(), Place::InsideTop, at));
    return groups;
  }
};

class IsolationGateTest : public ArtSuiteHostTest {};

TEST_F(IsolationGateTest, AsksVersion6ThenVersion5AndGivesTheSuiteBack) {
  struct Case {
    const char* what;
    void (*setUp)(simhost::SuiteRegistry&);
    bool isolated;
    const char* text;
    int32_t version;  // the version that was acquired and released
  };
  const Case cases[] = {
      {"version 6", [](simhost::SuiteRegistry&) {}, false, "", 6},
      {"only version 5", [](simhost::SuiteRegistry& r) { r.SetMissing(kAIIsolationModeSuite, 6); }, false, "", 5},
      {"isolated at 6", [](simhost::SuiteRegistry&) {}, true, "请先退出隔离模式后再生成", 6},
      {"isolated at 5", [](simhost::SuiteRegistry& r) { r.SetMissing(kAIIsolationModeSuite, 6); }, true,
       "请先退出隔离模式后再生成", 5},
      {"no suite", [](simhost::SuiteRegistry& r) { r.SetMissingAll(kAIIsolationModeSuite); }, false,
       "获取隔离状态接口 (SDK 1394689636)", 0},
      // Only a missing version 6 makes the gate try version 5.
      {"version 6 refused", [](simhost::SuiteRegistry& r) { r.SetFailure(kAIIsolationModeSuite, 6, kRefused); },
       false, "获取隔离状态接口 (SDK 1313820741)", 0},
      {"null table", [](simhost::SuiteRegistry& r) { r.SetNullTable(kAIIsolationModeSuite, 6); }, true,
       "隔离状态接口不完整", 6},
      {"no query", [](simhost::SuiteRegistry& r) { r.SetSlot(kAIIsolationModeSuite, 6, 3, nullptr); }, true,
       "隔离状态接口不完整", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshHost();
    c.setUp(host().Suites());
    if (c.isolated) doc().settings().isolatedArt = AddGroup(doc());
    CraftSuites suites(basic());
    EXPECT_EQ(ThrownMessage([&] { RequireNotIsolated(suites); }), c.text);
    for (int32_t version : {5, 6}) {
      const int expected = version == c.version ? 1 : 0;
      EXPECT_EQ(host().Suites().Acquisitions(kAIIsolationModeSuite, version), expected) << version;
      EXPECT_EQ(host().Suites().Releases(kAIIsolationModeSuite, version), expected) << version;
    }
  }
}

TEST_F(CraftHostContextTest, LayersInPreOrderWithInheritedExclusionAndPaths) {
  BareDocument();
  LayerId a = Layer("A");
  doc().layer(a)->hidden = true;
  LayerId b = Layer("B", a);
  LayerId c = Layer("C");
  LayerId d = Layer("D", c);
  doc().layer(d)->locked = true;
  LayerId e = Layer("E", d);
  LayerId f = Layer("F", c);
  LayerId g = Layer("G");
  doc().SetCurrentLayer(e);

  std::vector<LayerRecord> layers = CollectDocumentLayers(craft());
  struct Expected {
    LayerId layer;
    const char* name;
    const char* path;
    bool excluded;
    bool isCurrent;
  };
  const Expected expected[] = {
      {a, "A", "A", true, false},       {b, "B", "A / B", true, false},         {c, "C", "C", false, false},
      {d, "D", "C / D", true, false},   {e, "E", "C / D / E", true, true},      {f, "F", "C / F", false, false},
      {g, "G", "G", false, false},
  };
  ASSERT_EQ(layers.size(), std::size(expected));
  for (size_t i = 0; i < layers.size(); ++i) {
    SCOPED_TRACE(expected[i].path);
    EXPECT_EQ(layers[i].layer, LayerHandle(expected[i].layer));
    EXPECT_EQ(layers[i].name, expected[i].name);
    EXPECT_EQ(layers[i].path, expected[i].path);
    EXPECT_EQ(layers[i].excluded, expected[i].excluded);
    EXPECT_EQ(layers[i].isCurrent, expected[i].isCurrent);
  }

  BareDocument();
  EXPECT_TRUE(CollectDocumentLayers(craft()).empty());
}

TEST_F(CraftHostContextTest, LayerCountLimit) {
  BareDocument();
  // Sublayers count alike: 200 layers of 99 sublayers each.
  for (int i = 0; i < 200; ++i) {
    LayerId top = Layer(Numbered("T", i));
    for (int j = 0; j < 99; ++j) Layer("S", top);
  }
  EXPECT_EQ(CollectDocumentLayers(craft()).size(), 20000u);
  Layer("one more");
  EXPECT_EQ(ThrownMessage([&] { CollectDocumentLayers(craft()); }), "文档图层过多");
}

TEST_F(CraftHostContextTest, LayerDepthLimit) {
  BareDocument();
  LayerId at = Layer("L0");
  for (int depth = 1; depth <= 60; ++depth) at = Layer(Numbered("L", depth), at);
  std::vector<LayerRecord> layers = CollectDocumentLayers(craft());
  ASSERT_EQ(layers.size(), 61u);
  EXPECT_EQ(layers.back().path.substr(0, 10), "L0 / L1 / ");
  Layer("L61", at);
  EXPECT_EQ(ThrownMessage([&] { CollectDocumentLayers(craft()); }), "图层层级过深");
}

TEST_F(CraftHostContextTest, LayerHostFailuresCarryTheirStage) {
  const std::pair<size_t, const char*> cases[] = {
      {2, "读取当前图层"}, {4, "读取文档图层"}, {12, "读取图层显示状态"}, {16, "读取图层锁定状态"},
      {8, "读取图层名称"}, {15, "读取子图层"}, {5, "读取下个图层"},
  };
  for (const auto& [position, stage] : cases) {
    SCOPED_TRACE(stage);
    host().Suites().SetFunctionFailure(kAILayerSuite, 13, position, kRefused);
    EXPECT_EQ(ThrownMessage([&] { CollectDocumentLayers(craft()); }), std::string(stage) + " (SDK 1313820741)");
    host().Suites().SetFunctionFailure(kAILayerSuite, 13, position, 0);
  }
}

TEST_F(CraftHostContextTest, WorkingGroupGoesOnTopOfTheContainer) {
  ArtId container = AddGroup(doc());
  AddRect(doc(), 0, 10, 10, 0, Place::InsideTop, container);
  AIArtHandle group = CreateWorkingGroup(craft(), ArtHandle(container));
  ASSERT_NE(group, nullptr);
  const simhost::Art& made = *doc().art(simhost::ArtIdOf(group));
  EXPECT_EQ(made.kind(), simhost::ArtKind::Group);
  EXPECT_TRUE(made.children().empty());
  EXPECT_EQ(doc().art(container)->children().front(), made.id());

  host().Suites().SetFunctionFailure(kAIArtSuite, 19, 0, kRefused);
  EXPECT_EQ(ThrownMessage([&] { CreateWorkingGroup(craft(), ArtHandle(container)); }),
            "创建铺底工作组 (SDK 1313820741)");
}

TEST_F(CraftHostContextTest, ContainmentLooksSixtyNineLevelsUp) {
  std::vector<ArtId> groups = NestedGroups(69);  // the innermost has 70 ancestors with the layer's group
  const ArtId layerGroup = doc().layer(doc().currentLayer())->group;
  const ArtId inner = AddRect(doc(), 0, 1, 1, 0, Place::InsideTop, groups.back());
  const ArtId elsewhere = AddGroup(doc());

  EXPECT_TRUE(IsWithinContainer(craft(), ArtHandle(inner), ArtHandle(inner)));
  EXPECT_TRUE(IsWithinContainer(craft(), ArtHandle(inner), ArtHandle(groups.front())));  // the 69th ancestor
  EXPECT_EQ(ThrownMessage([&] { IsWithinContainer(craft(), ArtHandle(inner), ArtHandle(layerGroup)); }),
            "铺底副本层级过深");
  EXPECT_EQ(ThrownMessage([&] { IsWithinContainer(craft(), ArtHandle(inner), ArtHandle(elsewhere)); }),
            "铺底副本层级过深");
  EXPECT_FALSE(IsWithinContainer(craft(), ArtHandle(groups.back()), ArtHandle(elsewhere)));  // 69 ancestors

  host().Suites().SetFunctionFailure(kAIArtSuite, 19, 9, kRefused);
  EXPECT_EQ(ThrownMessage([&] { IsWithinContainer(craft(), ArtHandle(inner), ArtHandle(elsewhere)); }),
            "校验铺底对象归属 (SDK 1313820741)");
}

}  // namespace
