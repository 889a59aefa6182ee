#include <gtest/gtest.h>

#include "sdk/suites/ai_context.h"
#include "sdk/suites/sp_blocks.h"
#include "simhost/suites/plugins.h"
#include "tests/support/test_env.h"

namespace {
using pexa_test::HostTest;

class SuiteRegistryTest : public HostTest {
 protected:
  SuiteRegistryTest() : HostTest(PluginMain) {}
};

TEST_F(SuiteRegistryTest, MissingFailingAndNullSuitesAnswerAsConfigured) {
  SPBasicSuite* basic = host().Basic();
  const void* table = reinterpret_cast<const void*>(1);
  host().Suites().SetMissing(kSPBlocksSuite, kSPBlocksSuiteVersion);
  EXPECT_EQ(basic->AcquireSuite(kSPBlocksSuite, kSPBlocksSuiteVersion, &table), kSuiteNotFoundCode);
  EXPECT_EQ(table, nullptr);
  EXPECT_EQ(basic->AcquireSuite("No Such Suite", 1, &table), kSuiteNotFoundCode);

  host().Suites().SetFailure(kAIContextSuite, 9, 12345);
  EXPECT_EQ(basic->AcquireSuite(kAIContextSuite, 9, &table), 12345);
  EXPECT_EQ(table, nullptr);

  host().Suites().SetNullTable(kAIContextSuite, 8);
  EXPECT_EQ(basic->AcquireSuite(kAIContextSuite, 8, &table), kNoErr);
  EXPECT_EQ(table, nullptr);
  basic->ReleaseSuite(kAIContextSuite, 8);

  EXPECT_EQ(basic->AcquireSuite(kAIContextSuite, 10, &table), kNoErr);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(host().Suites().Outstanding(), 1);
  EXPECT_EQ(basic->ReleaseSuite(kAIContextSuite, 10), kNoErr);
  // A release without a matching acquisition is refused and not counted.
  EXPECT_EQ(basic->ReleaseSuite(kAIContextSuite, 10), kBadParameterCode);
  EXPECT_EQ(host().Suites().Outstanding(), 0);
  EXPECT_EQ(host().Suites().RequestLog().front(), "acquire SP Blocks Suite v2 -> 1394689636");
}

TEST_F(SuiteRegistryTest, PluginStartupNamesItselfAndLeavesNothingAcquired) {
  EXPECT_EQ(host().Startup(), kNoErr);
  EXPECT_EQ(host().Service<simhost::PluginRecord>().name, "PexaRur");
  auto reply = host().Script("Anything", "{}");
  EXPECT_EQ(reply.code, kNoErr);
  EXPECT_EQ(reply.reply, R"({"type":"error","msg":"Unknown RUR selector"})");
  EXPECT_EQ(host().Shutdown(), kNoErr);
  EXPECT_EQ(host().Suites().Outstanding(), 0) << ::testing::PrintToString(host().Suites().OutstandingSuites());
}

TEST_F(SuiteRegistryTest, StartupWithoutPluginsSuiteReturnsTheHostCode) {
  host().Suites().SetMissing("SP Plug-ins Suite", 6);
  EXPECT_EQ(host().Startup(), kSuiteNotFoundCode);
  EXPECT_EQ(host().Service<simhost::PluginRecord>().nameSetCount, 0);
}

TEST_F(SuiteRegistryTest, AppContextPopsOnlyTheInnermostContext) {
  const void* table = nullptr;
  ASSERT_EQ(host().Basic()->AcquireSuite(kAIContextSuite, 10, &table), kNoErr);
  auto* context = static_cast<const AIContextSuite*>(table);
  AIAppContextHandle outer = nullptr, inner = nullptr;
  ASSERT_EQ(context->PushAppContext(host().PluginRef(), &outer), kNoErr);
  ASSERT_EQ(context->PushAppContext(host().PluginRef(), &inner), kNoErr);
  EXPECT_EQ(context->PopAppContext(outer), kBadParameterCode);
  EXPECT_EQ(context->PopAppContext(inner), kNoErr);
  EXPECT_EQ(context->PopAppContext(outer), kNoErr);
  EXPECT_EQ(context->PopAppContext(outer), kBadParameterCode);
  host().Basic()->ReleaseSuite(kAIContextSuite, 10);
}

}  // namespace
