// Hit references the Hit Test suite handed out and the plug-in has not given back.
#pragma once
#include <memory>
#include <vector>

#include "sdk/suites/ai_hit_test.h"

struct AIHitOpaque {
  AIToolHitData data{};
};

namespace simhost {

struct HitRefs {
  std::vector<std::unique_ptr<AIHitOpaque>> live;
  long Outstanding() const { return static_cast<long>(live.size()); }
};

}  // namespace simhost
