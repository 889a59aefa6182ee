// The plug-in as the host loads it: the shared library and the pexa-host command line.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/test_env.h"

namespace {
namespace fs = std::filesystem;

std::string RunCommand(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  *status = pclose(pipe);
  return out;
}

TEST(SharedLibrary, ExportsOnlyPluginMain) {
  int status = -1;
  std::string out = RunCommand(std::string("nm -D --defined-only ") + PEXA_PLUGIN_PATH + " | awk '{print $NF}'", &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(out, "PluginMain\n");
}

TEST(SharedLibrary, PexaHostRunsStepsThroughTheLibrary) {
  pexa_test::TestFolder folder;
  fs::path steps = folder.path() / "steps.jsonl";
  std::ofstream(steps) << R"({"script":"Get Version","request":{}})" << "\n"
                       << R"({"script":"get version","requestText":"{not json"})" << "\n";
  fs::path out = folder.path() / "out";
  int status = -1;
  RunCommand(std::string(PEXA_HOST_PATH) + " --steps " + steps.string() + " --out " + out.string() + " --plugin " +
          PEXA_PLUGIN_PATH + " >/dev/null 2>&1",
      &status);
  EXPECT_EQ(status, 0);
  std::string replies = pexa_test::ReadText(out / "replies.jsonl");
  EXPECT_NE(replies.find(R"({"selector":"Get Version","code":0,"reply":)"), std::string::npos) << replies;
  EXPECT_EQ(std::count(replies.begin(), replies.end(), '\n'), 2);
}

TEST(SharedLibrary, PexaHostRefusesAMalformedStep) {
  pexa_test::TestFolder folder;
  fs::path steps = folder.path() / "steps.jsonl";
  std::ofstream(steps) << R"({"script":42})" << "\n";
  int status = -1;
  std::string err = RunCommand(std::string(PEXA_HOST_PATH) + " --steps " + steps.string() + " --out " +
                            (folder.path() / "out").string() + " 2>&1 >/dev/null",
                        &status);
  EXPECT_NE(status, 0);
  EXPECT_NE(err.find("step 1: \"script\" must be a string"), std::string::npos) << err;
}

}  // namespace
