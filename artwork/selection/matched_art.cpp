#include "artwork/selection/matched_art.h"

#include "core/suites/host_call.h"

namespace pexa {

ASErr MatchedArt::QuerySpec(int16_t type, int32_t mask, int32_t value) {
  Dispose();
  const AIMatchingArtSpec spec{type, mask, value};
  return HostCall(matching_, &AIMatchingArtSuite::GetMatchingArt, &spec, 1, &block_, &count_);
}

ASErr MatchedArt::QuerySelected() {
  Dispose();
  return HostCall(matching_, &AIMatchingArtSuite::GetSelectedArt, &block_, &count_);
}

void MatchedArt::Dispose() {
  // The record forgets the block either way: a refused disposal leaves it nothing to do.
  if (block_ != nullptr)
    (void)HostCall(memory_, &AIMdMemorySuite::MdMemoryDisposeHandle,
                   reinterpret_cast<AIMdMemoryHandle>(block_));  // the host's memory handle that holds the art array
  block_ = nullptr;
  count_ = 0;
}

}  // namespace pexa
