#include "artwork/craft/craft_host_context.h"

#include "core/errors.h"
#include "core/suites/host_call.h"

namespace pexa {

AIArtHandle CreateWorkingGroup(const CraftSuites& suites, AIArtHandle container) {
  AIArtHandle group = nullptr;
  ThrowIfSdkError(HostCall(suites.Art(), &AIArtSuite::NewArt, kAIGroupArt, kPlaceInsideOnTop, container, &group),
                  "创建铺底工作组");
  RequireOrThrow(group != nullptr && IsWithinContainer(suites, group, container), "铺底工作组归属无效");
  return group;
}

}  // namespace pexa
