/*
 * Redefines a CMYK custom colour in Lab through the suite and reads it back, then adds a second
 * Lab colour straight to the document and follows it through display conversion and a JSON round
 * trip.
 */
#include <gtest/gtest.h>

#include "sdk/suites/ai_custom_color.h"
#include "simhost/io/document_json.h"
#include "simhost/render/display_color.h"
#include "simhost/suites/handles.h"
#include "tests/support/suite_host_test.h"

namespace {
using namespace simhost;

// Custom colours defined in Lab: kept through the suite and the file, shown through lcms2.
class LabCustomColorTest : public pexa_test::SuiteHostTest {};

TEST_F(LabCustomColorTest, ALabDefinitionIsKeptShownAndWritten) {
  auto* suite = static_cast<const AICustomColorSuite*>(HostTable(kAICustomColorSuite, 8));
  Document& doc = host().CurrentDocument();
  AICustomColorHandle made = CustomHandle(doc.AddCustomColor({"Ink", CustomColor::Model::Cmyk, {1, 0, 0, 0}}));
  const AICustomColor lab{kCustomLabColor, {50, 20, -30, 0}, kCustomSpotColor};
  ASSERT_EQ(suite->SetCustomColor(made, &lab), kNoErr);
  AICustomColor back{};
  ASSERT_EQ(suite->GetCustomColor(made, &back), kNoErr);
  EXPECT_EQ(back.kind, kCustomLabColor);
  EXPECT_EQ(back.values[1], 20);
  EXPECT_EQ(back.values[2], -30);
  // L* runs from 0 to 100, so 101 is just past the top and the setter answers an error.
  const AICustomColor outside{kCustomLabColor, {101, 0, 0, 0}, kCustomSpotColor};
  EXPECT_EQ(suite->SetCustomColor(made, &outside), kBadParameterCode);

  CustomColorId gray = doc.AddCustomColor({"Lab gray", CustomColor::Model::Lab, {50, 0, 0, 0}});
  const auto shown = DisplayColor(doc, Color::Custom(gray));
  ASSERT_TRUE(shown.has_value());
  EXPECT_NEAR(shown->r, 0.466, 0.01);  // sRGB of L* 50
  // With a* and b* at 0 the colour is neutral, so the channels must agree; this tighter tolerance
  // catches a tint that 0.01 would let through.
  EXPECT_NEAR(shown->g, shown->r, 1e-3);
  EXPECT_NEAR(shown->b, shown->r, 1e-3);

  const std::string text = WriteDocumentJson(doc);
  EXPECT_NE(text.find("\"lab\":[50,0,0]"), std::string::npos) << text;
  // Writing again what was read shows any field that the reader drops or alters.
  EXPECT_EQ(WriteDocumentJson(*ReadDocumentJson(text)), text);
}

}  // namespace
