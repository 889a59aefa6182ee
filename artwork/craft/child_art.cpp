#include "artwork/craft/craft_limits.h"
#include "artwork/craft/craft_suites.h"
#include "core/errors.h"
#include "core/suites/host_call.h"

namespace pexa {

std::vector<AIArtHandle> CraftSuites::ListChildArt(AIArtHandle container) const {
  std::vector<AIArtHandle> children;
  AIArtHandle child = nullptr;
  ThrowIfSdkError(HostCall(Art(), &AIArtSuite::GetArtFirstChild, container, &child), "读取对象内容");
  while (child != nullptr) {
    RequireOrThrow(children.size() < kMaxSnapshotObjects, "容器对象过多，请拆分源图层");
    children.push_back(child);
    AIArtHandle next = nullptr;
    ThrowIfSdkError(HostCall(Art(), &AIArtSuite::GetArtSibling, child, &next), "读取下个对象");
    child = next;
  }
  return children;
}

}  // namespace pexa
