// The working copies' images without their white background: each visible image replaced, in
// its place, by its rendering with the background made transparent ("all" or only what joins the
// border), an image without background left with its rendering gone, hidden images untouched,
// and every host step, read back and ownership check with its text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "prepress/outline/white_background.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_raster.h"
#include "sdk/suites/ai_rasterize.h"
#include "simhost/suites/raster_hooks.h"
#include "simhost/suites/slots.h"
#include "tests/prepress/outline_engine_host_test.h"
#include "tests/support/thrown_message.h"

namespace pexa {
namespace {

using pexa_test::ThrownMessage;

// A reorder that answers success and moves nothing.
ASErr StayPut(AIArtHandle, int16_t, AIArtHandle) { return kNoErr; }

constexpr int32_t kSide = 20;  // image pixels, one unit each

class ImageWhiteBackgroundTest : public pexa_test::OutlineEngineHostTest {
 protected:
  void SetUp() override {
    OutlineEngineHostTest::SetUp();
    copies_ = pexa_test::AddGroup(doc());
    workspace_ = pexa_test::AddGroup(doc());
  }
  void TearDown() override {
    engine_.reset();
    OutlineEngineHostTest::TearDown();
  }
  CraftOutlineEngine& Engine(const char* mode = "all") {
    UnderbaseParams params;
    params.imageBackground.enabled = true;
    params.imageBackground.mode = mode;
    engine_ = std::make_unique<CraftOutlineEngine>(&craft(), params, 1);
    engine_->workspace = simhost::ArtHandle(workspace_);
    return *engine_;
  }
  // A 20 x 20 RGB photo over (0, 0) to (20, 20): a white border two pixels wide around dark
  // content, with a white patch in its middle (unless `patch` is off).
  simhost::ArtId Photo(simhost::ArtId container, bool border = true, bool patch = true) {
    const simhost::ArtId id = doc().NewArt(simhost::ArtKind::Raster, simhost::Place::InsideBottom, container);
    simhost::RasterImage& r = doc().art(id)->raster();
    r.width = r.height = kSide;
    r.colorSpace = kRGBColorSpace;
    r.bitsPerPixel = 24;
    r.matrix = {1, 0, 0, -1, 0, kSide};
    r.pixels.assign(kSide * kSide * 3, 40);
    for (int32_t y = 0; y < kSide; ++y)
      for (int32_t x = 0; x < kSide; ++x) {
        const bool edge = x < 2 || y < 2 || x >= kSide - 2 || y >= kSide - 2;
        const bool middle = x >= 8 && x < 12 && y >= 8 && y < 12;
        if ((border && edge) || (patch && middle))
          for (int k = 0; k < 3; ++k) r.pixels[(static_cast<size_t>(y) * kSide + x) * 3 + k] = 255;
      }
    return id;
  }
  std::string Remove(simhost::ArtId art, simhost::ArtId root, int depth = 0) {
    return ThrownMessage(
        [&] { engine_->RemoveImageWhiteBackgrounds(simhost::ArtHandle(art), simhost::ArtHandle(root), depth); });
  }
  // The alpha of the raster at page point (x, y), y up.
  uint8_t AlphaAt(const simhost::RasterImage& r, double x, double y) {
    const int32_t px = static_cast<int32_t>((x - r.matrix.tx) / r.matrix.a);
    const int32_t py = static_cast<int32_t>((y - r.matrix.ty) / r.matrix.d);
    return r.pixels[(static_cast<size_t>(py) * r.width + px) * 4];
  }
  const std::vector<simhost::ArtId>& Children(simhost::ArtId group) { return doc().art(group)->children(); }
  simhost::RasterHooks& hooks() { return host().Service<simhost::RasterHooks>(); }

  simhost::ArtId copies_{};
  simhost::ArtId workspace_{};
  std::unique_ptr<CraftOutlineEngine> engine_;
};

TEST_F(ImageWhiteBackgroundTest, AllClearsEveryWhitePatchEdgeOnlyWhatJoinsTheBorder) {
  struct Case {
    const char* mode;
    uint8_t patch;
  } cases[] = {{"all", 0}, {"edge", 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const simhost::ArtId group = pexa_test::AddGroup(doc(), simhost::Place::InsideTop, copies_);
    const simhost::ArtId above = pexa_test::AddRect(doc(), 30, 10, 40, 0, simhost::Place::InsideBottom, group);
    const simhost::ArtId image = Photo(group);
    const simhost::ArtId below = pexa_test::AddRect(doc(), 30, 10, 40, 0, simhost::Place::InsideBottom, group);
    Engine(c.mode);
    ASSERT_EQ(Remove(copies_, copies_), "");
    // The cleaned rendering took the image's place.
    EXPECT_EQ(doc().art(image), nullptr);
    ASSERT_EQ(Children(group).size(), 3u);
    EXPECT_EQ(Children(group)[0], above);
    EXPECT_EQ(Children(group)[2], below);
    const simhost::Art& cleaned = *doc().art(Children(group)[1]);
    ASSERT_EQ(cleaned.kind(), simhost::ArtKind::Raster);
    EXPECT_EQ(cleaned.raster().colorSpace, kAlphaRGBColorSpace);
    EXPECT_EQ(AlphaAt(cleaned.raster(), 1, 1), 0);      // the border
    EXPECT_EQ(AlphaAt(cleaned.raster(), 5, 5), 255);    // the content
    EXPECT_EQ(AlphaAt(cleaned.raster(), 10, 10), c.patch);
    EXPECT_EQ(Children(workspace_).size(), 0u);
    EXPECT_EQ(engine_->rendered, 1u);
    ASSERT_TRUE(doc().Delete(group));
  }
}

TEST_F(ImageWhiteBackgroundTest, AnImageWithoutBackgroundStaysAndAHiddenOneIsNotRendered) {
  const simhost::ArtId group = pexa_test::AddGroup(doc(), simhost::Place::InsideTop, copies_);
  const simhost::ArtId dark = Photo(group, false, false);
  const simhost::ArtId hidden = Photo(group);
  doc().art(hidden)->hidden = true;
  // Only the patch is white: "edge" leaves it, so nothing is marked.
  const simhost::ArtId patched = Photo(copies_, false, true);
  Engine("edge");
  ASSERT_EQ(Remove(copies_, copies_), "");
  EXPECT_EQ(Children(group), (std::vector<simhost::ArtId>{dark, hidden}));
  EXPECT_EQ(Children(copies_)[1], patched);
  EXPECT_EQ(engine_->rendered, 2u);  // the two visible images, their renderings deleted
  EXPECT_EQ(Children(workspace_).size(), 0u);
  EXPECT_TRUE(hooks().tileWrites.empty());
}

TEST_F(ImageWhiteBackgroundTest, ReadBacksFormatsAndOwnershipAreChecked) {
  Engine();
  // The first reads copy ten rows whole, so the border is found; the read back misses the rest.
  hooks().tileReadPixels = 171 * 10;  // (20 + 0.48) points at 600 dpi: 171 pixels a row
  EXPECT_EQ(Remove(Photo(copies_), copies_), "图片白底写入校验失败");
  hooks().tileReadPixels = -1;

  using Hooks = simhost::RasterizeHooks;
  for (auto spoil : {+[](Hooks& h) { h.nextSize = Hooks::Size{70000, 3}; },
                     +[](Hooks& h) { h.nextFormat = Hooks::Format{kAlphaCMYKColorSpace, 40}; }}) {
    spoil(host().Service<Hooks>());
    EXPECT_EQ(Remove(Photo(copies_), copies_), "图片白底像素格式无效");
  }

  const simhost::ArtId outside = Photo(workspace_);
  EXPECT_EQ(Remove(outside, copies_), "图片白底工作副本归属无效");
  EXPECT_EQ(Remove(copies_, copies_, 60), "图片白底工作副本归属无效");
  EXPECT_EQ(Remove(copies_, copies_, 59), "图片白底工作副本归属无效");  // its images lie at 60
  EXPECT_EQ(Remove(copies_, copies_, 58), "");  // the images left above are all cleaned now
  ASSERT_TRUE(doc().Delete(outside));

  host().Suites().SetSlot(kAIArtSuite, 19, 2, simhost::SlotOf(&StayPut));
  EXPECT_EQ(Remove(Photo(copies_), copies_), "去白底图片未留在原副本层级");
}

TEST_F(ImageWhiteBackgroundTest, EveryHostStepCarriesItsStage) {
  WithEachBroken(
      {
          {kAIArtSuite, 19, 6, "读取白底处理对象 (SDK 1346458189)"},
          {kAIArtSuite, 19, 7, "读取图片可见性 (SDK 1346458189)"},
          {kAIRasterizeSuite, 11, 1, "渲染铺底可见覆盖 (SDK 1346458189)"},
          {kAIRasterSuite, 10, 0, "读取白底像素尺寸 (SDK 1346458189)"},
          {kAIRasterSuite, 10, 6, "读取白底颜色与透明度 (SDK 1346458189)"},
          {kAIRasterSuite, 10, 7, "写入白底透明通道 (SDK 1346458189)"},
          {kAIArtSuite, 19, 2, "放回去白底图片副本 (SDK 1346458189)"},
          {kAIArtSuite, 19, 1, "清理原图片工作副本 (SDK 1346458189)"},
      },
      false, [&](const pexa_test::BrokenFunction& c) {
        Engine();
        const simhost::ArtId image = Photo(copies_);
        EXPECT_EQ(Remove(image, copies_), c.message);
        if (doc().art(image) != nullptr) {
          ASSERT_TRUE(doc().Delete(image));
        }
      });
  // An image that keeps everything deletes its rendering.
  WithEachBroken({{kAIArtSuite, 19, 1, "清理未变化的白底采样 (SDK 1346458189)"}}, false,
                 [&](const pexa_test::BrokenFunction& c) {
                   Engine();
                   EXPECT_EQ(Remove(Photo(copies_, false, false), copies_), c.message);
                 });
  WithEachBroken({{kAIArtSuite, 19, 2, "图片白底缺少副本定位接口"}}, true, [&](const pexa_test::BrokenFunction& c) {
    Engine();
    EXPECT_EQ(Remove(Photo(copies_), copies_), c.message);
    EXPECT_EQ(engine_->rendered, 0u);
  });
}

}  // namespace
}  // namespace pexa
