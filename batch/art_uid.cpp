#include "batch/art_uid.h"

#include <limits>
#include <unordered_map>

#include "core/run_slot.h"

namespace pexa {
namespace {

struct ArtUidMap {
  std::unordered_map<AIArtHandle, int32_t> numbers;
  int32_t next = 1;
};

// Never renewed: the numbers outlive each run, and go only when the library is unloaded.
RunSlot<ArtUidMap> slot;

}  // namespace

int32_t GetArtUid(AIArtHandle art) {
  ArtUidMap& map = slot.Get();
  auto [it, added] = map.numbers.try_emplace(art, map.next);
  if (added) map.next = map.next == std::numeric_limits<int32_t>::max() ? 1 : map.next + 1;
  return it->second;
}

}  // namespace pexa
