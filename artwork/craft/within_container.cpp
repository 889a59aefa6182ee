#include "artwork/craft/craft_host_context.h"
#include "core/errors.h"
#include "core/suites/host_call.h"

namespace pexa {
namespace {

constexpr int kMaxContainerSteps = 69;

}  // namespace

bool IsWithinContainer(const CraftSuites& suites, AIArtHandle art, AIArtHandle container) {
  int steps = 0;
  while (art != nullptr) {
    RequireOrThrow(steps <= kMaxContainerSteps, "铺底副本层级过深");
    if (art == container) return true;
    AIArtHandle parent = nullptr;
    ThrowIfSdkError(HostCall(suites.Art(), &AIArtSuite::GetArtParent, art, &parent), "校验铺底对象归属");
    art = parent;
    ++steps;
  }
  return false;
}

}  // namespace pexa
