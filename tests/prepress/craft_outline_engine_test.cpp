// The outline engine's record over the simulated host: the tolerance from the document scale,
// the conversion and undo suites with their required functions, the rendering suites acquired
// once on first use, and the order everything is given back in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/suites/ai_art_converter.h"
#include "sdk/suites/ai_art_set.h"
#include "sdk/suites/ai_art_style.h"
#include "sdk/suites/ai_raster.h"
#include "sdk/suites/ai_rasterize.h"
#include "sdk/suites/ai_undo.h"
#include "tests/prepress/outline_engine_host_test.h"
#include "tests/support/thrown_message.h"

namespace pexa {
namespace {

using pexa_test::ThrownMessage;

class CraftOutlineEngineTest : public pexa_test::OutlineEngineHostTest {
 protected:
  // Builds an engine at scale 1 and lets it go at once, so the result is the constructor's
  // message, or an empty text when nothing was thrown.
  std::string Construct() {
    return ThrownMessage([&] { CraftOutlineEngine engine(&craft(), UnderbaseParams{}, 1); });
  }
};

// 0.003 mm is 0.003 / 25.4 * 72 = 0.0085039 points. A document scale of 10 divides that again, to
// 0.00085039, because one artwork unit then covers ten units of real size.
TEST_F(CraftOutlineEngineTest, TheArcToleranceIsThreeThousandthsOfAMillimetreInArtworkUnits) {
  EXPECT_EQ(engine(1).ArcTolerance(), 0.008503937007874015);
  DropEngine();
  EXPECT_EQ(engine(10).ArcTolerance(), 0.008503937007874015 / 10);
  // The same sum worked backwards from the engine made for scale 10: times the scale, then points
  // to millimetres.
  EXPECT_DOUBLE_EQ(engine().ArcTolerance() * 10 / 72 * 25.4, 0.003);
  EXPECT_EQ(engine().Scale(), 10);
  EXPECT_EQ(engine().Params().name, "白墨");
}

TEST_F(CraftOutlineEngineTest, ConstructionAcquiresTheConverterAndUndoAndReleasesInOrder) {
  host().Suites().ClearRequestLog();
  {
    // The inner scope destroys the engine before the log is compared; otherwise the five releases
    // would not be in it yet. They run in the reverse order of the acquisitions.
    CraftOutlineEngine engine(&craft(), UnderbaseParams{}, 1);
    EXPECT_NE(engine.ArtConverter(), nullptr);
    EXPECT_NE(engine.Undo(), nullptr);
    // The three rendering suites stay null until AcquireRasterSuites runs, so an engine that never
    // renders does not need them from the host.
    EXPECT_EQ(engine.ArtSet(), nullptr);
    EXPECT_EQ(engine.Rasterize(), nullptr);
    EXPECT_EQ(engine.Raster(), nullptr);
    engine.AcquireRasterSuites();
    // The second call must find the suites already held; acquiring again would add rows to the log
    // compared below.
    engine.AcquireRasterSuites();
    EXPECT_NE(engine.Raster(), nullptr);
  }
  // The bundle was acquired before the log was cleared: only the engine's requests show.
  EXPECT_EQ(requests(), (std::vector<std::string>{
                                  "acquire AI Art Converter Suite v3 -> 0",
                                  "acquire AI Undo Suite v8 -> 0",
                                  "acquire AI Art Set Suite v9 -> 0",
                                  "acquire AI Rasterize Suite v11 -> 0",
                                  "acquire AI Raster Suite v10 -> 0",
                                  "release AI Raster Suite v10",
                                  "release AI Rasterize Suite v11",
                                  "release AI Art Set Suite v9",
                                  "release AI Undo Suite v8",
                                  "release AI Art Converter Suite v3",
                              }));
}

// The converter is taken before undo, so the undo row is the one where the constructor throws with
// a suite already in hand.
TEST_F(CraftOutlineEngineTest, AMissingConverterOrUndoFailsWithItsStageAndHoldsNothing) {
  struct Case {
    const char* missing;
    std::string message;
  };
  const Case cases[] = {
      {kAIArtConverterSuite, "获取铺底轮廓接口 (SDK 1394689636)"},
      {kAIUndoSuite, "获取铺底撤销接口 (SDK 1394689636)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    host().Suites().SetMissingAll(c.missing);
    EXPECT_EQ(Construct(), c.message);
    // Put back before the next row: with the converter still missing, the undo row would stop at
    // the converter's stage and report its text instead.
    host().Suites().SetMissingAll(c.missing, false);
    // C++ does not call the destructor of an object whose constructor threw, so the converter has
    // to be given back while the exception leaves. Equal counts show that it was.
    EXPECT_EQ(host().Suites().Acquisitions(kAIArtConverterSuite, 3),
              host().Suites().Releases(kAIArtConverterSuite, 3));
  }
}

TEST_F(CraftOutlineEngineTest, UndoIsTakenAtAnyOfItsCompatibleVersions) {
  for (int32_t only : {9, 10, 12}) {
    SCOPED_TRACE(only);
    // Leaves one version in place for each pass; for 10, versions 8, 9 and 12 are missing. The
    // false passed for the chosen version also restores it after an earlier pass removed it.
    for (int32_t v : {8, 9, 10, 12}) host().Suites().SetMissing(kAIUndoSuite, v, v != only);
    CraftOutlineEngine engine(&craft(), UnderbaseParams{}, 1);
    ASSERT_NE(engine.Undo(), nullptr);
    EXPECT_NE(engine.Undo()->SetUndoText, nullptr);
    EXPECT_EQ(host().Suites().Acquisitions(kAIUndoSuite, only), 1);
  }
}

// A row gives the suite, its version, the slot of the broken function and the expected text. The
// art style suite belongs to the bundle, not to the engine's own acquisitions, yet its slots 0 and
// 2 are checked by the constructor too.
TEST_F(CraftOutlineEngineTest, EachRequiredFunctionMissingFailsTheConstruction) {
  const std::string incomplete = "铺底宿主接口不完整";
  WithEachBroken(
      {
          {kAIArtConverterSuite, 3, 0, incomplete},
          {kAIArtConverterSuite, 3, 1, incomplete},
          {kAIUndoSuite, 8, 0, incomplete},
          {kAIArtStyleSuite, 8, 0, incomplete},
          {kAIArtStyleSuite, 8, 2, incomplete},
      },
      true, [&](const pexa_test::BrokenFunction& c) {
        EXPECT_EQ(Construct(), c.message);
        EXPECT_EQ(host().Suites().Acquisitions(kAIUndoSuite, 8), host().Suites().Releases(kAIUndoSuite, 8));
      });
  // With every function back in place the constructor succeeds, so the failures above came from
  // the broken slots alone.
  EXPECT_EQ(Construct(), "");
}

TEST_F(CraftOutlineEngineTest, EachRequiredRasterFunctionMissingFailsTheAcquisition) {
  const std::string incomplete = "铺底像素接口不完整";
  WithEachBroken(
      {
          {kAIArtSetSuite, 9, 0, incomplete},   {kAIArtSetSuite, 9, 1, incomplete},
          {kAIArtSetSuite, 9, 12, incomplete},   {kAIRasterizeSuite, 11, 1, incomplete},
          {kAIRasterSuite, 10, 0, incomplete},  {kAIRasterSuite, 10, 1, incomplete},
          {kAIRasterSuite, 10, 4, incomplete},  {kAIRasterSuite, 10, 5, incomplete},
          {kAIRasterSuite, 10, 8, incomplete},  {kAIRasterSuite, 10, 9, incomplete},
      },
      true, [&](const pexa_test::BrokenFunction& c) {
        // The engine is made inside the lambda, so a constructor that wrongly checked these slots
        // would be caught here and show a different text.
        EXPECT_EQ(ThrownMessage([&] { engine().AcquireRasterSuites(); }), c.message);
        // The next row needs a new engine, since one that has already tried to acquire could hold
        // suites from this row.
        DropEngine();
      });
  EXPECT_EQ(ThrownMessage([&] { engine().AcquireRasterSuites(); }), "");
}

// The stage text tells which of the three acquisitions failed; the suites are taken in the order
// of the rows, art set first and raster last.
TEST_F(CraftOutlineEngineTest, AMissingRenderingSuiteFailsWithItsStage) {
  struct Case {
    const char* missing;
    std::string message;
  };
  const Case cases[] = {
      {kAIArtSetSuite, "获取铺底渲染集合接口 (SDK 1394689636)"},
      {kAIRasterizeSuite, "获取铺底渲染接口 (SDK 1394689636)"},
      {kAIRasterSuite, "获取铺底像素接口 (SDK 1394689636)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    host().Suites().SetMissingAll(c.missing);
    EXPECT_EQ(ThrownMessage([&] { engine().AcquireRasterSuites(); }), c.message);
    host().Suites().SetMissingAll(c.missing, false);
    DropEngine();
  }
  // The rasterise suite falls forward to version 12 when the host lacks 11.
  host().Suites().SetMissing(kAIRasterizeSuite, 11);
  EXPECT_EQ(ThrownMessage([&] { engine().AcquireRasterSuites(); }), "");
  EXPECT_EQ(host().Suites().Acquisitions(kAIRasterizeSuite, 12), 1);
}

}  // namespace
}  // namespace pexa
