// The appearance filter of the outline crafts over the simulated host's live effects: which
// effects go in each mode, what is never parsed, the read-back that proves a new appearance, and
// every failure text.
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "prepress/uv/uv_appearance_filter.h"
#include "sdk/suites/ai_art_style.h"
#include "sdk/suites/ai_art_style_parser.h"
#include "simhost/suites/art_style_parser.h"
#include "simhost/suites/art_styles.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/slots.h"
#include "tests/prepress/outline_engine_host_test.h"
#include "tests/support/thrown_message.h"

namespace pexa {
namespace {

using pexa_test::ThrownMessage;
using simhost::Appearance;
using simhost::ArtHandle;
using simhost::ArtId;
using simhost::LiveEffect;

// Suffix the filter adds to a stage text when a host call answers kBadParameterCode. A test
// expects the stage name followed by this, as in the text for a failed parser creation plus kParm.
const std::string kParm = " (SDK " + std::to_string(kBadParameterCode) + ")";

// Drives the filter through Strip on art built in the base fixture's document, and swaps or fails
// single host functions to reach the error paths. Those changes belong to the host, so a test
// looping over cases has to undo them before its next case.
class UvAppearanceFilterTest : public pexa_test::OutlineEngineHostTest {
 protected:
  // Every test here, also one whose filter throws, has to end with no parser left alive. The count
  // is taken before the base tear-down because it is read from the host.
  void TearDown() override {
    EXPECT_EQ(simhost::CountStyleParsers(host()).live, 0);
    OutlineEngineHostTest::TearDown();
  }
  // A filled and stroked square.
  ArtId Square(ArtId target = ArtId::None) {
    // The corners run from (0, 0) to (100, 100). Half of the 2 pt stroke lies outside them, so the
    // visible bounds without effects are -1 to 101 on both axes, which the bounds test relies on.
    ArtId id = AddPolyline({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true, target);
    doc().art(id)->style().strokePaint = true;
    doc().art(id)->style().stroke = simhost::Color::Gray(1);
    doc().art(id)->style().strokeWidth = 2;
    return id;
  }
  // A shadow after the paint, a feather before it and a glow on the stroke.
  static Appearance ThreeEffects() {
    // One effect in each of three lists, so remove-all counts 3. The shadow and glow mode counts 2
    // and leaves the feather in `first`.
    Appearance a;
    a.second = {LiveEffect::DropShadow(7, -7, 5)};
    a.first = {LiveEffect::Feather(3)};
    a.stroke = {LiveEffect::OuterGlow(4)};
    return a;
  }
  ArtId Group(ArtId target = ArtId::None) {
    // The new group goes in at the bottom of `target`, so groups can be nested by passing the
    // previous one.
    return doc().NewArt(simhost::ArtKind::Group, simhost::Place::InsideBottom, target);
  }
  // The filter's text for stripping `art` (empty when nothing is thrown), the count left in `removed`.
  std::string Strip(ArtId art, bool removeAll, uint64_t* removed = nullptr,
                    const std::unordered_set<AIArtHandle>& sources = {}, int depth = 0) {
    // The filter is built inside the lambda, so a refusal by its constructor is returned as text
    // just like one by the walk. `removed` is written only after a strip that did not throw; after
    // a failure it still holds the caller's value.
    return ThrownMessage([&] {
      UvAppearanceFilter filter(&craft(), removeAll, true);
      filter.StripCopyEffects(ArtHandle(art), sources, depth);
      if (removed != nullptr) *removed = filter.ExcludedEffects();
    });
  }
  const AIArtStyleSuite* Styles() { return craft().ArtStyle(); }
  // A running total that does not fall when a parser is disposed of. Comparing it before and after
  // a strip tells whether a style was parsed.
  int ParsersMade() { return simhost::CountStyleParsers(host()).made; }
  // Every version of the parser suite the holder may take.
  void SetParserSlot(size_t position, SPSuiteFn fn) {
    // Both versions are changed so that a test does not depend on which one was acquired. A null
    // `fn` makes the suite incomplete.
    for (int32_t v : {8, 9}) host().Suites().SetSlot(kAIArtStyleParserSuite, v, position, fn);
  }
  void FailParser(size_t position) {
    // The slot keeps its function, so the suite still counts as complete and the filter gets as
    // far as the call, which then answers the error. ClearFunctionFailures takes it back.
    for (int32_t v : {8, 9}) host().Suites().SetFunctionFailure(kAIArtStyleParserSuite, v, position, kBadParameterCode);
  }
};

// Runs both modes over the same three effects and compares the whole appearance afterwards, so an
// effect taken from the wrong list fails the test even when the count is right.
TEST_F(UvAppearanceFilterTest, EachModeRemovesItsEffectsAndTheReadBackShowsIt) {
  struct Case {
    const char* name;
    bool removeAll;
    uint64_t count;
    Appearance left;
  };
  Appearance featherOnly;
  // What the shadow and glow mode must leave behind: a feather is neither, so it stays.
  featherOnly.first = {LiveEffect::Feather(3)};
  const Case cases[] = {
      {"remove all", true, 3, Appearance{}},
      {"shadows and glows", false, 2, featherOnly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ArtId copy = Square();
    doc().art(copy)->appearance = ThreeEffects();
    // Before stripping, the host has to report a complex style with effects. Otherwise the reading
    // after the strip could pass merely because the host never showed the effects.
    AIArtStyleHandle before = nullptr;
    ASSERT_EQ(Styles()->GetArtStyle(ArtHandle(copy), &before), kNoErr);
    int32_t kind = 0;
    ASSERT_EQ(Styles()->GetArtStyleKind(before, &kind), kNoErr);
    EXPECT_EQ(kind, kAIComplexStyle);
    EXPECT_TRUE(Styles()->ArtHasEffects(ArtHandle(copy)));

    uint64_t removed = 0;
    EXPECT_EQ(Strip(copy, c.removeAll, &removed), "");
    EXPECT_EQ(removed, c.count);
    EXPECT_EQ(doc().art(copy)->appearance, c.left);
    // The host's answer is checked against what should be left: false after remove-all, true when
    // the feather remains.
    EXPECT_EQ(Styles()->ArtHasEffects(ArtHandle(copy)), c.left.HasEffects());
    // The paint is untouched.
    EXPECT_TRUE(doc().art(copy)->style().Fills());
    EXPECT_TRUE(doc().art(copy)->style().Strokes());
  }
}

// The filter is called once, on the outer group, and has to reach art at two further levels: the
// group's children and the member of the compound path.
TEST_F(UvAppearanceFilterTest, GroupsAndCompoundPathsAreWalkedAndTheTotalGrows) {
  const ArtId group = Group();
  const ArtId a = Square(group);
  const ArtId b = Square(group);
  const ArtId compound = doc().NewArt(simhost::ArtKind::CompoundPath, simhost::Place::InsideBottom, group);
  const ArtId member = Square(compound);
  // Two shadows on the squares and one glow on the compound path itself give the total of 3. The
  // compound path's member has no effect of its own.
  for (ArtId id : {a, b}) doc().art(id)->appearance.second = {LiveEffect::DropShadow(7, -7, 5)};
  doc().art(compound)->appearance.second = {LiveEffect::OuterGlow(3)};
  uint64_t removed = 0;
  EXPECT_EQ(Strip(group, false, &removed), "");
  EXPECT_EQ(removed, 3u);
  for (ArtId id : {a, b, compound, member}) EXPECT_FALSE(doc().art(id)->appearance.HasEffects());
}

// Uses the number of parsers made to tell art that is skipped from art that is read and then left
// alone.
TEST_F(UvAppearanceFilterTest, WhatIsNotToBeChangedIsNotParsed) {
  // No effects: never parsed. Hidden: kept, children too. Only a feather outside remove-all:
  // parsed, nothing removed, nothing applied.
  const ArtId plain = Square();
  // The baseline for the whole test: it must not move for the plain square or the hidden group,
  // and moves by one for the feathered square.
  const int made = ParsersMade();
  EXPECT_EQ(Strip(plain, true), "");
  EXPECT_EQ(ParsersMade(), made);

  const ArtId hidden = Group();
  const ArtId inside = Square(hidden);
  doc().art(hidden)->hidden = true;
  doc().art(inside)->appearance = ThreeEffects();
  // Starts at 1 so that the 0 checked below must have been written by the filter and cannot be a
  // leftover.
  uint64_t removed = 1;
  EXPECT_EQ(Strip(hidden, true, &removed), "");
  EXPECT_EQ(removed, 0u);
  // The square inside is not hidden itself; it keeps its three effects because its parent is
  // hidden, even with remove-all on.
  EXPECT_EQ(doc().art(inside)->appearance, ThreeEffects());
  EXPECT_EQ(ParsersMade(), made);

  const ArtId feathered = Square();
  doc().art(feathered)->appearance.first = {LiveEffect::Feather(2)};
  EXPECT_EQ(Strip(feathered, false, &removed), "");
  EXPECT_EQ(removed, 0u);
  EXPECT_EQ(doc().art(feathered)->appearance.first.size(), 1u);
  // One parser is made although nothing is removed, since the style has to be read to learn that
  // its only effect is a feather.
  EXPECT_EQ(ParsersMade(), made + 1);
}

// The last constructor argument is false, so the filter takes no parser and a strip does nothing,
// even with remove-all set.
TEST_F(UvAppearanceFilterTest, AFilterWithoutTheParserChangesNothing) {
  const ArtId copy = Square();
  doc().art(copy)->appearance = ThreeEffects();
  UvAppearanceFilter filter(&craft(), true, false);
  EXPECT_FALSE(filter.HasParser());
  filter.StripCopyEffects(ArtHandle(copy), {}, 0);
  // Without a parser a null handle passes quietly. With one, the same call is refused, as the next
  // test shows.
  filter.StripCopyEffects(nullptr, {}, 0);
  EXPECT_EQ(filter.ExcludedEffects(), 0u);
  EXPECT_EQ(doc().art(copy)->appearance, ThreeEffects());
}

// The filter may change copies but never the art they were made from. Null art, art listed as a
// source and art nested too deeply share one refusal text.
TEST_F(UvAppearanceFilterTest, OnlyCopiesBelowTheNestingLimitAreAccepted) {
  const ArtId copy = Square();
  EXPECT_EQ(ThrownMessage([&] {
              UvAppearanceFilter filter(&craft(), true, true);
              filter.StripCopyEffects(nullptr, {}, 0);
            }),
            "UV 外观副本归属无效");
  // Here the copy's own handle is in the source set, so stripping it would alter an original.
  EXPECT_EQ(Strip(copy, true, nullptr, {ArtHandle(copy)}), "UV 外观副本归属无效");
  // Depth counts from 0 and the limit is 60: a call at 60 is refused and one at 59 goes through.
  EXPECT_EQ(Strip(copy, true, nullptr, {}, 60), "UV 外观副本归属无效");
  EXPECT_EQ(Strip(copy, true, nullptr, {}, 59), "");
  // A source inside a copy is refused too.
  const ArtId group = Group();
  const ArtId source = Square(group);
  // The group itself is acceptable. The refusal comes from the walk meeting a source among its
  // children, so the set is checked on each level and not just for the art passed in.
  EXPECT_EQ(Strip(group, true, nullptr, {ArtHandle(source)}), "UV 外观副本归属无效");
  // A path 60 groups deep.
  ArtId outer = Group();
  ArtId at = outer;
  // `outer` is walked at depth 0 and the loop adds groups at depths 1 to 59, so the square below
  // the last one is met at depth 60 and refused.
  for (int depth = 1; depth < 60; ++depth) at = Group(at);
  Square(at);
  EXPECT_EQ(Strip(outer, true), "UV 外观副本归属无效");
}

// Faults in which the host's calls succeed but the result cannot be used. In each case the copy
// must still have its starting appearance afterwards.
TEST_F(UvAppearanceFilterTest, TheHostsFaultsGiveTheirTexts) {
  simhost::ArtStyleFaults& faults = host().Service<simhost::ArtStyleFaults>();
  struct Case {
    const char* name;
    Appearance appearance;
    // When set, the host accepts the new style but keeps the old one. No error code reveals that,
    // so it takes the read-back after the apply to notice it.
    bool applyKeepsStyle;
    std::string message;
  };
  Appearance unsafe = ThreeEffects();
  unsafe.unsafe = true;
  Appearance unnamed;
  // A default effect has no name. The strip below runs in the shadow and glow mode, where the name
  // decides whether an effect goes, so an empty one stops the run.
  unnamed.second = {LiveEffect{}};
  const Case cases[] = {
      {"unsafe", unsafe, false, "此对象外观无法安全移除实时效果，已取消生成"},
      {"apply keeps the old style", ThreeEffects(), true, "UV 副本外观未正确应用，已取消生成"},
      {"an effect without a name", unnamed, false, "UV 实时效果标识为空"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ArtId copy = Square();
    doc().art(copy)->appearance = c.appearance;
    faults.applyKeepsStyle = c.applyKeepsStyle;
    EXPECT_EQ(Strip(copy, false), c.message);
    // Switched off again at once, since the fault belongs to the host and would carry over into
    // later strips.
    faults.applyKeepsStyle = false;
    EXPECT_EQ(doc().art(copy)->appearance, c.appearance);
  }
}

int32_t NegativeCount(AIStyleParser) { return -1; }
int32_t NegativeFieldCount(AIParserPaintField) { return -1; }
ASErr NoParser(AIStyleParser* parser) {
  *parser = nullptr;
  return kNoErr;
}
ASErr NoEffect(AIStyleParser, int32_t, AIParserLiveEffect* effect) {
  *effect = nullptr;
  return kNoErr;
}
ASErr NoField(AIStyleParser, int32_t, AIParserPaintField* field) {
  *field = nullptr;
  return kNoErr;
}
ASErr NoStyle(AIStyleParser, AIArtStyleHandle* style) {
  *style = nullptr;
  return kNoErr;
}

TEST_F(UvAppearanceFilterTest, HostAnswersOutsideTheirRangeGiveTheirTexts) {
  struct Case {
    // Index of the function in the parser suite's table, as SetSlot and Slot count it.
    size_t position;
    SPSuiteFn fn;
    std::string message;
  };
  const Case cases[] = {
      {5, simhost::SlotOf(&NegativeCount), "UV 外观效果数量无效"},
      {6, simhost::SlotOf(&NegativeCount), "UV 外观效果数量无效"},
      {7, simhost::SlotOf(&NegativeCount), "UV 外观效果数量无效"},
      {8, simhost::SlotOf(&NegativeFieldCount), "UV 外观效果数量无效"},
      {0, simhost::SlotOf(&NoParser), "UV 外观解析器为空"},
      {9, simhost::SlotOf(&NoEffect), "工艺实时效果为空"},
      {10, simhost::SlotOf(&NoEffect), "工艺实时效果为空"},
      {11, simhost::SlotOf(&NoField), "UV 填色或描边外观为空"},
      {30, simhost::SlotOf(&NoStyle), "UV 副本外观创建失败"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    const ArtId copy = Square();
    doc().art(copy)->appearance = ThreeEffects();
    // Kept so that the next case starts with a whole suite again; otherwise it would stop at this
    // case's fault and report the wrong text.
    const SPSuiteFn kept = host().Suites().Slot(kAIArtStyleParserSuite, 8, c.position);
    SetParserSlot(c.position, c.fn);
    EXPECT_EQ(Strip(copy, true), c.message);
    SetParserSlot(c.position, kept);
    // These faults come up before a new style is applied, so the copy still has its full
    // appearance.
    EXPECT_EQ(doc().art(copy)->appearance, ThreeEffects());
  }
}

// Lets one host call fail at a time and expects the name of the stage it belongs to. Some stages
// cover two functions, so a text may appear twice in the table.
TEST_F(UvAppearanceFilterTest, EachFailingHostCallGivesItsStage) {
  struct Case {
    const char* suite;
    size_t position;
    std::string stage;
  };
  const Case cases[] = {
      {kAIArtStyleParserSuite, 0, "创建 UV 外观解析器"},
      {kAIArtStyleParserSuite, 2, "读取 UV 实时效果"},
      {kAIArtStyleParserSuite, 72, "识别 UV 实时效果"},
      {kAIArtStyleParserSuite, 9, "读取 UV 对象效果"},
      {kAIArtStyleParserSuite, 10, "读取 UV 对象效果"},
      {kAIArtStyleParserSuite, 18, "排除 UV 对象效果"},
      {kAIArtStyleParserSuite, 19, "排除 UV 对象效果"},
      {kAIArtStyleParserSuite, 11, "读取 UV 填色和描边外观"},
      {kAIArtStyleParserSuite, 12, "读取 UV 填色和描边效果"},
      {kAIArtStyleParserSuite, 21, "排除 UV 填色和描边效果"},
      {kAIArtStyleParserSuite, 30, "创建 UV 副本外观"},
      {kAIArtStyleParserSuite, 74, "核对 UV 副本外观"},
      {kAIArtStyleSuite, 7, "应用 UV 副本外观"},
      {kAIArtStyleSuite, 0, "读取 UV 副本外观"},
  };
  // A shadow or glow in every list, so that each removal is reached.
  Appearance everywhere;
  // A removable effect in the lists before and after the paint and on the fill, because the
  // removals use different functions: positions 18, 19 and 21 in the table above.
  everywhere.first = {LiveEffect::DropShadow(2, -2, 1)};
  everywhere.second = {LiveEffect::OuterGlow(3)};
  everywhere.fill = {LiveEffect::DropShadow(1, -1, 0)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    const ArtId copy = Square();
    doc().art(copy)->appearance = everywhere;
    // A parser failure is set for both versions of that suite, a style failure for version 8 of
    // the other.
    if (std::string(c.suite) == kAIArtStyleParserSuite) FailParser(c.position);
    else host().Suites().SetFunctionFailure(c.suite, 8, c.position, kBadParameterCode);
    // Shadows and glows only, so that the name is asked for.
    EXPECT_EQ(Strip(copy, false), c.stage + kParm);
    // Cleared for each case, since a failure left in an early stage would hide the later ones.
    host().Suites().ClearFunctionFailures();
  }
}

// A suite that cannot be acquired and a suite with a hole in its table are told apart by their
// texts: the first carries the host's error code, the second has none.
TEST_F(UvAppearanceFilterTest, TheFilterNeedsTheWholeParserSuiteAndTheApplyFunction) {
  host().Suites().SetMissingAll(kAIArtStyleParserSuite);
  EXPECT_EQ(Strip(Square(), true), "获取 UV 外观处理接口 (SDK 1394689636)");
  // The suite has to be back before the loop, which empties one slot at a time in a suite that is
  // otherwise whole.
  host().Suites().SetMissingAll(kAIArtStyleParserSuite, false);

  // Positions the filter insists on before it starts. The squares below have no effects, so the
  // refusal comes from checking the table and not from calling the empty slot.
  const size_t used[] = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 18, 19, 21, 30, 72, 74};
  for (size_t position : used) {
    SCOPED_TRACE(position);
    const SPSuiteFn kept = host().Suites().Slot(kAIArtStyleParserSuite, 8, position);
    SetParserSlot(position, nullptr);
    EXPECT_EQ(Strip(Square(), true), "UV 外观处理接口不完整");
    SetParserSlot(position, kept);
  }
  const SPSuiteFn apply = host().Suites().Slot(kAIArtStyleSuite, 8, 7);
  host().Suites().SetSlot(kAIArtStyleSuite, 8, 7, nullptr);
  // The bundle holds the table it acquired: a fresh one sees the emptied slot.
  EXPECT_EQ(ThrownMessage([&] {
              // Nothing is stripped here: building the bundle and the filter is enough to bring
              // the refusal.
              CraftSuites fresh(basic());
              UvAppearanceFilter filter(&fresh, true, true);
            }),
            "UV 外观处理接口不完整");
  host().Suites().SetSlot(kAIArtStyleSuite, 8, 7, apply);
}

// This constructor works out both settings from the run's parameters, where the other tests pass
// them directly.
TEST_F(UvAppearanceFilterTest, TheRunsFilterFollowsTheCraftTheSelectorAndTheRequest) {
  struct Case {
    const char* craft;
    bool uvEffects;
    bool bleedOutline;
    bool parser;
    bool removeAll;
  };
  // Foil and emboss get a parser and remove everything without being asked. UV gets one only with
  // hasUvEffects set and then drops shadows and glows alone. White gets none, and an empty craft
  // gets one through the bleed outline flag.
  const Case cases[] = {
      {"foil", false, false, true, true},   {"emboss", false, false, true, true},
      {"uv", true, false, true, false},     {"uv", false, false, false, false},
      {"white", false, false, false, false}, {"", false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.craft) + (c.uvEffects ? " uvEffects" : "") + (c.bleedOutline ? " bleed" : ""));
    UnderbaseParams params;
    params.craft = c.craft;
    params.hasUvEffects = c.uvEffects;
    UvAppearanceFilter filter(&craft(), params, c.bleedOutline);
    EXPECT_EQ(filter.HasParser(), c.parser);
    EXPECT_EQ(filter.RemoveAll(), c.removeAll);
  }
}

// Checks the simulated host itself: the filter's read-back means little unless style handles and
// bounds really change with the effects.
TEST_F(UvAppearanceFilterTest, TheStyleHandleAndTheVisibleBoundsFollowTheEffects) {
  const ArtId a = Square();
  const ArtId b = Square();
  doc().art(a)->appearance.second = {LiveEffect::DropShadow(7, -7, 5)};
  doc().art(b)->appearance.second = {LiveEffect::DropShadow(7, -7, 5)};
  AIArtStyleHandle sa = nullptr, sb = nullptr;
  ASSERT_EQ(Styles()->GetArtStyle(ArtHandle(a), &sa), kNoErr);
  ASSERT_EQ(Styles()->GetArtStyle(ArtHandle(b), &sb), kNoErr);
  // Two squares with equal paint and equal effects share one style handle. Changing one blur from
  // 5 to 6 below has to give that square a different handle.
  EXPECT_EQ(sa, sb);
  int32_t features = 0;
  ASSERT_EQ(Styles()->GetArtStyleFeatures(sa, -1, &features), kNoErr);
  // The mask leaves other feature bits out of the check, so just the effects bit is required.
  EXPECT_EQ(features & kArtStyleHasEffects, kArtStyleHasEffects);
  doc().art(b)->appearance.second[0].radius = 6;
  ASSERT_EQ(Styles()->GetArtStyle(ArtHandle(b), &sb), kNoErr);
  EXPECT_NE(sa, sb);

  // A 100 pt square stroked 2 pt, its shadow 7 pt right and down with a 5 pt blur.
  auto visible = [&](ArtId id) {
    AIRealRect r{};
    EXPECT_EQ(craft().Art()->GetArtBoundsWithOptions(ArtHandle(id), nullptr, kVisibleBounds, &r), kNoErr);
    return r;
  };
  const AIRealRect shadowed = visible(a);
  // Lower limits, because how far the blur reaches is not fixed here: the offset alone gives 100 +
  // 7 = 107 on the right and 0 - 7 = -7 at the bottom.
  EXPECT_GE(shadowed.right, 107);
  EXPECT_LE(shadowed.bottom, -7);
  // On the left and top the shadow adds nothing, so what remains is half the 2 pt stroke: 0 - 1
  // and 100 + 1.
  EXPECT_DOUBLE_EQ(shadowed.left, -1);
  EXPECT_DOUBLE_EQ(shadowed.top, 101);
  AIRealRect geometry{};
  ASSERT_EQ(craft().Art()->GetArtBoundsWithOptions(ArtHandle(a), nullptr, kNoStrokeBounds, &geometry), kNoErr);
  // These bounds leave out both stroke and shadow, which gives the bare 100 pt edge.
  EXPECT_DOUBLE_EQ(geometry.right, 100);
  // A group shows what its members' effects add.
  const ArtId group = Group();
  ASSERT_TRUE(doc().Move(a, simhost::Place::InsideBottom, group));
  EXPECT_GE(visible(group).right, 107);

  EXPECT_EQ(Strip(a, false), "");
  const AIRealRect plain = visible(a);
  // With the shadow gone the right edge falls back from at least 107 to 100 + 1, the stroke's half
  // width.
  EXPECT_DOUBLE_EQ(plain.right, 101);
  EXPECT_DOUBLE_EQ(plain.bottom, -1);
}

// A parser suite of the test's own: a creation that fails but leaves a parser.
AIStyleParser const kLeftBehind = reinterpret_cast<AIStyleParser>(0x5);  // never dereferenced
// Handles passed to Dispose, in order. It is a global because the suite holds plain function
// pointers, which cannot capture; each check has to clear it first.
std::vector<AIStyleParser> disposed;
ASErr FailingNew(AIStyleParser* parser) {
  *parser = kLeftBehind;
  return kBadParameterCode;
}
// The same handle as FailingNew gives, but with success, so the second half of the test can check
// disposal after a parser was properly made.
ASErr MakeOne(AIStyleParser* parser) {
  *parser = kLeftBehind;
  return kNoErr;
}
ASErr Dispose(AIStyleParser parser) {
  disposed.push_back(parser);
  return kNoErr;
}

// Uses a bare suite without the host, so a creation can fail and still leave a parser behind.
// Comparing with a one-element list also catches a parser disposed of twice.
TEST(StyleParserScopeTest, TheParserIsDisposedOfOnEveryPath) {
  AIArtStyleParserSuite suite{};
  suite.DisposeParser = Dispose;
  suite.NewParser = FailingNew;
  disposed.clear();
  // C++ does not run the destructor of an object whose constructor throws, so the parser left by
  // the failed creation has to be released on that path separately.
  EXPECT_EQ(ThrownMessage([&] { StyleParserScope scope(&suite); }), "创建 UV 外观解析器" + kParm);
  EXPECT_EQ(disposed, std::vector<AIStyleParser>{kLeftBehind});

  suite.NewParser = MakeOne;
  disposed.clear();
  EXPECT_EQ(ThrownMessage([&] {
              StyleParserScope scope(&suite);
              // The scope is complete by now, so unwinding disposes of the parser. The suite has
              // no parse function set, which means the null style must be refused before the host
              // is called.
              scope.ParseStyle(nullptr);
            }),
            "UV 外观为空");
  EXPECT_EQ(disposed, std::vector<AIStyleParser>{kLeftBehind});
  // Zero is a valid count, for a list without effects; refusal starts at -1.
  EXPECT_EQ(RequireEffectCount(0), 0);
  EXPECT_EQ(ThrownMessage([] { (void)RequireEffectCount(-1); }), "UV 外观效果数量无效");
}

}  // namespace
}  // namespace pexa
