// A plug-in started in a simulated host as the benchmarks run it: scratch folders of its own under
// the temporary folder, and the suite-call journal off so that it measures the plug-in, not the
// journal.
#pragma once
#include <filesystem>
#include <string>
#include <unistd.h>

#include "simhost/folders.h"
#include "simhost/host.h"
#include "simhost/suites/suite_calls.h"

extern "C" ASErr PluginMain(const char* caller, const char* selector, void* message);

class StartedHost {
 public:
  explicit StartedHost(const std::string& folderPrefix) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / (folderPrefix + std::to_string(::getpid()));
    fs::create_directories(root / "temp");
    fs::create_directories(root / "docs");
    simhost::SetPluginFolders(root.string(), (root / "temp").string(), (root / "docs").string());
    host_.Link(PluginMain);
    host_.Service<simhost::SuiteCalls>().SetEnabled(false);
    host_.Startup();
  }
  ~StartedHost() { host_.Shutdown(); }
  StartedHost(const StartedHost&) = delete;
  StartedHost& operator=(const StartedHost&) = delete;
  simhost::Host& host() { return host_; }
  simhost::Document& doc() { return host_.CurrentDocument(); }
  std::string Ask(const std::string& selector, const std::string& request) {
    return host_.Script(selector, request).reply;
  }

 private:
  simhost::Host host_;
};
