#include <unordered_set>

#include "artwork/craft/art_snapshot_build.h"
#include "artwork/craft/craft_limits.h"
#include "core/errors.h"
#include "core/suites/host_call.h"

namespace pexa {
namespace {

constexpr const char* kTooComplex = "复合路径过于复杂或层级循环";

void VisitMembers(const CraftSuites& suites, AIArtHandle art, int depth, std::unordered_set<AIArtHandle>& visited,
                  std::vector<AIArtHandle>& members) {
  RequireOrThrow(depth <= kMaxCraftNesting && visited.size() < kMaxSnapshotObjects, kTooComplex);
  RequireOrThrow(visited.insert(art).second, kTooComplex);
  int16_t type = 0;
  ThrowIfSdkError(HostCall(suites.Art(), &AIArtSuite::GetArtType, art, &type), "读取复合路径内容");
  if (type == kAIPathArt) {
    members.push_back(art);
    return;
  }
  RequireOrThrow(type == kAIGroupArt || type == kAICompoundPathArt, "复合路径含有不支持的对象，请先整理源图稿");
  for (AIArtHandle child : suites.ListChildArt(art)) VisitMembers(suites, child, depth + 1, visited, members);
}

}  // namespace

std::vector<AIArtHandle> CollectCompoundMembers(const CraftSuites& suites, AIArtHandle art) {
  std::unordered_set<AIArtHandle> visited;
  std::vector<AIArtHandle> members;
  VisitMembers(suites, art, 0, visited, members);
  return members;
}

}  // namespace pexa
