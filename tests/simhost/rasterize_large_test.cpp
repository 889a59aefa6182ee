// Rasters past Cairo's image sides: a horizontal ramp of black ink rasterised as alpha-CMYK,
// 65,535 pixels wide (the widest a trap sample takes), 40,000 by 1,600 (tiled both ways) and
// 100 by 40,000, read back in bands as the trap sampling reads them, every pixel holding the
// ramp's ink at its column. The release build also holds the widest one to 200 MB of resident
// memory: the raster's own 33 MB and a tile, no copy of the raster per stage.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "sdk/suites/ai_art_set.h"
#include "sdk/suites/ai_raster.h"
#include "sdk/suites/ai_rasterize.h"
#include "simhost/suites/handles.h"
#include "tests/simhost/host_suites_fixture.h"

namespace {

using simhost::Point;

class RasterizeLargeTest : public pexa_test::HostSuitesTest {
 protected:
  void SetUp() override {
    sets = Acquire<AIArtSetSuite>(kAIArtSetSuite, kAIArtSetSuiteVersion);
    rasterize = Acquire<AIRasterizeSuite>(kAIRasterizeSuite, kAIRasterizeSuiteVersion11);
    raster = Acquire<AIRasterSuite>(kAIRasterSuite, kAIRasterSuiteVersion);
  }
  // A width x height point rectangle at the origin, filled with a ramp from no black ink at its
  // left side to solid black at its right.
  simhost::ArtId Ramp(double width, double height) {
    simhost::Document& doc = host().CurrentDocument();
    simhost::Gradient ramp;
    ramp.name = "Ramp " + std::to_string(width) + " x " + std::to_string(height);
    ramp.stops = {{0, 50, simhost::Color::Gray(0), 1}, {100, 50, simhost::Color::Gray(1), 1}};
    simhost::GradientId g = doc.AddGradient(ramp);
    simhost::ArtId id = doc.NewArt(simhost::ArtKind::Path, simhost::Place::InsideTop);
    simhost::Art& p = *doc.art(id);
    for (Point c : {Point{0, height}, {width, height}, {width, 0}, {0, 0}}) p.segments.push_back(simhost::Segment::Corner(c));
    p.closed = true;
    p.style().fillPaint = true;
    p.style().fill = simhost::Color::Gradient(g, {0, 0}, 0, width);
    return id;
  }
  AIArtHandle RasterizeAt72(simhost::ArtId art, AIRealRect area) {
    AIArtSet set = nullptr;
    EXPECT_EQ(sets->NewArtSet(&set), kNoErr);
    EXPECT_EQ(sets->AddArtToArtSet(set, simhost::ArtHandle(art)), kNoErr);
    AIRasterizeSettings settings{kRasterizeACMYK, 72, 2, 13, 0, 0};
    AIArtHandle made = nullptr;
    EXPECT_EQ(rasterize->Rasterize(set, &settings, &area, kPlaceAboveAll, nullptr, &made, nullptr), kNoErr);
    EXPECT_EQ(sets->DisposeArtSet(&set), kNoErr);
    return made;
  }
  // Reads the raster in bands of at most 1 MiB, as the trap sampling does, and counts the pixels
  // that are not opaque, carry ink other than black, or whose black is more than one step from
  // the ramp's at their column.
  size_t WrongPixels(AIArtHandle made, int32_t width, int32_t height) {
    const int32_t rows = std::max(1, 1048576 / (width * 5));
    std::vector<uint8_t> band(static_cast<size_t>(rows) * static_cast<size_t>(width) * 5);
    std::vector<int> ramp(static_cast<size_t>(width));
    for (int32_t x = 0; x < width; ++x) ramp[static_cast<size_t>(x)] = static_cast<int>(std::lround(255.0 * (x + 0.5) / width));
    size_t wrong = 0;
    for (int32_t y = 0; y < height; y += rows) {
      const int32_t n = std::min(rows, height - y);
      AISlice art{y, 0, y + n, width, 0, 5}, work{0, 0, n, width, 0, 5};
      AITile tile{};
      tile.data = band.data();
      tile.rowBytes = width * 5;
      tile.colBytes = 5;
      tile.bounds = work;
      for (int16_t k = 0; k < 5; ++k) tile.channelInterleave[k] = k;
      EXPECT_EQ(raster->GetRasterTile(made, &art, &tile, &work), kNoErr);
      for (int32_t r = 0; r < n; ++r)
        for (int32_t x = 0; x < width; ++x) {
          const uint8_t* p = &band[(static_cast<size_t>(r) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 5];
          wrong += p[0] != 255 || p[1] != 0 || p[2] != 0 || p[3] != 0 || std::abs(p[4] - ramp[static_cast<size_t>(x)]) > 1;
        }
    }
    return wrong;
  }

  const AIArtSetSuite* sets = nullptr;
  const AIRasterizeSuite* rasterize = nullptr;
  const AIRasterSuite* raster = nullptr;
};

// The resident high-water mark, counted from now (Linux lets a process reset its own).
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

[[maybe_unused]] double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

TEST_F(RasterizeLargeTest, RastersPastCairosSidesHoldTheRampInEveryBand) {
  const struct {
    int32_t width, height;
  } sizes[] = {{65535, 100}, {40000, 1600}, {100, 40000}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(testing::Message() << s.width << " x " << s.height);
    ResetPeakMemory();
    simhost::ArtId ramp = Ramp(s.width, s.height);
    AIArtHandle made = RasterizeAt72(ramp, {0, double(s.height), double(s.width), 0});
    ASSERT_NE(made, nullptr);
    AIRasterRecord record{};
    ASSERT_EQ(raster->GetRasterInfo(made, &record), kNoErr);
    EXPECT_EQ(record.colorSpace, kAlphaCMYKColorSpace);
    EXPECT_EQ(record.bounds.right, s.width);
    EXPECT_EQ(record.bounds.bottom, s.height);
    EXPECT_EQ(WrongPixels(made, s.width, s.height), 0u);
#if !defined(__SANITIZE_ADDRESS__) && defined(NDEBUG)
    if (s.width == 65535) {
      EXPECT_LT(PeakMegabytes(), 200);
    }
#endif
    ASSERT_TRUE(host().CurrentDocument().Delete(simhost::ArtIdOf(made)));
    ASSERT_TRUE(host().CurrentDocument().Delete(ramp));
  }
}

}  // namespace
