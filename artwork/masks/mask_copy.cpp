#include <deque>
#include <unordered_set>
#include <utility>

#include "artwork/masks/opacity_masks.h"
#include "core/suites/host_call.h"

namespace pexa {
namespace {

struct MaskState {
  AIMaskRef mask = nullptr;
  AIArtHandle art = nullptr;
};

ASErr ReadMask(const AIMaskSuite* masks, AIArtHandle owner, MaskState* state) {
  *state = {};
  if (ASErr code = HostCall(masks, &AIMaskSuite::GetMask, owner, &state->mask)) return code;
  if (state->mask == nullptr) return kNoErr;
  return HostCall(masks, &AIMaskSuite::GetArt, state->mask, &state->art);
}

}  // namespace

ASErr CopyOpacityMasksToDuplicate(const AIArtSuite* art, const AIMaskSuite* masks, AIArtHandle source,
                                  AIArtHandle duplicate, int32_t* kept, int32_t* copied, int32_t* shared,
                                  int32_t* failed) {
  if (art == nullptr || masks == nullptr || source == nullptr || duplicate == nullptr) return kBadParameterCode;
  auto add = [](int32_t* counter) {
    if (counter != nullptr) ++*counter;
  };
  std::deque<std::pair<AIArtHandle, AIArtHandle>> queue{{source, duplicate}};
  std::unordered_set<AIArtHandle> handled;
  while (!queue.empty()) {
    const auto [from, to] = queue.front();
    queue.pop_front();
    if (from == to) return kBadParameterCode;
    if (!handled.insert(to).second) continue;

    AIMaskRef sourceMask = nullptr;
    if (ASErr code = HostCall(masks, &AIMaskSuite::GetMask, from, &sourceMask)) return code;
    if (sourceMask != nullptr) {
      AIArtHandle sourceArt = nullptr;
      if (ASErr code = HostCall(masks, &AIMaskSuite::GetArt, sourceMask, &sourceArt)) return code;
      MaskState dup;
      if (ASErr code = ReadMask(masks, to, &dup)) return code;
      const bool isShared = dup.mask == sourceMask || (sourceArt != nullptr && dup.art == sourceArt);
      if (isShared) add(shared);
      if (dup.mask == nullptr || isShared || (sourceArt != nullptr && dup.art == nullptr)) {
        ASErr code = HostCall(masks, &AIMaskSuite::Copy, from, to);
        if (code == kNoErr) code = ReadMask(masks, to, &dup);
        const bool bad = code != kNoErr || dup.mask == nullptr || dup.mask == sourceMask ||
                         (sourceArt != nullptr && (dup.art == nullptr || dup.art == sourceArt));
        if (bad) {
          add(failed);
          return code != kNoErr ? code : kBadParameterCode;
        }
        add(copied);
      } else {
        add(kept);
      }
      if (sourceArt != nullptr && dup.art != nullptr) queue.emplace_back(sourceArt, dup.art);
    }

    AIArtHandle a = nullptr;
    AIArtHandle b = nullptr;
    if (ASErr code = HostCall(art, &AIArtSuite::GetArtFirstChild, from, &a)) return code;
    if (ASErr code = HostCall(art, &AIArtSuite::GetArtFirstChild, to, &b)) return code;
    while (a != nullptr && b != nullptr) {
      queue.emplace_back(a, b);
      if (ASErr code = HostCall(art, &AIArtSuite::GetArtSibling, a, &a)) return code;
      if (ASErr code = HostCall(art, &AIArtSuite::GetArtSibling, b, &b)) return code;
    }
    if (a != nullptr || b != nullptr) return kBadParameterCode;
  }
  return kNoErr;
}

}  // namespace pexa
