// Finding a custom colour by name: the known one answers its handle, an unknown name 'NAM?' with
// the handle left alone, as the white-ink and varnish spot colours rely on.
#include <gtest/gtest.h>

#include "sdk/suites/ai_custom_color.h"
#include "simhost/suites/handles.h"
#include "tests/simhost/host_suites_fixture.h"

namespace {

class CustomColorByNameTest : public pexa_test::HostSuitesTest {};

TEST_F(CustomColorByNameTest, AKnownNameAnswersItsHandleAnUnknownOneNam) {
  const auto* suite = Acquire<AICustomColorSuite>(kAICustomColorSuite, kAICustomColorSuiteVersion);
  simhost::CustomColorId white =
      host().CurrentDocument().AddCustomColor({"White Ink", simhost::CustomColor::Model::Cmyk, {0, 0, 0, 0}, true});
  AICustomColorHandle found = nullptr;
  ASSERT_EQ(suite->GetCustomColorByName(String("White Ink"), &found), kNoErr);
  EXPECT_EQ(found, simhost::CustomHandle(white));

  constexpr ASErr kNameNotFound = PEXA_FOURCC('N', 'A', 'M', '?');
  for (const char* unknown : {"Varnish", "white ink", ""}) {
    SCOPED_TRACE(unknown);
    AICustomColorHandle left = found;
    EXPECT_EQ(suite->GetCustomColorByName(String(unknown), &left), kNameNotFound);
    EXPECT_EQ(left, found);
  }
}

}  // namespace
