// "AI Group Suite" 5 (sdk/suites/ai_group.h).
#include "sdk/suites/ai_group.h"

#include "simhost/suites/flag_functions.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/served.h"

namespace simhost {
namespace {

constexpr char kName[] = kAIGroupSuite;
constexpr int32_t kVersion = kAIGroupSuiteVersion;

const Art* Group(AIArtHandle h) { return LiveArtOf(h, ArtKind::Group); }

// A layer's group is never a clip group.
Art* SettableGroup(AIArtHandle h) {
  // The checks run on a read-only lookup, and EditArt is called only once they pass. A null
  // handle, another kind of art or a layer's own group therefore ends in null without the document
  // keeping anything for undo.
  const Art* g = Group(h);
  return g != nullptr && g->layer() == LayerId::None ? EditArt(h) : nullptr;
}

template <bool Art::*Field>
constexpr auto GetFlag = ReadFlag<Group, Field, AIArtHandle>;
// Reading and writing resolve the handle differently: GetFlag goes through Group and accepts a
// layer's group, while SetFlag goes through SettableGroup and finds nothing for it.
template <bool Art::*Field>
constexpr auto SetFlag = WriteFlag<SettableGroup, Field, AIArtHandle>;

}  // namespace

void InstallGroupSuite(Host& host) {
  host.Suites().Offer(kAIGroupSuite, kVersion,
                      ServedTable<kName, kVersion, AIGroupSuite>()
                          .Put<&AIGroupSuite::GetGroupClipped, GetFlag<&Art::clipped>>()
                          .Put<&AIGroupSuite::SetGroupClipped, SetFlag<&Art::clipped>>()
                          .Put<&AIGroupSuite::GetGroupMaskLock, GetFlag<&Art::maskLock>>()
                          .Put<&AIGroupSuite::SetGroupMaskLock, SetFlag<&Art::maskLock>>()
                          .Take());
}

}  // namespace simhost
