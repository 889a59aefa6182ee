/*
 * Exercises the art, layer and matching suites against a document whose contents the tests know.
 * Most tests build art directly in the model through the fixture, turn its ids into handles, call
 * the suites, and compare the answers with the model or with values worked out by hand. Art
 * functions are reached by slot number through HeldArtSuites, so each number must go with the
 * right function type: 9 gives the parent, 10 the first child and 11 the next sibling. The
 * matching test fills whole documents from fixed seeds and checks the suite against a plain walk
 * of the model.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "simhost/suites/unicode_strings.h"
#include "tests/simhost/artwork_fixture.h"

namespace {
using namespace simhost;
using pexa_test::HeldArtSuites;

// Adds readers that turn what the suites report into plain text, so that a whole tree can be
// compared as a list of lines.
class ArtSuiteTest : public pexa_test::ArtworkTest {
 protected:
  std::string NameOf(const HeldArtSuites& s, AIArtHandle art) {
    // The suite writes the name into a string handle supplied by the caller. The text is copied
    // out before that handle is disposed of, so the returned string does not depend on it.
    auto& strings = host().Service<UnicodeStrings>();
    AIUnicodeStringHandle name = strings.Make("");
    ASBoolean byDefault = 0;
    EXPECT_EQ(s.At<AIArtGetNameFn>(36)(art, name, &byDefault), kNoErr);
    std::string text = strings.Text(name);
    strings.Dispose(name);
    return text;
  }
  std::string TitleOf(const HeldArtSuites& s, AILayerHandle layer) {
    auto& strings = host().Service<UnicodeStrings>();
    AIUnicodeStringHandle title = strings.Make("");
    EXPECT_EQ(s.Layers().GetLayerTitle(layer, title), kNoErr);
    std::string text = strings.Text(title);
    strings.Dispose(title);
    return text;
  }
  // One line per art below `art`: indentation, name, type and the title of its layer.
  void Walk(const HeldArtSuites& s, AIArtHandle art, int depth, std::vector<std::string>& out) {
    // A fatal assertion needs a function returning void, so the lines go to an out parameter. It
    // leaves only the current level of the recursion; the levels above carry on, and the list then
    // comes out short.
    AIArtHandle child = nullptr;
    ASSERT_EQ(s.At<AIArtRelativeFn>(10)(art, &child), kNoErr);
    for (; child != nullptr;) {
      int16_t type = 0;
      AILayerHandle layer = nullptr;
      ASBoolean layerGroup = 0;
      AIArtHandle parent = nullptr;
      ASSERT_EQ(s.At<AIArtTypeFn>(6)(child, &type), kNoErr);
      ASSERT_EQ(s.At<AIArtLayerOfFn>(5)(child, &layer), kNoErr);
      // The group of a sublayer turns up among the children like any other group. This test tells
      // the two apart, and the line then reads " layer " instead of " on ".
      ASSERT_EQ(s.At<AIArtTestFn>(37)(child, &layerGroup), kNoErr);
      ASSERT_EQ(s.At<AIArtRelativeFn>(9)(child, &parent), kNoErr);
      // The way up must agree with the way down: each child has to name as its parent the art
      // through which it was reached.
      EXPECT_EQ(parent, art);
      out.push_back(std::string(depth * 2, ' ') + NameOf(s, child) + " " + std::to_string(type) +
                    (layerGroup ? " layer " : " on ") + TitleOf(s, layer));
      Walk(s, child, depth + 1, out);
      // The current child is both the argument and the place for the answer; it is passed by
      // value, so overwriting it is harmless. After the last sibling it becomes null, which ends
      // the loop.
      ASSERT_EQ(s.At<AIArtRelativeFn>(11)(child, &child), kNoErr);
    }
  }
};

TEST_F(ArtSuiteTest, WalkingADocumentYieldsItsTreeFrontToBackWithTypesAndLayers) {
  doc().layer(doc().currentLayer())->name = "Main";
  // Position 0 puts the layer in front of "Main" without making it current, so the art added to
  // LayerGroup() below still lands in "Main".
  LayerId top = doc().AddLayer("Top", 0);
  ArtId clip = Add(ArtKind::Group, Place::InsideBottom, LayerGroup(), "clip group");
  doc().art(clip)->clipped = true;
  ArtId mask = Polygon({{0, 0}, {5, 0}, {5, 5}}, Place::InsideTop, clip, "clipping path");
  doc().art(mask)->clip = true;
  Polygon({{0, 0}, {9, 9}, {0, 9}}, Place::InsideBottom, clip, "clipped");
  // With the current layer as parent, "Sub" becomes a sublayer at position 0, ahead of the clip
  // group that is already there.
  LayerId sub = doc().AddLayer("Sub", 0, doc().currentLayer());
  // This path is left without a name on purpose: the walk must report the default "<Path>" for it.
  Polygon({{1, 1}, {2, 2}, {1, 2}}, Place::InsideTop, doc().layer(sub)->group);
  ArtId compound = Add(ArtKind::CompoundPath, Place::InsideBottom, LayerGroup(), "compound");
  Polygon({{0, 0}, {4, 0}, {4, 4}}, Place::InsideBottom, compound, "outer");
  Polygon({{1, 1}, {2, 1}, {2, 2}}, Place::InsideBottom, compound, "hole");
  Polygon({{7, 7}, {8, 7}, {8, 8}}, Place::InsideTop, doc().layer(top)->group, "on top");

  HeldArtSuites s(basic());
  std::vector<std::string> lines;
  int32_t count = 0;
  ASSERT_EQ(s.Layers().CountLayers(&count), kNoErr);
  // Three layers exist, but only the two at the top level are counted; "Sub" is reached through
  // the art of "Main".
  ASSERT_EQ(count, 2);
  for (int32_t i = 0; i < count; ++i) {
    AILayerHandle layer = nullptr;
    AIArtHandle group = nullptr;
    ASSERT_EQ(s.Layers().GetNthLayer(i, &layer), kNoErr);
    ASSERT_EQ(s.At<AIArtFirstOfLayerFn>(4)(layer, &group), kNoErr);
    // Starts as a handle that is not null, so the check below proves that the call wrote null for
    // a layer's group.
    AIArtHandle parent = ArtHandle(ArtId{7});
    ASSERT_EQ(s.At<AIArtRelativeFn>(9)(group, &parent), kNoErr);
    EXPECT_EQ(parent, nullptr);
    lines.push_back(TitleOf(s, layer));
    Walk(s, group, 1, lines);
  }
  // The number after each name is the art type: 1 for a group, 2 for a path, 3 for a compound
  // path. Two spaces of indentation stand for one level, and front comes before back.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Top",
                       "  on top 2 on Top",
                       "Main",
                       "  Sub 1 layer Sub",
                       "    <Path> 2 on Sub",
                       "  clip group 1 on Main",
                       "    clipping path 2 on Main",
                       "    clipped 2 on Main",
                       "  compound 3 on Main",
                       "    outer 2 on Main",
                       "    hole 2 on Main",
                   }));

  // The sublayer is the main layer's first child; its parent is the main layer.
  AILayerHandle main = nullptr, child = nullptr, parent = nullptr;
  ASSERT_EQ(s.Layers().GetNthLayer(1, &main), kNoErr);
  ASSERT_EQ(s.Layers().GetLayerFirstChild(main, &child), kNoErr);
  ASSERT_EQ(s.Layers().GetLayerParent(child, &parent), kNoErr);
  EXPECT_EQ(child, LayerHandle(sub));
  EXPECT_EQ(parent, main);
}

TEST_F(ArtSuiteTest, ALayersLockAndVisibilityStayWithTheLayerNotItsGroup) {
  HeldArtSuites s(basic());
  AILayerHandle layer = LayerHandle(doc().currentLayer());
  AIArtHandle group = ArtHandle(LayerGroup());
  // Locking goes through the layer, and the group must then report neither lock nor hiding. The
  // attributes start at -1, so a call that wrote nothing would be noticed.
  ASSERT_EQ(s.Layers().SetLayerEditable(layer, 0), kNoErr);
  int32_t attrs = -1;
  ASSERT_EQ(s.At<AIArtGetUserAttrFn>(7)(group, kArtLocked | kArtHidden, &attrs), kNoErr);
  EXPECT_EQ(attrs, 0);
  // Hiding the group hides the group; the layer keeps its own state.
  ASSERT_EQ(s.At<AIArtSetUserAttrFn>(8)(group, kArtLocked | kArtHidden, kArtHidden), kNoErr);
  ASSERT_EQ(s.At<AIArtGetUserAttrFn>(7)(group, kArtLocked | kArtHidden, &attrs), kNoErr);
  EXPECT_EQ(attrs, kArtHidden);
  // Both start as the opposite of what is expected, so neither check can pass on an untouched
  // variable.
  ASBoolean visible = 0, editable = 1;
  ASSERT_EQ(s.Layers().GetLayerVisible(layer, &visible), kNoErr);
  ASSERT_EQ(s.Layers().GetLayerEditable(layer, &editable), kNoErr);
  EXPECT_EQ(visible, 1);
  EXPECT_EQ(editable, 0);
}

// The box of a path through a matrix, with and without its stroke.
struct BoundsCase {
  const char* what;
  std::vector<Segment> segments;
  bool closed;
  // The six values map x to a*x + c*y + tx and y to b*x + d*y + ty, in the order a, b, c, d, tx,
  // ty.
  AIRealMatrix matrix;
  double strokeWidth;
  // Listed as left, top, right, bottom with y pointing up, so the top is the larger y.
  AIRealRect expected;  // without the stroke
};

TEST_F(ArtSuiteTest, BoundsThroughAMatrixAreTheExactExtremaWithAndWithoutStroke) {
  const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
  // A 10 x 4 rectangle at the origin turned by 30 degrees: its corners are the extrema.
  auto turned = [&](double x, double y) { return Point{c * x - s * y, s * x + c * y}; };
  // Turned by 30 degrees, corner 3 is the leftmost at x = -2, corner 2 the highest at about y =
  // 8.46, corner 1 the rightmost at about x = 8.66, and corner 0 stays the lowest at y = 0. The
  // matrix then adds 100 and 50.
  Point corners[4] = {turned(0, 0), turned(10, 0), turned(10, 4), turned(0, 4)};
  // The arch (0,0) (0,1) (1,1) (1,0) peaks at y = 0.75 halfway; turned by 90 degrees it reaches x = -0.75.
  Segment start{{0, 0}, {0, 0}, {0, 1}, false}, end{{1, 0}, {1, 1}, {1, 0}, false};
  std::vector<BoundsCase> cases = {
      {"turned rectangle",
       {Segment::Corner({0, 0}), Segment::Corner({10, 0}), Segment::Corner({10, 4}), Segment::Corner({0, 4})},
       true,
       {c, s, -s, c, 100, 50},
       2,
       {corners[3].x + 100, corners[2].y + 50, corners[1].x + 100, corners[0].y + 50}},
      {"arch turned a quarter", {start, end}, false, {0, 1, -1, 0, 0, 0}, 0.5, {-0.75, 1, 0, 0}},
      {"arch as it is", {start, end}, false, {1, 0, 0, 1, 0, 0}, 3, {0, 0.75, 1, 0}},
  };
  for (const BoundsCase& k : cases) {
    SCOPED_TRACE(k.what);
    ArtId id = Add(ArtKind::Path, Place::InsideTop, LayerGroup());
    Art& a = *doc().art(id);
    a.segments = k.segments;
    a.closed = k.closed;
    a.style().strokePaint = true;
    a.style().stroke = Color::Gray(1);
    a.style().strokeWidth = k.strokeWidth;
    HeldArtSuites suites(basic());
    AIRealRect plain{}, stroked{};
    ASSERT_EQ(suites.At<AIArtTransformBoundsFn>(17)(ArtHandle(id), &k.matrix, kNoStrokeBounds, &plain), kNoErr);
    ASSERT_EQ(suites.At<AIArtTransformBoundsFn>(17)(ArtHandle(id), &k.matrix, 0, &stroked), kNoErr);
    // The stroke adds half its width as a plain margin on all four sides, whatever the joins might
    // reach. The matrices here turn and move but do not scale, so the width stays as it was set.
    const double h = k.strokeWidth / 2;
    EXPECT_NEAR(plain.left, k.expected.left, 1e-12);
    EXPECT_NEAR(plain.top, k.expected.top, 1e-12);
    EXPECT_NEAR(plain.right, k.expected.right, 1e-12);
    EXPECT_NEAR(plain.bottom, k.expected.bottom, 1e-12);
    EXPECT_NEAR(stroked.left, k.expected.left - h, 1e-12);
    EXPECT_NEAR(stroked.top, k.expected.top + h, 1e-12);
    EXPECT_NEAR(stroked.right, k.expected.right + h, 1e-12);
    EXPECT_NEAR(stroked.bottom, k.expected.bottom - h, 1e-12);
  }
}

TEST_F(ArtSuiteTest, EmptyArtMeasuresAsTheInvertedRectangle) {
  ArtId group = Add(ArtKind::Group, Place::InsideTop, LayerGroup());
  HeldArtSuites s(basic());
  // An inverted box is a neutral start for merging: taking the smaller left and bottom and the
  // larger right and top against a real box gives back that real box.
  AIRealRect r{};
  ASSERT_EQ(s.At<AIArtBoundsFn>(13)(ArtHandle(group), &r), kNoErr);
  // Finite, so that it can be written wherever a box goes, and inverted on both axes.
  EXPECT_EQ(r.left, 1e7);
  EXPECT_EQ(r.top, -1e7);
  EXPECT_EQ(r.right, -1e7);
  EXPECT_EQ(r.bottom, 1e7);
}

TEST_F(ArtSuiteTest, CreateDuplicateReorderAndDisposeKeepHandlesValidAsTheHostWould) {
  HeldArtSuites s(basic());
  auto valid = [&](AIArtHandle a) { return s.At<AIArtValidFn>(19)(a, 1) != 0; };
  // The order is always that of the first argument relative to the second, so swapping the
  // arguments has to swap the answer, as the pairs of checks below show.
  auto order = [&](AIArtHandle a, AIArtHandle b) {
    int16_t o = -1;
    EXPECT_EQ(s.At<AIArtOrderFn>(20)(a, b, &o), kNoErr);
    return o;
  };
  AIArtHandle group = nullptr, path = nullptr, copy = nullptr, inner = nullptr;
  ASSERT_EQ(s.At<AIArtNewFn>(0)(kAIGroupArt, kPlaceAboveAll, nullptr, &group), kNoErr);
  ASSERT_EQ(s.At<AIArtNewFn>(0)(kAIPathArt, kPlaceInsideOnTop, group, &path), kNoErr);
  ASSERT_EQ(s.At<AIArtNewFn>(0)(kAIPathArt, kPlaceInsideOnBottom, group, &inner), kNoErr);
  // Duplicating takes the children along and puts the copy directly behind the original. The
  // handles taken earlier must go on naming the originals.
  ASSERT_EQ(s.At<AIArtDuplicateFn>(3)(group, kPlaceBelow, group, &copy), kNoErr);
  EXPECT_TRUE(valid(group) && valid(path) && valid(copy));
  EXPECT_EQ(order(group, copy), kFirstBeforeSecond);
  EXPECT_EQ(order(copy, group), kSecondBeforeFirst);
  EXPECT_EQ(order(path, group), kFirstInsideSecond);
  EXPECT_EQ(order(group, inner), kSecondInsideFirst);
  EXPECT_EQ(order(path, inner), kFirstBeforeSecond);

  // The copy is deep and independent: its first child is a new path.
  AIArtHandle copiedChild = nullptr;
  ASSERT_EQ(s.At<AIArtRelativeFn>(10)(copy, &copiedChild), kNoErr);
  EXPECT_NE(copiedChild, nullptr);
  EXPECT_NE(copiedChild, path);

  // Moving the path behind the copy keeps its handle; it now lies behind the group.
  ASSERT_EQ(s.At<AIArtReorderFn>(2)(path, kPlaceBelow, copy), kNoErr);
  EXPECT_TRUE(valid(path));
  EXPECT_EQ(order(group, path), kFirstBeforeSecond);
  EXPECT_EQ(s.At<AIArtReorderFn>(2)(group, kPlaceInsideOnTop, inner), kBadParameterCode);  // not a container

  // Disposing of the group takes what is inside with it; the others stay valid.
  ASSERT_EQ(s.At<AIArtDisposeFn>(1)(group), kNoErr);
  EXPECT_FALSE(valid(group));
  EXPECT_FALSE(valid(inner));
  EXPECT_TRUE(valid(copy) && valid(copiedChild) && valid(path));
  int16_t type = 0;
  // A handle to disposed art is refused with an error, and disposing of it a second time is
  // refused in the same way.
  EXPECT_EQ(s.At<AIArtTypeFn>(6)(group, &type), kBadParameterCode);
  EXPECT_EQ(s.At<AIArtDisposeFn>(1)(group), kBadParameterCode);
  // The group of a layer belongs to the layer and cannot be disposed of as art.
  AIArtHandle layerGroup = ArtHandle(LayerGroup());
  EXPECT_EQ(s.At<AIArtDisposeFn>(1)(layerGroup), kBadParameterCode);
}

TEST_F(ArtSuiteTest, HandlesOfAnotherDocumentFindNothing) {
  ArtId mine = Add(ArtKind::Path, Place::InsideTop, LayerGroup());
  // The new document becomes the current one and gets a path of its own, so a handle that carried
  // nothing but an art number could wrongly find that path.
  host().AddDocument(Document::New());
  Add(ArtKind::Path, Place::InsideTop, LayerGroup());
  HeldArtSuites s(basic());
  int16_t type = 0;
  EXPECT_EQ(s.At<AIArtValidFn>(19)(ArtHandle(mine), 1), 0);
  EXPECT_EQ(s.At<AIArtTypeFn>(6)(ArtHandle(mine), &type), kBadParameterCode);
  // Going back to the first document makes the old handle work again: it was out of reach, not
  // destroyed.
  ASSERT_TRUE(host().ActivateDocument(0));
  EXPECT_EQ(s.At<AIArtValidFn>(19)(ArtHandle(mine), 1), 1);
}

// A random document: groups, compound paths and paths, some locked, hidden or selected.
void Generate(pexa_test::ArtworkTest& t, Document& doc, unsigned seed, int objects) {
  // The standard fixes the sequence of this generator for a given seed, and the values are reduced
  // with a remainder instead of a library distribution, so a seed builds the same document
  // everywhere.
  std::mt19937 random(seed);
  doc.AddLayer("Second", 1);
  // Begins with the groups of the layers and grows as groups and compound paths are added, so
  // later objects can nest to any depth.
  std::vector<ArtId> containers;
  for (const Layer& l : doc.layers()) containers.push_back(l.group);
  for (int i = 0; i < objects; ++i) {
    ArtId into = containers[random() % containers.size()];
    bool intoCompound = doc.art(into)->kind() == ArtKind::CompoundPath;
    int roll = static_cast<int>(random() % 10);
    // A compound path receives only paths. Elsewhere rolls of 0 to 5 give a path, 6 and 7 a group,
    // and 8 and 9 a compound path.
    ArtKind kind = intoCompound || roll < 6 ? ArtKind::Path : roll < 8 ? ArtKind::Group : ArtKind::CompoundPath;
    ArtId id = t.Polygon({{0, 0}, {1, 0}, {1, 1}}, random() % 2 ? Place::InsideTop : Place::InsideBottom, into);
    if (kind != ArtKind::Path) {
      // Each object starts out as a path; when a container was rolled, the path is deleted and an
      // empty container is made in the same parent, at the bottom.
      ASSERT_TRUE(doc.Delete(id));
      id = doc.NewArt(kind, Place::InsideBottom, into);
      containers.push_back(id);
    }
    Art& a = *doc.art(id);
    a.locked = random() % 7 == 0;
    a.hidden = random() % 9 == 0;
    if (random() % 4 == 0) doc.SetSelected(id, true);
    // A single selected anchor makes a path selected without being fully selected, a state the
    // specs have to tell apart.
    if (kind == ArtKind::Path && random() % 5 == 0 && !a.segments.empty()) a.segments[0].selection = 1;
  }
}

// Gives the model's kinds the numbers used in a spec's type. Whatever is neither a group nor a
// path counts as 3, which is enough for the three kinds that Generate makes.
int16_t TypeNumber(const Art& a) { return a.kind() == ArtKind::Group ? 1 : a.kind() == ArtKind::Path ? 2 : 3; }

TEST_F(ArtSuiteTest, MatchingArtIsExactlyWhatABruteForceWalkOfTheModelFinds) {
  // In a spec the first mask names the attributes to look at and the second the values they must
  // have: locked and hidden against 0 means neither locked nor hidden. Several specs in one set
  // are alternatives, and a mask of 0 lets everything of that type through.
  const std::vector<AIMatchingArtSpec> specs[] = {
      {{kAIAnyArt, 0, 0}},
      {{kAIAnyArt, kArtSelectedTopLevel, kArtSelectedTopLevel}},
      {{kAIPathArt, kArtLocked | kArtHidden, 0}},
      {{kAIGroupArt, kArtFullySelected, kArtFullySelected}, {kAICompoundPathArt, kArtHidden, kArtHidden}},
      {{kAIAnyArt, kArtSelected, kArtSelected}},
  };
  for (unsigned seed : {1u, 2u, 3u}) {
    FreshHost();
    Generate(*this, doc(), seed, 1000);
    HeldArtSuites s(basic());
    for (size_t k = 0; k < std::size(specs); ++k) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " spec set " + std::to_string(k));
      const auto& set = specs[k];
      std::vector<AIArtHandle> expected;
      // The groups of layers take part in the walk, since the suite reports them too. The order of
      // the walk is also the order expected of the suite.
      doc().ForEachArtAndLayerGroup([&](const Art& a) {
        for (const AIMatchingArtSpec& spec : set) {
          if (spec.type != kAIAnyArt && spec.type != TypeNumber(a)) continue;
          int32_t attrs = 0;
          // The attributes are read through the suite itself, so this test covers the filter, the
          // order and the count; the rules behind the selection attributes are tested on their own
          // further down.
          EXPECT_EQ(s.At<AIArtGetUserAttrFn>(7)(ArtHandle(a.id()), spec.whichAttr, &attrs), kNoErr);
          if (attrs == spec.attr) {
            expected.push_back(ArtHandle(a.id()));
            // Art that fits two specs of a set must be listed once only.
            break;
          }
        }
      });
      AIArtHandle** found = nullptr;
      int32_t count = -1;
      ASSERT_EQ(s.Matching().GetMatchingArt(set.data(), static_cast<int16_t>(set.size()), &found, &count), kNoErr);
      EXPECT_EQ(s.Take(found, count), expected);
    }
    // The selected art is the kArtSelected match.
    AIArtHandle** selected = nullptr;
    int32_t count = 0;
    ASSERT_EQ(s.Matching().GetSelectedArt(&selected, &count), kNoErr);
    // Guards against an empty answer: the seeds do select something.
    EXPECT_GT(count, 0);
    s.Take(selected, count);
  }
}

TEST_F(ArtSuiteTest, SelectionAttributesFollowTheHostsRules) {
  ArtId group = Add(ArtKind::Group, Place::InsideTop, LayerGroup(), "g");
  ArtId a = Polygon({{0, 0}, {1, 0}, {1, 1}}, Place::InsideTop, group, "a");
  ArtId b = Polygon({{0, 0}, {1, 0}, {1, 1}}, Place::InsideBottom, group, "b");
  // Hidden art cannot be selected and does not keep its group from being wholly selected.
  doc().art(Polygon({{0, 0}, {1, 0}, {1, 1}}, Place::InsideBottom, group, "hidden"))->hidden = true;
  HeldArtSuites s(basic());
  // Reads the three selection attributes together, so each expectation also states which of them
  // must be absent.
  auto attrs = [&](ArtId id) {
    int32_t v = 0;
    EXPECT_EQ(s.At<AIArtGetUserAttrFn>(7)(ArtHandle(id), kArtSelected | kArtFullySelected | kArtSelectedTopLevel, &v),
              kNoErr);
    return v;
  };
  // One anchor selected: the path and its group are selected, neither fully.
  doc().art(a)->segments[1].selection = 1;
  EXPECT_EQ(attrs(a), kArtSelected);
  EXPECT_EQ(attrs(group), kArtSelected);
  // Both paths wholly selected: the group is fully selected and the top-level one.
  ASSERT_EQ(s.At<AIArtSetUserAttrFn>(8)(ArtHandle(a), kArtFullySelected, kArtFullySelected), kNoErr);
  // Setting plain kArtSelected on a path selects all of it; otherwise the group could not come out
  // as fully selected.
  ASSERT_EQ(s.At<AIArtSetUserAttrFn>(8)(ArtHandle(b), kArtSelected, kArtSelected), kNoErr);
  EXPECT_EQ(attrs(group), kArtSelected | kArtFullySelected | kArtSelectedTopLevel);
  // Once the whole group is selected, the top-level mark belongs to the group alone. Its paths
  // lose it, and the layer's group, though fully selected, does not take it.
  EXPECT_EQ(attrs(a), kArtSelected | kArtFullySelected);
  EXPECT_EQ(attrs(LayerGroup()), kArtSelected | kArtFullySelected);
  // Deselecting the group deselects what it holds.
  ASSERT_EQ(s.At<AIArtSetUserAttrFn>(8)(ArtHandle(group), kArtSelected, 0), kNoErr);
  EXPECT_EQ(attrs(a), 0);
  EXPECT_EQ(s.Matching().IsSomeArtSelected(), 0);
}

}  // namespace
