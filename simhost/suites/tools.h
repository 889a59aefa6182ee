// The host's tools: its own selection tool and those plug-ins add, and the selected tool.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdk/suites/ai_tool.h"

struct AIToolOpaque {
  std::string name;
  std::string title;    // UTF-8
  std::string tooltip;  // UTF-8
  int32_t iconId = 0;
  int32_t darkIconId = 0;
  AIToolType number = 0;
  AIToolType group = 0;    // the number of the group's first tool
  AIToolType toolset = 0;  // the number of the tool set's first tool
  int32_t options = 0;
  SPPluginRef plugin = nullptr;
  int32_t suiteVersion = 0;     // the Tool suite version it was added through
  std::vector<uint8_t> record;  // the registration record as that version reads it
};

namespace simhost {

inline constexpr char kHostSelectToolName[] = "Adobe Select Tool";

class Tools {
 public:
  Tools();  // the host's own selection tool, selected
  AIToolHandle Find(const std::string& name) const;
  AIToolHandle FindNumber(AIToolType number) const;
  bool Known(AIToolHandle tool) const;
  AIToolHandle Add(std::unique_ptr<AIToolOpaque> tool);
  AIToolType NextNumber() const { return static_cast<AIToolType>(tools_.size()); }

  AIToolHandle selected() const { return selected_; }
  void Select(AIToolHandle tool) { selected_ = tool; }
  const std::vector<std::unique_ptr<AIToolOpaque>>& all() const { return tools_; }

 private:
  std::vector<std::unique_ptr<AIToolOpaque>> tools_;
  AIToolHandle selected_ = nullptr;
};

}  // namespace simhost
