#include "artwork/craft/craft_host_context.h"
#include "core/errors.h"

namespace pexa {

AIArtHandle CreateWorkingGroup(const CraftSuites& suites, AIArtHandle container) {
  const auto newArt = reinterpret_cast<AIArtNewFn>(suites.Art()->NewArt);
  AIArtHandle group = nullptr;
  ThrowIfSdkError(newArt == nullptr ? kUnimplementedCode : newArt(kAIGroupArt, kPlaceInsideOnTop, container, &group),
                  "创建铺底工作组");
  RequireOrThrow(group != nullptr && IsWithinContainer(suites, group, container), "铺底工作组归属无效");
  return group;
}

}  // namespace pexa
