// One press for measuring, separating and showing: the colour conversion suite, the renderer and
// the rasteriser all go through the FOGRA39 print profile built once per checkout; gray is the
// black ink alone; conversions into a device space compensate the black point.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <cairo.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sdk/suites/ai_art_set.h"
#include "sdk/suites/ai_color_conversion.h"
#include "sdk/suites/ai_rasterize.h"
#include "simhost/color/press.h"
#include "simhost/render/renderer.h"
#include "simhost/suites/handles.h"
#include "tests/simhost/host_suites_fixture.h"

namespace {

using simhost::Point;

// An lcms2 transform of doubles between two profiles, closed with its profiles.
class Lcms {
 public:
  Lcms(cmsHPROFILE from, cmsUInt32Number inFormat, cmsHPROFILE to, cmsUInt32Number outFormat, cmsUInt32Number intent,
       cmsUInt32Number flags)
      : t_(cmsCreateTransform(from, inFormat, to, outFormat, intent, flags | cmsFLAGS_NOCACHE)) {
    cmsCloseProfile(from);
    cmsCloseProfile(to);
  }
  ~Lcms() {
    if (t_ != nullptr) cmsDeleteTransform(t_);
  }
  void operator()(const void* in, void* out) const { cmsDoTransform(t_, in, out, 1); }
  bool valid() const { return t_ != nullptr; }

 private:
  cmsHTRANSFORM t_;
};

cmsHPROFILE Print() { return cmsOpenProfileFromFile(simhost::CmykProfilePath().c_str(), "r"); }

class ColorPressTest : public pexa_test::HostSuitesTest {
 protected:
  void SetUp() override {
    conversion = Acquire<AIColorConversionSuite>(kAIColorConversionSuite, kAIColorConversionSuiteVersion);
    ASSERT_NE(conversion, nullptr);
  }
  std::vector<float> Convert(int32_t from, std::vector<float> in, int32_t to) {
    in.resize(4);
    std::vector<float> out(4);
    AIColorConvertOptions options{0};
    EXPECT_EQ(conversion->ConvertSampleColor(from, in.data(), to, out.data(), &options, nullptr), kNoErr);
    return out;
  }
  cmsCIELab Lab(int32_t from, std::vector<float> in) {
    std::vector<float> out = Convert(from, std::move(in), kAILabColorSpace);
    return {out[0], out[1], out[2]};
  }
  simhost::ArtId Square(double left, simhost::Color fill) {
    simhost::Document& doc = host().CurrentDocument();
    simhost::ArtId id = doc.NewArt(simhost::ArtKind::Path, simhost::Place::InsideTop);
    simhost::Art& p = *doc.art(id);
    for (Point c : {Point{left, 10}, {left + 10, 10}, {left + 10, 0}, {left, 0}}) p.segments.push_back(simhost::Segment::Corner(c));
    p.closed = true;
    p.style().fillPaint = true;
    p.style().fill = fill;
    return id;
  }

  const AIColorConversionSuite* conversion = nullptr;
};

TEST_F(ColorPressTest, TheRendererShowsInksAndGrayThroughTheConversionSuitesProfile) {
  Square(0, simhost::Color::Cmyk(0.2, 0.4, 0.6, 0.2));
  Square(20, simhost::Color::Gray(0.5));
  Square(40, simhost::Color::Cmyk(0, 0, 0, 0.5));
  simhost::RenderOptions options;
  options.area = simhost::Rect{0, 10, 50, 0};
  simhost::Surface image = simhost::RenderDocument(host().CurrentDocument(), options);
  auto shown = [&](int x) {
    uint32_t v = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(image.get()) +
                                                   5 * cairo_image_surface_get_stride(image.get()))[x];
    return std::vector<double>{double((v >> 16) & 255), double((v >> 8) & 255), double(v & 255)};
  };

  Lcms toScreen(Print(), TYPE_CMYK_DBL, cmsCreate_sRGBProfile(), TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC,
                cmsFLAGS_BLACKPOINTCOMPENSATION);
  ASSERT_TRUE(toScreen.valid());
  const double ink[4] = {20, 40, 60, 20};
  double rgb[3];
  toScreen(ink, rgb);
  const std::vector<float> suite = Convert(kAICMYKColorSpace, {0.2f, 0.4f, 0.6f, 0.2f}, kAIRGBColorSpace);
  const std::vector<double> square = shown(5);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(square[i], 255 * rgb[i], 1);
    EXPECT_NEAR(square[i], 255 * suite[i], 1);
  }
  // Gray as black ink alone, not a screen gray.
  EXPECT_EQ(shown(25), shown(45));
  EXPECT_GT(shown(25)[0], 150);  // K 50 % prints L* 62, a screen gray 50 % would be 128
}

TEST_F(ColorPressTest, GrayMeasuresAsTheBlackInkAloneThatItsPlatesPrint) {
  const struct {
    float gray;  // as the host receives it: 1 white
    float black;
  } cases[] = {{0.5f, 0.5f}, {0.2f, 0.8f}, {1, 0}, {0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gray);
    cmsCIELab gray = Lab(kAIMonoColorSpace, {c.gray}), ink = Lab(kAICMYKColorSpace, {0, 0, 0, c.black});
    EXPECT_LT(cmsCIE2000DeltaE(&gray, &ink, 1, 1, 1), 0.5);
    EXPECT_EQ(Convert(kAIMonoColorSpace, {c.gray}, kAICMYKColorSpace), (std::vector<float>{0, 0, 0, c.black}));
    // And back: the black-only ink of that lightness.
    EXPECT_NEAR(Convert(kAICMYKColorSpace, {0, 0, 0, c.black}, kAIMonoColorSpace)[0], c.gray, 2e-3);
  }
  cmsCIELab half = Lab(kAIMonoColorSpace, {0.5f});
  EXPECT_NEAR(half.L, 62.0, 0.5);  // not a gamma-2.2 screen gray's 53.8
}

TEST_F(ColorPressTest, SeparationsAreRelativeColorimetricWithBlackPointCompensation) {
  auto lcms = [](cmsUInt32Number flags, double r, double g, double b) {
    Lcms t(cmsCreate_sRGBProfile(), TYPE_RGB_DBL, Print(), TYPE_CMYK_DBL, INTENT_RELATIVE_COLORIMETRIC, flags);
    const double rgb[3] = {r, g, b};
    std::vector<double> ink(4);
    t(rgb, ink.data());
    for (double& v : ink) v /= 100;
    return ink;
  };
  const std::vector<double> compensated = lcms(cmsFLAGS_BLACKPOINTCOMPENSATION, 1, 0, 0), plain = lcms(0, 1, 0, 0);
  const std::vector<float> red = Convert(kAIRGBColorSpace, {1, 0, 0}, kAICMYKColorSpace);
  double apart = 0;
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(red[i], compensated[i], 1e-4) << i;
    apart = std::max(apart, std::abs(compensated[i] - plain[i]));
  }
  EXPECT_GT(apart, 0.01);  // the check tells the two apart
  // RGB black goes to the press's black point, below the 330 % limit that clipping reaches.
  auto total = [](const auto& ink) { return ink[0] + ink[1] + ink[2] + ink[3]; };
  EXPECT_LT(total(Convert(kAIRGBColorSpace, {0, 0, 0}, kAICMYKColorSpace)), 3.2);
  EXPECT_GT(total(lcms(0, 0, 0, 0)), 3.25);

  // The rasteriser's plates of RGB and Lab paint are the conversion suite's separations.
  simhost::Document& doc = host().CurrentDocument();
  simhost::CustomColorId lab = doc.AddCustomColor({"Lab colour", simhost::CustomColor::Model::Lab, {40, 10, 10, 0}});
  simhost::ArtId rgbSquare = Square(0, simhost::Color::Rgb(1, 0, 0));
  simhost::ArtId labSquare = Square(20, simhost::Color::Custom(lab, 0));
  const auto* sets = Acquire<AIArtSetSuite>(kAIArtSetSuite, kAIArtSetSuiteVersion);
  const auto* rasterize = Acquire<AIRasterizeSuite>(kAIRasterizeSuite, kAIRasterizeSuiteVersion11);
  AIArtSet set = nullptr;
  ASSERT_EQ(sets->NewArtSet(&set), kNoErr);
  ASSERT_EQ(sets->AddArtToArtSet(set, simhost::ArtHandle(rgbSquare)), kNoErr);
  ASSERT_EQ(sets->AddArtToArtSet(set, simhost::ArtHandle(labSquare)), kNoErr);
  AIRasterizeSettings settings{kRasterizeACMYK, 72, 2, 13, 0, 0};
  AIRealRect area{0, 10, 30, 0};
  AIArtHandle made = nullptr;
  ASSERT_EQ(rasterize->Rasterize(set, &settings, &area, kPlaceAboveAll, nullptr, &made, nullptr), kNoErr);
  ASSERT_EQ(sets->DisposeArtSet(&set), kNoErr);
  const simhost::RasterImage& r = simhost::LiveArt(made)->raster();
  const struct {
    int x;
    std::vector<float> inks;
  } plates[] = {{5, red}, {25, Convert(kAILabColorSpace, {40, 10, 10}, kAICMYKColorSpace)}};
  for (const auto& p : plates) {
    SCOPED_TRACE(p.x);
    const uint8_t* px = &r.pixels[static_cast<size_t>(5 * r.width + p.x) * 5];
    EXPECT_EQ(px[0], 255);
    for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(px[k + 1], 255 * p.inks[k], 1) << k;
  }
}

// The press data's patches within FOGRA39's 330 % of ink: their Lab values.
std::vector<cmsCIELab> PressPatches() {
  std::ifstream data("/usr/share/color/icc/FOGRA39L.ti3");
  std::string line;
  bool inData = false;
  std::vector<cmsCIELab> patches;
  while (std::getline(data, line)) {
    if (line.rfind("BEGIN_DATA", 0) == 0 && line.rfind("BEGIN_DATA_FORMAT", 0) != 0) {
      inData = true;
      continue;
    }
    if (!inData || line.rfind("END_DATA", 0) == 0) continue;
    std::istringstream row(line);
    double id, c, m, y, k, x, yy, z;
    cmsCIELab lab;
    if (row >> id >> c >> m >> y >> k >> x >> yy >> z >> lab.L >> lab.a >> lab.b && c + m + y + k <= 330)
      patches.push_back(lab);
  }
  return patches;
}

TEST_F(ColorPressTest, TheFinerProfileBuiltOncePerCheckoutRoundTripsThePressPatches) {
  // One profile for every build folder of the checkout, made with colprof's medium quality.
  EXPECT_EQ(simhost::CmykProfilePath(), std::string(PEXA_SOURCE_DIR) + "/build/color/FOGRA39L.icc");
  std::ifstream stamp(simhost::CmykProfilePath() + ".stamp");
  std::string made((std::istreambuf_iterator<char>(stamp)), std::istreambuf_iterator<char>());
  EXPECT_NE(made.find(" -qm "), std::string::npos) << made;

  Lcms separate(cmsCreateLab4Profile(cmsD50_xyY()), TYPE_Lab_DBL, Print(), TYPE_CMYK_DBL,
                INTENT_ABSOLUTE_COLORIMETRIC, 0);
  Lcms measure(Print(), TYPE_CMYK_DBL, cmsCreateLab4Profile(cmsD50_xyY()), TYPE_Lab_DBL,
               INTENT_ABSOLUTE_COLORIMETRIC, 0);
  const std::vector<cmsCIELab> patches = PressPatches();
  ASSERT_GT(patches.size(), 1500u);
  double sum = 0;
  for (const cmsCIELab& lab : patches) {
    double ink[4];
    cmsCIELab back;
    separate(&lab, ink);
    measure(ink, &back);
    sum += cmsCIE2000DeltaE(&lab, &back, 1, 1, 1);
  }
  EXPECT_LT(sum / static_cast<double>(patches.size()), 1.0);  // the coarse profile gave 1.9
}

}  // namespace
