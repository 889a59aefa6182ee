// "AI Group Suite" 5 (sdk/suites/ai_group.h).
#include "sdk/suites/ai_group.h"

#include "simhost/suites/flag_functions.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/served.h"

namespace simhost {
namespace {

constexpr char kName[] = kAIGroupSuite;
constexpr int32_t kVersion = kAIGroupSuiteVersion;

Art* Group(AIArtHandle h) { return LiveArtOf(h, ArtKind::Group); }

// A layer's group is never a clip group.
Art* SettableGroup(AIArtHandle h) {
  Art* g = Group(h);
  return g != nullptr && g->layer() == LayerId::None ? g : nullptr;
}

template <bool Art::*Field>
constexpr auto GetFlag = ReadFlag<Group, Field, AIArtHandle>;
template <bool Art::*Field>
constexpr auto SetFlag = WriteFlag<SettableGroup, Field, AIArtHandle>;

}  // namespace

void InstallGroupSuite(Host& host) {
  host.Suites().Offer(kAIGroupSuite, kVersion,
                      ServedTable<kName, kVersion>(kAIGroupSuiteCount5)
                          .Put<0, GetFlag<&Art::clipped>>()
                          .Put<1, SetFlag<&Art::clipped>>()
                          .Put<2, GetFlag<&Art::maskLock>>()
                          .Put<3, SetFlag<&Art::maskLock>>()
                          .Take());
}

}  // namespace simhost
