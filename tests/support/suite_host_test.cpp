#include "tests/support/suite_host_test.h"

#include <filesystem>
#include <memory>
#include <sstream>

namespace pexa_test {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

void SuiteHostTest::ExpectAllGivenBack() {
  EXPECT_EQ(host().Suites().Outstanding(), 0) << ::testing::PrintToString(host().Suites().OutstandingSuites());
}

const void* SuiteHostTest::HostTable(const char* name, int32_t version) {
  const void* table = nullptr;
  basic()->AcquireSuite(name, version, &table);
  basic()->ReleaseSuite(name, version);
  host().Suites().ClearRequestLog();
  return table;
}

void SuiteHostTest::FreshHost() {
  ExpectAllGivenBack();
  host_.reset();
  host_ = std::make_unique<simhost::Host>();
  if (plugin_ != nullptr) host_->Link(plugin_);
  std::filesystem::remove(folder_.temp() / "PexaRur.log");
}

}  // namespace pexa_test
