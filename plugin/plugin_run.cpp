#include "plugin/plugin_run.h"

#include <optional>

namespace pexa {
namespace {
// Made at the first start-up, after every layer's slot, so that a run still alive when the
// process ends (or the library is unloaded) ends before the slots it renews.
std::optional<PluginRun>& TheRun() {
  static std::optional<PluginRun> run;
  return run;
}
}  // namespace

void BeginPluginRun() {
  std::optional<PluginRun>& run = TheRun();
  run.reset();
  run.emplace();
}

void EndPluginRun() { TheRun().reset(); }

}  // namespace pexa
