#include "artwork/craft/craft_host_context.h"

#include "artwork/art/art_calls.h"
#include "core/errors.h"

namespace pexa {

AIArtHandle CreateWorkingGroup(const CraftSuites& suites, AIArtHandle container) {
  AIArtHandle group = nullptr;
  ThrowIfSdkError(art_calls::New(suites.Art(), kAIGroupArt, kPlaceInsideOnTop, container, &group), "创建铺底工作组");
  RequireOrThrow(group != nullptr && IsWithinContainer(suites, group, container), "铺底工作组归属无效");
  return group;
}

}  // namespace pexa
