// The host's live effects through its suites: the parser's own copy read, trimmed and rebuilt
// into the style of an equal appearance, and a shadow in what the Rasterize suite renders.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_art_set.h"
#include "sdk/suites/ai_art_style.h"
#include "sdk/suites/ai_art_style_parser.h"
#include "sdk/suites/ai_rasterize.h"
#include "simhost/suites/art_style_parser.h"
#include "simhost/suites/handles.h"
#include "tests/simhost/host_suites_fixture.h"

namespace {
using simhost::ArtId;
using simhost::LiveEffect;

// Drives the host's style parser, art style and rasterize suites on a plain square and compares
// the results with the document's own appearance data. A style is parsed into a parser's private
// copy, effects are removed from that copy, and a new style is made from it and applied to art.
// The raster test looks for a shadow by sampling the alpha of single pixels. SetUp acquires the
// two shared suites, and TearDown expects no live parsers, so a test has to dispose each one it
// makes.
class LiveEffectsSuitesTest : public pexa_test::HostSuitesTest {
 protected:
  void SetUp() override {
    parser = Acquire<AIArtStyleParserSuite>(kAIArtStyleParserSuite, kAIArtStyleParserSuiteVersion8);
    styles = Acquire<AIArtStyleSuite>(kAIArtStyleSuite, kAIArtStyleSuiteVersion);
  }
  void TearDown() override {
    // Counted before the base class tears down, because the count needs the host.
    EXPECT_EQ(simhost::CountStyleParsers(host()).live, 0);
    HostSuitesTest::TearDown();
  }
  // A 100 pt square, filled and stroked.
  ArtId Square() {
    // Every call adds a new path with the same geometry and paint, so two squares differ in style
    // only through the effects a test gives them.
    simhost::Document& doc = host().CurrentDocument();
    ArtId id = doc.NewArt(simhost::ArtKind::Path, simhost::Place::InsideTop);
    simhost::Art& p = *doc.art(id);
    for (simhost::Point c : {simhost::Point{0, 100}, {100, 100}, {100, 0}, {0, 0}})
      p.segments.push_back(simhost::Segment::Corner(c));
    // Four corners give three sides; closing the path supplies the fourth.
    p.closed = true;
    p.style().fillPaint = p.style().strokePaint = true;
    p.style().fill = simhost::Color::Rgb(0, 0, 1);
    p.style().stroke = simhost::Color::Gray(1);
    return id;
  }
  // Tests compare the returned handles directly: art with equal paint and effects is expected to
  // share one handle.
  AIArtStyleHandle StyleOf(ArtId id) {
    AIArtStyleHandle s = nullptr;
    EXPECT_EQ(styles->GetArtStyle(simhost::ArtHandle(id), &s), kNoErr);
    return s;
  }
  std::string Name(AIParserLiveEffect e) {
    const char* name = nullptr;
    EXPECT_EQ(parser->IdentifyLiveEffect(e, &name), kNoErr);
    // A null name must not reach the std::string constructor, so it is replaced by a visible text.
    return name ? name : "(none)";
  }
  const AIArtStyleParserSuite* parser = nullptr;
  const AIArtStyleSuite* styles = nullptr;
};

TEST_F(LiveEffectsSuitesTest, TheParsersCopyIsReadTrimmedAndRebuiltWhileTheArtKeepsItsStyle) {
  const ArtId art = Square();
  simhost::Appearance& fx = host().CurrentDocument().art(art)->appearance;
  fx.first = {LiveEffect::Feather(2)};
  fx.second = {LiveEffect::DropShadow(7, -7, 5), LiveEffect::OuterGlow(3)};
  fx.stroke = {LiveEffect::OuterGlow(4)};
  // A copy by value, since fx refers to the live art and would follow any change to it.
  const simhost::Appearance before = fx;
  const AIArtStyleHandle style = StyleOf(art);

  AIStyleParser p = nullptr;
  ASSERT_EQ(parser->NewParser(&p), kNoErr);
  ASSERT_EQ(parser->ParseStyle(p, style), kNoErr);
  EXPECT_TRUE(parser->IsStyleSafeToChange(p));
  EXPECT_EQ(parser->CountFirstListEffects(p), 1);
  EXPECT_EQ(parser->CountSecondListEffects(p), 2);
  ASSERT_EQ(parser->CountPaintEntries(p), 2);  // the fill, then the stroke
  AIParserPaintField fill = nullptr, stroke = nullptr;
  ASSERT_EQ(parser->GetPaintEntry(p, 0, &fill), kNoErr);
  ASSERT_EQ(parser->GetPaintEntry(p, 1, &stroke), kNoErr);
  EXPECT_EQ(parser->CountPaintEntryEffects(fill), 0);
  EXPECT_EQ(parser->CountPaintEntryEffects(stroke), 1);
  AIParserLiveEffect e = nullptr;
  ASSERT_EQ(parser->GetFirstListEffect(p, 0, &e), kNoErr);
  EXPECT_EQ(Name(e), "Adobe Feather");
  ASSERT_EQ(parser->GetSecondListEffect(p, 1, &e), kNoErr);
  EXPECT_EQ(Name(e), "Adobe Outer Glow");
  // With two effects the valid indexes are 0 and 1, so 2 is the first one refused.
  EXPECT_EQ(parser->GetSecondListEffect(p, 2, &e), kBadParameterCode);
  // Fetched again because e must name the drop shadow, entry 0, before the removal.
  ASSERT_EQ(parser->GetSecondListEffect(p, 0, &e), kNoErr);
  EXPECT_EQ(Name(e), "Adobe Drop Shadow");
  ASSERT_EQ(parser->RemoveSecondListEffect(p, e), kNoErr);
  EXPECT_EQ(parser->RemoveSecondListEffect(p, e), kBadParameterCode);  // gone with its entry
  ASSERT_EQ(parser->GetPaintEntryEffect(stroke, 0, &e), kNoErr);
  // The effect belongs to the stroke, so removing it through the fill is refused; the next call
  // names the right owner and succeeds.
  EXPECT_EQ(parser->RemovePaintEntryEffect(p, fill, e), kBadParameterCode);
  ASSERT_EQ(parser->RemovePaintEntryEffect(p, stroke, e), kNoErr);
  EXPECT_EQ(parser->CountSecondListEffects(p), 1);
  // The removals touched only the parser's copy, so the art still has all its effects.
  EXPECT_EQ(host().CurrentDocument().art(art)->appearance, before);

  // The style made from the copy is that of art with the trimmed appearance.
  AIArtStyleHandle made = nullptr;
  ASSERT_EQ(parser->CreateStyleFromParser(p, &made), kNoErr);
  const ArtId other = Square();
  // What is left after trimming: the feather, and the glow of 3 in the second list. The stroke's
  // own glow was removed, so none is set here.
  host().CurrentDocument().art(other)->appearance.first = {LiveEffect::Feather(2)};
  host().CurrentDocument().art(other)->appearance.second = {LiveEffect::OuterGlow(3)};
  EXPECT_EQ(StyleOf(other), made);
  EXPECT_NE(made, style);

  // Two parsers compare by what they hold.
  AIStyleParser q = nullptr;
  ASSERT_EQ(parser->NewParser(&q), kNoErr);
  ASSERT_EQ(parser->ParseStyle(q, made), kNoErr);
  ASBoolean same = false;
  ASSERT_EQ(parser->CompareParsedStyles(p, q, &same), kNoErr);
  EXPECT_TRUE(same);
  // Parsing into q again gives it the untrimmed style. The flag is still true from the first
  // comparison, so a false result shows that the call wrote it.
  ASSERT_EQ(parser->ParseStyle(q, style), kNoErr);
  ASSERT_EQ(parser->CompareParsedStyles(p, q, &same), kNoErr);
  EXPECT_FALSE(same);

  // Apply gives the art the style's effects, and the art's content stamp moves.
  const auto* arts = Acquire<AIArtSuite>(kAIArtSuite, 19);
  uint64_t stamp = 0, after = 0;
  // Read just before the style is applied, so that the change seen afterwards comes from
  // SetArtStyle and not from the earlier steps.
  ASSERT_EQ(arts->GetContentTimeStamp(simhost::ArtHandle(art), 0, &stamp), kNoErr);
  ASSERT_EQ(styles->SetArtStyle(simhost::ArtHandle(art), made), kNoErr);
  ASSERT_EQ(arts->GetContentTimeStamp(simhost::ArtHandle(art), 0, &after), kNoErr);
  EXPECT_NE(after, stamp);
  EXPECT_EQ(host().CurrentDocument().art(art)->appearance, host().CurrentDocument().art(other)->appearance);
  EXPECT_EQ(StyleOf(art), made);
  EXPECT_EQ(parser->DisposeParser(p), kNoErr);
  EXPECT_EQ(parser->DisposeParser(q), kNoErr);
  // A second disposal of the same parser is reported as an error.
  EXPECT_EQ(parser->DisposeParser(q), kBadParameterCode);
  // The made count still includes p and q after their disposal, while the live count goes down.
  EXPECT_EQ(simhost::CountStyleParsers(host()).made, 2);
}

TEST_F(LiveEffectsSuitesTest, AShadowShowsInTheRasterAt300PpiAndGoesWithIt) {
  const auto* sets = Acquire<AIArtSetSuite>(kAIArtSetSuite, kAIArtSetSuiteVersion);
  const auto* rasterize = Acquire<AIRasterizeSuite>(kAIRasterizeSuite, kAIRasterizeSuiteVersion11);
  const ArtId art = Square();
  // A stroke would also paint outside the square's edge, and the samples there must show the
  // shadow alone.
  host().CurrentDocument().art(art)->style().strokePaint = false;
  // Left, top, right, bottom: 10 pt of margin on the left and above, 20 pt on the right and below,
  // where the shadow falls.
  const AIRealRect area{-10, 110, 120, -20};
  // The alpha of the rendering at page point (x, y).
  auto alphaAt = [&](double x, double y) {
    AIArtSet set = nullptr;
    EXPECT_EQ(sets->NewArtSet(&set), kNoErr);
    EXPECT_EQ(sets->AddArtToArtSet(set, simhost::ArtHandle(art)), kNoErr);
    AIRasterizeSettings settings{kRasterizeARGB, 300, 1, 0, 0, 0};
    AIArtHandle raster = nullptr;
    EXPECT_EQ(rasterize->Rasterize(set, &settings, &area, kPlaceAboveAll, nullptr, &raster, nullptr), kNoErr);
    EXPECT_EQ(sets->DisposeArtSet(&set), kNoErr);
    // Copied, because the raster art is deleted on the next line. Without that deletion each
    // sample would leave another image in the document.
    const simhost::RasterImage image = simhost::LiveArt(raster)->raster();
    EXPECT_TRUE(host().CurrentDocument().Delete(simhost::ArtIdOf(raster)));
    // Pixel rows count down from the area's top. For (104, -4) both offsets are 114 pt, and 114 *
    // 300 / 72 = 475. Each pixel takes four bytes with alpha first, hence the factor of 4 below.
    const auto px = static_cast<size_t>((x - area.left) * 300 / 72), py = static_cast<size_t>((area.top - y) * 300 / 72);
    return image.pixels.at((py * static_cast<size_t>(image.width) + px) * 4);
  };
  EXPECT_EQ(alphaAt(50, 50), 255);
  // This point lies 4 pt to the right of and below the corner at (100, 0), so it is empty without
  // an effect.
  EXPECT_EQ(alphaAt(104, -4), 0);
  host().CurrentDocument().art(art)->appearance.second = {LiveEffect::DropShadow(7, -7, 5)};
  // The shadow is shifted 7 right and 7 down, which puts its corner at (107, -7), and the point
  // now lies inside it.
  EXPECT_GT(alphaAt(104, -4), 0);
  // Beyond the opposite corner the shifted shadow starts at (7, 93), 12 pt away in each direction,
  // so nothing reaches this point.
  EXPECT_EQ(alphaAt(-5, 105), 0);
  host().CurrentDocument().art(art)->appearance = {};
  // Clearing the appearance must empty the pixel again; a rendering kept from before would still
  // show the shadow.
  EXPECT_EQ(alphaAt(104, -4), 0);
}

}  // namespace
