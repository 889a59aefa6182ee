// Tests of the host's own suites: tables acquired through the basic suite as a plug-in would, all
// given back at the end, when the host must be owed nothing (no suite, handle or reference).
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "simhost/suites/unicode_strings.h"
#include "tests/support/test_env.h"

namespace pexa_test {

class HostSuitesTest : public HostTest {
 protected:
  void TearDown() override {
    for (AIUnicodeStringHandle s : strings_) host().Service<simhost::UnicodeStrings>().Dispose(s);
    for (const auto& [name, version] : acquired_) host().Basic()->ReleaseSuite(name, version);
    EXPECT_EQ(host().Outstanding(), std::vector<std::string>{});
  }
  template <class Suite>
  const Suite* Acquire(const char* name, int32_t version) {
    const void* table = nullptr;
    EXPECT_EQ(host().Basic()->AcquireSuite(name, version, &table), kNoErr);
    acquired_.emplace_back(name, version);
    return static_cast<const Suite*>(table);
  }
  // A host string holding `text`, disposed of at the end.
  AIUnicodeStringHandle String(const std::string& text) {
    strings_.push_back(host().Service<simhost::UnicodeStrings>().Make(text));
    return strings_.back();
  }

 private:
  std::vector<std::pair<const char*, int32_t>> acquired_;
  std::vector<AIUnicodeStringHandle> strings_;
};

}  // namespace pexa_test
