// Step lists (JSON Lines) that pexa-host runs through the plug-in.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "simhost/host.h"
#include "simhost/json.h"

namespace simhost {

struct StepError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Runs steps and collects what they produced.
class StepRunner {
 public:
  explicit StepRunner(Host& host) : host_(host) {}
  // Runs one line of a step file; throws StepError for a malformed step.
  void Run(const std::string& line, int lineNumber);
  // One {"selector","code","reply"} object per script step, as JSON Lines.
  const std::vector<std::string>& Replies() const { return replies_; }

 private:
  void RunScript(const Json& step, int lineNumber);
  // {"select": ["name", ...]}: the art of those names (each with what it contains, as the host
  // selects a whole object) becomes the whole selection. A name no art has is refused.
  void RunSelect(const Json& step, int lineNumber);
  Host& host_;
  std::vector<std::string> replies_;
};

}  // namespace simhost
