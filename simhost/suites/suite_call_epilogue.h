// What the host does once a suite call of the plug-in is over, before the plug-in goes on (the
// plugin-group notices of simhost/suites/plugin_group.cpp). Calls the plug-in makes while it runs
// do not run it again.
#pragma once
#include <functional>

namespace simhost {

struct SuiteCallEpilogue {
  std::function<void()> run;
  bool running = false;
  void Run() {
    if (!run || running) return;
    running = true;
    run();
    running = false;
  }
};

}  // namespace simhost
