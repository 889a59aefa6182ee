// The Transform Art suite moves what places point text, images and gradients along with the art.
#include <gtest/gtest.h>

#include "sdk/suites/ai_transform_art.h"
#include "simhost/document/bounds.h"
#include "simhost/suites/handles.h"
#include "tests/simhost/host_suites_fixture.h"

namespace {

using namespace simhost;

class TransformMediaTest : public pexa_test::HostSuitesTest {};

TEST_F(TransformMediaTest, TextImagesAndGradientsMoveWithTheirArt) {
  const auto* suite = Acquire<AITransformArtSuite>(kAITransformArtSuite, kAITransformArtSuiteVersion);
  Document& doc = host().CurrentDocument();
  ArtId raster = doc.NewArt(ArtKind::Raster, Place::InsideTop);
  doc.art(raster)->raster() = {2, 2, 0, 8, 255, 0, false, {1, 0, 0, -1, 100, 200}, {0, 0, 0, 0}, {}};
  ArtId placed = doc.NewArt(ArtKind::Placed, Place::InsideTop);
  doc.art(placed)->placed().image = {2, 2, 17, 32, 255, 0, false, {}, std::vector<uint8_t>(16, 0), {}};
  doc.art(placed)->placed().matrix = {1, 0, 0, -1, 100, 200};
  ArtId text = doc.NewTextFrame(TextType::Point, Place::InsideTop, ArtId::None);
  doc.art(text)->text().matrix = {1, 0, 0, 1, 100, 200};
  GradientId g = doc.AddGradient({"g", Gradient::Type::Linear, {{0, 50, Color::Gray(0), 1}, {100, 50, Color::Gray(1), 1}}});
  ArtId path = doc.NewArt(ArtKind::Path, Place::InsideTop);
  doc.art(path)->segments = {Segment::Corner({100, 200}), Segment::Corner({110, 200})};
  doc.art(path)->style().fillPaint = true;
  doc.art(path)->style().fill = Color::Gradient(g, {100, 200}, 0, 10);

  // 10 to the right in the user frame (y down): 10 to the right on the page too.
  AIRealMatrix right{1, 0, 0, 1, 10, 0};
  for (ArtId id : {raster, placed, text, path})
    ASSERT_EQ(suite->TransformArt(ArtHandle(id), &right, 1, kTransformObjects), kNoErr);
  EXPECT_EQ(doc.art(raster)->raster().matrix.Apply({0, 0}), (Point{110, 200}));
  EXPECT_EQ(ArtBounds(doc, placed)->left, 110);
  EXPECT_EQ(doc.art(text)->text().matrix.Apply({0, 0}), (Point{110, 200}));
  const Color& fill = doc.art(path)->style().fill;
  EXPECT_EQ(fill.matrix.Apply(fill.origin), (Point{110, 200}));
}

}  // namespace
