#include <gtest/gtest.h>

#include "sdk/suites/ai_unicode_string.h"
#include "simhost/suites/unicode_strings.h"
#include "tests/support/test_env.h"

namespace {
using pexa_test::HostTest;

class UnicodeStringsTest : public HostTest {
 protected:
  const AIUnicodeStringSuite* Acquire(int version) {
    const void* table = nullptr;
    EXPECT_EQ(host().Basic()->AcquireSuite(kAIUnicodeStringSuite, version, &table), kNoErr);
    return static_cast<const AIUnicodeStringSuite*>(table);
  }
};

TEST_F(UnicodeStringsTest, TextSurvivesUtf8AndUtf16RoundTrips) {
  const auto* s = Acquire(8);
  const std::string text = "中文 aé 𝄞";
  AIUnicodeStringHandle h = nullptr;
  ASSERT_EQ(s->NewFromUTF8(&h, text.data(), text.size()), kNoErr);
  size_t units = 0, points = 0, bytes = 0;
  s->Length(h, &units);
  s->CodePointCount(h, &points);
  s->UTF8Length(h, &bytes);
  EXPECT_EQ(units, 8u);  // the clef is a surrogate pair
  EXPECT_EQ(points, 7u);
  EXPECT_EQ(bytes, text.size());
  std::string back(bytes, '\0');
  size_t written = 0;
  s->GetUTF8(h, back.data(), back.size(), &written);
  EXPECT_EQ(back, text);
  const ASUnicode* view = nullptr;
  s->GetUTF16(h, &view, &units);
  AIUnicodeStringHandle copy = nullptr;
  s->NewFromUTF16(&copy, view, units);
  EXPECT_EQ(host().Service<simhost::UnicodeStrings>().Text(copy), text);
  EXPECT_EQ(s->Dispose(h), kNoErr);
  EXPECT_EQ(s->Dispose(h), kBadParameterCode);
  s->Dispose(copy);
  EXPECT_EQ(host().Service<simhost::UnicodeStrings>().Live(), 0u);
  host().Basic()->ReleaseSuite(kAIUnicodeStringSuite, 8);
}

TEST_F(UnicodeStringsTest, NewerVersionsInsertFunctionsAtTheirPositions) {
  auto slot = [&](int version, size_t position) {
    return host().Suites().Slot(kAIUnicodeStringSuite, version, position);
  };
  ASSERT_EQ(host().Suites().TableSize(kAIUnicodeStringSuite, 8), 38u);
  ASSERT_EQ(host().Suites().TableSize(kAIUnicodeStringSuite, 9), 40u);
  ASSERT_EQ(host().Suites().TableSize(kAIUnicodeStringSuite, 10), 42u);
  for (size_t p = 0; p < 38; ++p) {
    size_t in9 = p < 31 ? p : p + 2;
    size_t in10 = p < 10 ? p : p == 10 ? 11 : p < 13 ? p + 1 : p < 31 ? p + 2 : p + 4;
    EXPECT_EQ(slot(9, in9), slot(8, p)) << p;
    EXPECT_EQ(slot(10, in10), slot(8, p)) << p;
  }
}

}  // namespace
