// Smart Group as the panel sends it: contact by boxes, plain bounds and outlines under each
// effort, chains, clip groups touching by their clipping path only, the clipped result with its
// cut line, guides left out, and the walk that does not enter a huge member cell by cell.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "batch/smart_group.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_path.h"
#include "simhost/suites/handles.h"
#include "tests/batch/batch_host_test.h"

namespace {
using simhost::ArtId;
using simhost::ArtKind;

std::string Num(double v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s;
}

// The extra text is spliced in before "closed", so it must be empty or end with a comma and a
// space, or the JSON breaks. The default selects the path; a caller that passes its own text has
// to repeat "selected" if it wants that.
std::string Poly(const std::string& name, const std::vector<std::pair<double, double>>& points, bool closed = true,
                 const std::string& extra = R"("selected": true, )") {
  std::string segments;
  for (const auto& [x, y] : points) {
    if (!segments.empty()) segments.append(", ");
    segments.append("{\"p\": [").append(Num(x)).append(", ").append(Num(y)).append("]}");
  }
  return R"({"kind": "path", "name": ")" + name + R"(", )" + extra + R"("closed": )" + (closed ? "true" : "false") +
         R"(, "segments": [)" + segments + "]}";
}

// Arguments run left, bottom, right, top with y pointing up, which differs from AIRealRect's left,
// top, right, bottom.
std::string Box(const std::string& name, double l, double b, double r, double t,
                const std::string& extra = R"("selected": true, )") {
  return Poly(name, {{l, b}, {r, b}, {r, t}, {l, t}}, true, extra);
}

// The art keeps its array order, and the first entry is the topmost object. Tests that clip rely
// on this, because the topmost member becomes the mask.
std::string DocumentOf(const std::vector<std::string>& art) {
  std::string list;
  for (const std::string& a : art) {
    if (!list.empty()) list.append(", ");
    list.append(a);
  }
  return R"({"format": "pexa-document", "version": 1, "artboards": [{"name": "A", "bounds": [0, 300, 300, 0]}],
    "layers": [{"name": "L1", "art": [)" + list + "]}]}";
}

// Tests compare the whole reply as text. The tolerance is passed as a string so that its
// formatting is checked too, such as "1" and not "1.0".
std::string Reply(int groups, int clipped, int selected, const std::string& tolerance) {
  return R"({"type":"success","msg":"ok","data":{"groupCount":)" + std::to_string(groups) + R"(,"clippedCount":)" +
         std::to_string(clipped) + R"(,"selected":)" + std::to_string(selected) + R"(,"tolerancePt":)" + tolerance +
         "}}";
}

class SmartGroupTest : public pexa_test::BatchHostTest {
 protected:
  // The names of the layer's top-level art, with each group's children in brackets.
  std::string Tree() {
    std::string out;
    // A std::function is needed because the lambda calls itself for nested groups; it captures its
    // own variable by reference.
    std::function<void(ArtId)> walk = [&](ArtId id) {
      const simhost::Art& a = *doc().art(id);
      out += a.kind() == ArtKind::Group ? (a.clipped ? "clip[" : "[") : a.name;
      if (a.kind() == ArtKind::Group) {
        for (size_t i = 0; i < a.children().size(); ++i) {
          if (i) out += " ";
          walk(a.children()[i]);
        }
        out += "]";
      }
    };
    // Only the first layer is read, so a test with several layers needs its own walk.
    const simhost::Art& layer = *doc().art(doc().layers().front().group);
    for (size_t i = 0; i < layer.children().size(); ++i) {
      if (i) out += " ";
      walk(layer.children()[i]);
    }
    return out;
  }
};

TEST_F(SmartGroupTest, ObjectsGroupByContactUnderEachEffort) {
  struct Case {
    const char* what;
    std::vector<std::string> art;
    std::string request;
    std::string tree;
    int groups;
  };
  // Touching edges do not count at tolerance 0, but a gap of 10 is bridged by 12. The triangles'
  // boxes overlap from 2 to 10 on both axes, yet their long sides lie on x + y = 10 and x + y =
  // 12, about 1.41 apart, so only the fast effort joins them. In the chain, a ends at 10 and c
  // starts at 16, so b alone connects them. The hidden box covers b, but the mask stops at 10.
  const std::vector<Case> cases = {
      {"a shared edge at tolerance 0", {Box("a", 0, 0, 10, 10), Box("b", 10, 0, 20, 10)}, "{}", "a b", 0},
      {"an overlap", {Box("a", 0, 0, 10, 10), Box("b", 5, 5, 15, 15)}, "{}", "[a b]", 1},
      {"containment", {Box("a", 0, 0, 100, 100), Box("b", 40, 40, 50, 50)}, "{}", "[a b]", 1},
      {"10 points apart", {Box("a", 0, 0, 10, 10), Box("b", 20, 0, 30, 10)}, R"({"tolerancePt":0})", "a b", 0},
      {"10 points apart within 12", {Box("a", 0, 0, 10, 10), Box("b", 20, 0, 30, 10)}, R"({"tolerancePt":12})",
       "[a b]", 1},
      {"parallel lines 3 apart within 5",
       {Poly("a", {{0, 0}, {100, 0}}, false), Poly("b", {{0, 3}, {100, 3}}, false)}, R"({"tolerance":5})", "[a b]", 1},
      {"parallel lines, precise",
       {Poly("a", {{0, 0}, {100, 0}}, false), Poly("b", {{0, 3}, {100, 3}}, false)},
       R"({"tolerancePt":5,"effort":"Precise"})", "a b", 0},
      {"triangles whose boxes overlap", {Poly("a", {{0, 0}, {10, 0}, {0, 10}}), Poly("b", {{10, 10}, {10, 2}, {2, 10}})},
       "{}", "a b", 0},
      {"triangles by boxes, fast", {Poly("a", {{0, 0}, {10, 0}, {0, 10}}), Poly("b", {{10, 10}, {10, 2}, {2, 10}})},
       R"({"effort":"fast"})", "[a b]", 1},
      {"a chain", {Box("a", 0, 0, 10, 10), Box("b", 8, 0, 18, 10), Box("c", 16, 0, 26, 10)}, "{}", "[a b c]", 1},
      {"a clip group touches by its clipping path only",
       {R"({"kind": "group", "name": "g", "clipped": true, "selected": true, "children": [)" +
            Box("mask", 0, 0, 10, 10, R"("clip": true, )") + ", " + Box("hidden", 0, 0, 50, 50, "") + "]}",
        Box("b", 30, 30, 40, 40)},
       "{}", "clip[mask hidden] b", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case opens its own document, so groups made by the previous request cannot affect the
    // next one.
    Open(DocumentOf(c.art));
    const std::string reply = Ask("Smart Group", c.request);
    // The comma after the number keeps an expected 1 from matching 10 or more.
    EXPECT_NE(reply.find(R"("groupCount":)" + std::to_string(c.groups) + ","), std::string::npos) << reply;
    EXPECT_EQ(Tree(), c.tree);
  }
}

TEST_F(SmartGroupTest, ASmallObjectInsideAnotherGroupsBoundsJoinsItUnlessPrecise) {
  // The two bars cross at the origin and form an L whose joint bounds are 0 to 100 on both axes.
  // The small box lies inside those bounds but 40 points from either bar, far beyond the tolerance
  // of 1, so only containment can bring it in.
  const std::vector<std::string> art = {Box("a", 0, 0, 100, 10), Box("b", 0, 0, 10, 100), Box("c", 50, 50, 55, 55)};
  Open(DocumentOf(art));
  EXPECT_EQ(Ask("Smart Group", R"({"tolerancePt":1})"), Reply(1, 0, 3, "1"));
  EXPECT_EQ(Tree(), "[a b c]");
  Open(DocumentOf(art));
  // This reply equals the earlier one because "selected" counts the selected objects, not the
  // grouped ones. Only the tree shows that c stayed out.
  EXPECT_EQ(Ask("Smart Group", R"({"tolerancePt":1,"effort":"precise"})"), Reply(1, 0, 3, "1"));
  EXPECT_EQ(Tree(), "[a b] c");
}

TEST_F(SmartGroupTest, AClipMaskWithItsCutLineKeepsAPaintedCopyAboveTheClipGroup) {
  Open(DocumentOf({Box("top", 0, 0, 10, 10, R"("selected": true, "style": {"fill": {"rgb": [1, 0, 0]}, "stroke": {"gray": 1}, "strokeWidth": 2}, )"),
                   Box("under", 5, 5, 15, 15)}));
  EXPECT_EQ(Ask("Smart Group", R"({"clipMask":true,"retainCutline":true})"), Reply(1, 1, 2, "0"));
  EXPECT_EQ(Tree(), "[top clip[top under]]");
  // The painted copy and the clipping path are both named "top", so they are told apart by
  // position: the copy is the outer group's first child, and the clipping path is the first child
  // of the clip group after it.
  const simhost::Art& outer = *doc().art(doc().art(doc().layers().front().group)->children()[0]);
  const simhost::Art& copy = *doc().art(outer.children()[0]);
  const simhost::Art& clip = *doc().art(doc().art(outer.children()[1])->children()[0]);
  EXPECT_TRUE(copy.style().Fills());
  EXPECT_TRUE(clip.clip);
  // The clipping path loses its fill and stroke while the copy keeps its fill, so the visible
  // paint comes from the copy.
  EXPECT_FALSE(clip.style().Fills());
  EXPECT_FALSE(clip.style().Strokes());
}

TEST_F(SmartGroupTest, APlacedImageOnTopIsGroupedButNotClipped) {
  Open(DocumentOf({R"({"kind": "placed", "name": "photo", "selected": true, "file": "photo.png", "matrix": [1, 0, 0, -1, 0, 10],
                     "image": {"width": 10, "height": 10, "colorSpace": 1, "bitsPerPixel": 24, "pixels": ")" +
                       std::string(400, 'A') + R"("}})",
                   Box("under", 5, -5, 15, 5)}));
  // An image cannot serve as the clipping path here, yet the request still succeeds: one group is
  // counted and none clipped.
  EXPECT_EQ(Ask("Smart Group", R"({"clipMask":true})"), Reply(1, 0, 2, "0"));
  EXPECT_EQ(Tree(), "[photo under]");
}

TEST_F(SmartGroupTest, GuidesLeftOutCanLeaveTooFewObjects) {
  Open(DocumentOf({Poly("g1", {{0, 0}, {100, 0}}, false, R"("selected": true, "guide": true, )"),
                   Poly("g2", {{0, 5}, {100, 5}}, false, R"("selected": true, "guide": true, )"), Box("a", 0, 0, 10, 10)}));
  // Three objects are selected, but dropping the two guides leaves one, below the minimum of two.
  // The refusal keeps the selection, since the next request counts all three again.
  EXPECT_EQ(Ask("Smart Group", R"({"ignoreGuides":true})"),
            R"({"type":"error","msg":"Please select at least two objects"})");
  // Kept, the guides are members; a line's box has no height, so it overlaps nothing at 0.
  EXPECT_EQ(Ask("Smart Group", R"({"ignoreGuides":false})"), Reply(0, 0, 3, "0"));
}

TEST_F(SmartGroupTest, AMemberThatCannotMoveIsReportedAndTheGroupsStay) {
  // Two separate overlapping pairs, so a failure in the first set can be seen not to stop the
  // second.
  Open(DocumentOf({Box("a", 0, 0, 10, 10), Box("b", 5, 5, 15, 15), Box("c", 100, 0, 110, 10), Box("d", 105, 5, 115, 15)}));
  // The first move (the last member of the first set) fails.
  suites().SetFunctionFailureAt(kAIArtSuite, 19, 2, 0x4E4F5045, 1);
  // The reply is an error even though work was done. The first set's group holds only a and is not
  // in the count; the 1 is the complete group of c and d.
  EXPECT_EQ(Ask("Smart Group", "{}"), R"({"type":"error","msg":"Created 1 groups, 1 objects failed to move"})");
  EXPECT_EQ(Tree(), "[a] b [c d]");
}

TEST_F(SmartGroupTest, ANonFiniteToleranceCountsAsAbsent) {
  // The boxes are 10 apart, so an infinite tolerance taken at face value would join them. In the
  // second request neither key is usable and the tolerance falls to 0.
  for (const char* request : {R"({"tolerancePt":nan})", R"({"tolerancePt":inf,"tolerance":-inf})"}) {
    SCOPED_TRACE(request);
    Open(DocumentOf({Box("a", 0, 0, 10, 10), Box("b", 20, 0, 30, 10)}));
    EXPECT_EQ(Ask("Smart Group", request), Reply(0, 0, 2, "0"));
  }
  Open(DocumentOf({Box("a", 0, 0, 10, 10), Box("b", 20, 0, 30, 10)}));
  // A rejected "tolerancePt" gives way to "tolerance", and 12.5 is enough to bridge the gap of 10.
  EXPECT_EQ(Ask("Smart Group", R"({"tolerancePt":nan,"tolerance":12.5})"), Reply(1, 0, 2, "12.5"));
}

TEST(SmartGroupContact, OutlinesAreSubsampledByIndex) {
  pexa::SmartOutline points;
  // Each point's x is its own index, so the kept x values show directly which points were picked.
  for (int i = 0; i < 200; ++i) points.push_back({double(i), 0});
  const pexa::SmartOutline kept = pexa::SubsampleOutline(points, 64);
  ASSERT_EQ(kept.size(), 64u);
  // The step is 200 / 64 = 3.125 and each position is rounded down: the seventh step gives 21.875,
  // so 21, and the eighth gives exactly 25.
  const std::vector<double> first = {0, 3, 6, 9, 12, 15, 18, 21, 25};
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(kept[i].x, first[i]) << i;
  EXPECT_EQ(pexa::SubsampleOutline(points, 200).size(), 200u);
  // A limit of 0 means no limit, so the outline comes back whole rather than empty.
  EXPECT_EQ(pexa::SubsampleOutline(points, 0).size(), 200u);
}

// One huge background among small shapes: the walk that tests it against the earlier members it
// shares cells with makes the same sets, with the same roots, as the walk through every cell.
TEST(SmartGroupContact, AHugeMemberGroupsAsTheFullCellWalkDoes) {
  // The fixed seed makes a failure repeatable. Distributions may map the same numbers differently
  // in different standard libraries, so the test compares two walks instead of expecting
  // particular sets.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> at(-200, 2200), size(5, 40);
  // The huge member comes first, in the middle and last, because it is tested against earlier
  // members: at 0 there are none, at 59 all the others precede it.
  for (int background : {0, 17, 59}) {
    SCOPED_TRACE(background);
    std::vector<pexa::SmartGroupMember> members;
    for (int i = 0; i < 60; ++i) {
      pexa::SmartGroupMember m;
      m.index = i;
      const double x = at(random), y = at(random), s = size(random);
      // The huge box starts at y = 1000 while the small ones are spread from about -200 to 2240,
      // so it can reach the upper ones and miss the lower ones.
      m.bounds = i == background ? AIRealRect{-1000, 21000, 19000, 1000} : AIRealRect{x, y + s, x + s, y};
      // The growth must equal the tolerance of 3 set in the options below. Top grows by adding and
      // bottom by subtracting because y points up.
      m.grownBounds = {m.bounds.left - 3, m.bounds.top + 3, m.bounds.right + 3, m.bounds.bottom - 3};
      members.push_back(m);
    }
    pexa::SmartGroupOptions options;
    options.tolerancePt = 3;
    // The fast effort compares boxes only, which is why the null suites passed below are enough.
    options.fast = true;
    pexa::DisjointSets capped(members.size()), full(members.size());
    ASSERT_EQ(pexa::FindTouchingMembers(nullptr, nullptr, members, options, capped), kNoErr);
    ASSERT_EQ(pexa::FindTouchingMembers(nullptr, nullptr, members, options, full, true), kNoErr);
    pexa::MergeContainedComponents(members, capped);
    pexa::MergeContainedComponents(members, full);
    // Roots are compared, not just membership, so both walks must also choose the same
    // representative for each set.
    for (int32_t i = 0; i < 60; ++i) EXPECT_EQ(capped.Find(i), full.Find(i)) << i;
  }
}

// Members on two layers, one inside a group there: each set's group is made above its first
// member, on that member's layer, and takes the others out of their layers and groups.
TEST_F(SmartGroupTest, MembersOnOtherLayersMoveIntoTheGroupOfTheFirst) {
  Open(R"({"format": "pexa-document", "version": 1, "artboards": [{"name": "A", "bounds": [0, 300, 300, 0]}],
    "layers": [{"name": "L1", "art": [)" + Box("a", 0, 0, 10, 10) + ", " + Box("far", 100, 100, 110, 110, "") +
       R"(]}, {"name": "L2", "art": [{"kind": "group", "name": "g", "children": [)" + Box("b", 5, 5, 15, 15) + ", " +
       Box("stay", 200, 200, 210, 210, "") + "]}, " + Box("c", 12, 12, 20, 20) + "]}]}");
  // Box b overlaps both a and c, while a ends at 10 and c starts at 12, so the set spans both
  // layers only through b. The unselected "far" and "stay" must not move.
  EXPECT_EQ(Ask("Smart Group", "{}"), Reply(1, 0, 3, "0"));
  std::vector<std::string> layers;
  for (const auto& layer : doc().layers()) {
    std::string out;
    std::function<void(ArtId)> walk = [&](ArtId id) {
      const simhost::Art& a = *doc().art(id);
      out += a.kind() == ArtKind::Group ? "[" : a.name;
      for (size_t i = 0; a.kind() == ArtKind::Group && i < a.children().size(); ++i) {
        if (i) out += " ";
        walk(a.children()[i]);
      }
      if (a.kind() == ArtKind::Group) out += "]";
    };
    // The walk starts at the layer's own group, so each string has an outer pair of brackets, as
    // in "[[a b c] far]".
    walk(layer.group);
    layers.push_back(out);
  }
  // The layers are told apart by where a ended up, so the test does not depend on the order in
  // which the document lists them.
  const std::string first = layers[0].find("[a") != std::string::npos ? layers[0] : layers[1];
  const std::string other = layers[0].find("[a") != std::string::npos ? layers[1] : layers[0];
  EXPECT_NE(first.find("far"), std::string::npos) << first;
  // This looks for a single letter, so no other name left on that layer may contain b, nor c for
  // the next check.
  EXPECT_EQ(other.find('b'), std::string::npos) << other;
  EXPECT_EQ(other.find('c'), std::string::npos) << other;
  // The old group survives with its unselected child after b has been taken out.
  EXPECT_NE(other.find("[stay]"), std::string::npos) << other;
  const size_t group = first.find("[a");
  EXPECT_NE(first.find('b', group), std::string::npos) << first;
  EXPECT_NE(first.find('c', group), std::string::npos) << first;
  // A shared parent is the real proof of grouping: "[a" would also match a layer whose first child
  // is an ungrouped a.
  EXPECT_EQ(doc().art(Named("a"))->parent(), doc().art(Named("b"))->parent());
  EXPECT_EQ(doc().art(Named("c"))->parent(), doc().art(Named("b"))->parent());
}

// The same comparison through the host's outlines: diamonds whose boxes touch more often than
// they do, around a huge diamond that reaches some of them, at the normal and precise efforts.
TEST_F(SmartGroupTest, AHugeMemberGroupsAsTheFullCellWalkDoesAtEveryEffort) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> at(0, 900), size(5, 40);
  auto MemberName = [](int i) {
    std::string name = "m";
    name += std::to_string(i);
    return name;
  };
  std::vector<std::string> art;
  std::vector<AIRealRect> bounds;
  constexpr int kCount = 60, kBackground = 23;
  for (int i = 0; i < kCount; ++i) {
    double x = at(random), y = at(random), r = size(random);
    // The huge diamond's lower left side runs along x + y = 1200, through the square holding the
    // other centres: one at (900, 900) is inside, one at (100, 100) well outside. Its box starts
    // at -1200 and covers them all, so boxes alone could not separate them.
    if (i == kBackground) x = 2400, y = 2400, r = 3600;
    art.push_back(Poly(MemberName(i), {{x - r, y}, {x, y - r}, {x + r, y}, {x, y + r}}));
    bounds.push_back({x - r, y + r, x + r, y - r});
  }
  Open(DocumentOf(art));
  const void* artTable = nullptr;
  const void* pathTable = nullptr;
  ASSERT_EQ(host().Basic()->AcquireSuite(kAIArtSuite, kAIArtSuiteVersion19, &artTable), kNoErr);
  ASSERT_EQ(host().Basic()->AcquireSuite(kAIPathSuite, kAIPathSuiteVersion12, &pathTable), kNoErr);
  for (const char* effort : {"normal", "precise"}) {
    SCOPED_TRACE(effort);
    pexa::SmartGroupOptions options;
    // The tolerance of 3 has to match the growth applied to the members' bounds below.
    ASSERT_TRUE(pexa::ReadSmartGroupOptions(R"({"tolerancePt":3,"effort":")" + std::string(effort) + R"("})", &options));
    std::vector<pexa::SmartGroupMember> capped;
    for (int i = 0; i < kCount; ++i) {
      pexa::SmartGroupMember m;
      m.art = simhost::ArtHandle(Named(MemberName(i)));
      m.index = i;
      m.bounds = bounds[static_cast<size_t>(i)];
      m.grownBounds = {m.bounds.left - 3, m.bounds.top + 3, m.bounds.right + 3, m.bounds.bottom - 3};
      capped.push_back(m);
    }
    // The copy is taken before either walk runs, so both start from identical members.
    std::vector<pexa::SmartGroupMember> full = capped;
    pexa::DisjointSets cappedSets(kCount), fullSets(kCount);
    ASSERT_EQ(pexa::FindTouchingMembers(static_cast<const AIArtSuite*>(artTable), static_cast<const AIPathSuite*>(pathTable),
                                        capped, options, cappedSets),
              kNoErr);
    ASSERT_EQ(pexa::FindTouchingMembers(static_cast<const AIArtSuite*>(artTable), static_cast<const AIPathSuite*>(pathTable),
                                        full, options, fullSets, true),
              kNoErr);
    int joined = 0;
    for (int32_t i = 0; i < kCount; ++i) {
      EXPECT_EQ(cappedSets.Find(i), fullSets.Find(i)) << i;
      // The huge member counts itself, so a total of 1 would mean that it reached nothing.
      joined += cappedSets.Find(i) == cappedSets.Find(kBackground) ? 1 : 0;
    }
    // The huge diamond reaches some members and not others: the outlines were looked at.
    EXPECT_GT(joined, 1);
    EXPECT_LT(joined, kCount);
    // Merging by containment is left out for the precise effort, matching the request where the
    // small box inside the L stays ungrouped.
    if (!options.precise) {
      pexa::MergeContainedComponents(capped, cappedSets);
      pexa::MergeContainedComponents(full, fullSets);
      for (int32_t i = 0; i < kCount; ++i) EXPECT_EQ(cappedSets.Find(i), fullSets.Find(i)) << i;
    }
  }
  host().Basic()->ReleaseSuite(kAIPathSuite, kAIPathSuiteVersion12);
  host().Basic()->ReleaseSuite(kAIArtSuite, kAIArtSuiteVersion19);
}

}  // namespace
