/*
 * Checks that a string handle which the host hands out along with an error code ends up back with
 * the host, whether the failure surfaces as an exception or as a returned code.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/strings/host_string.h"
#include "core/strings/string_suites.h"
#include "sdk/suites/ai_unicode_string.h"
#include "simhost/host.h"
#include "simhost/suites/slots.h"
#include "simhost/suites/unicode_strings.h"
#include "tests/support/suite_host_test.h"

namespace {

// A host that refuses to make a string but still hands one out.
ASErr RefuseButHandOut(AIUnicodeStringHandle* out, const char*, size_t) {
  *out = simhost::Host::Current().Service<simhost::UnicodeStrings>().Make("half made");
  return kBadParameterCode;
}

class HostStringTest : public pexa_test::SuiteHostTest {};

TEST_F(HostStringTest, ARefusedStringIsGivenBackToTheHost) {
  host().Suites().SetSlot(kAIUnicodeStringSuite, 10, 1, simhost::SlotOf(&RefuseButHandOut));
  ASSERT_EQ(pexa::EnsureStringSuites(basic()), kNoErr);
  EXPECT_THROW(pexa::HostString("text"), std::runtime_error);
  AIUnicodeStringHandle made = reinterpret_cast<AIUnicodeStringHandle>(1);  // a stale handle the call must clear
  EXPECT_EQ(pexa::HostString::TryMake("text", &made), kBadParameterCode);
  EXPECT_EQ(made, nullptr);
  // Each attempt goes through RefuseButHandOut, which makes a string before it fails, so a count
  // of zero shows that neither the throwing path nor the code-returning path kept one.
  EXPECT_EQ(host().Service<simhost::UnicodeStrings>().Live(), 0u);
  pexa::ReleaseStringSuites(basic());
}

}  // namespace
