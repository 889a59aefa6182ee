// Which art is one of the plug-in's live objects, and which live object the selection designates:
// the object itself, art inside it, or art inside its edit group (the control path).
#include <map>
#include <vector>

#include "artwork/selection/matched_art.h"
#include "artwork/selection/native_selection.h"
#include "core/errors.h"
#include "core/suites/host_call.h"
#include "core/suites/scoped_suite.h"
#include "host_services/services.h"
#include "sdk/ai_art_types.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_matching_art.h"
#include "sdk/suites/ai_md_memory.h"
#include "sdk/suites/ai_plugin_group.h"
#include "tools/live/live_object.h"

namespace pexa {

namespace {

constexpr size_t kMaxSelected = 256;
constexpr size_t kMaxParents = 128;
constexpr int32_t kMaxPluginArts = 10000;

// Edit group -> live object, over every plugin art of the document.
std::map<AIArtHandle, AIArtHandle> OwnedEditGroups(const SPBasicSuite* basic) {
  ScopedSuite matching(basic, kAIMatchingArtSuite, kAIMatchingArtSuiteVersion);
  ScopedSuite memory(basic, kAIMdMemorySuite, kAIMdMemorySuiteVersion);
  ScopedSuite groups(basic, kAIPluginGroupSuite, kAIPluginGroupSuiteVersion);
  const AIPluginGroupSuite* g = groups.As<AIPluginGroupSuite>();
  MatchedArt found(matching.As<AIMatchingArtSuite>(), memory.As<AIMdMemorySuite>());
  ThrowIfSdkError(found.QuerySpec(kAIPluginArt, 0, 0), "Find editable object owners");
  RequireOrThrow(found.Count() <= kMaxPluginArts, "Too many plugin objects; select the top-level Pexa object");
  std::map<AIArtHandle, AIArtHandle> owners;
  if (found.Count() <= 0) return owners;
  RequireOrThrow(found.Array() != nullptr, "Host returned no plugin object list");
  for (int32_t i = 0; i < found.Count(); ++i) {
    AIArtHandle art = found.Array()[i];
    AIPluginGroupHandle entry = nullptr;
    ThrowIfSdkError(HostCall(g, &AIPluginGroupSuite::GetPluginArtPluginGroup, art, &entry), "Read edit group manager");
    if (entry == nullptr || entry != LiveSceneGroup()) continue;
    AIArtHandle edit = nullptr;
    ThrowIfSdkError(HostCall(g, &AIPluginGroupSuite::GetPluginArtEditArt, art, &edit), "Read owned edit group");
    if (edit != nullptr) owners[edit] = art;
  }
  return owners;
}

}  // namespace

bool IsOwnLiveObject(AIArtHandle art) {
  if (art == nullptr || LiveSceneGroup() == nullptr) return false;
  const SPBasicSuite* basic = NativeHostBasicSuite();
  ScopedArtSuite arts(basic, kAIArtSuite, kAIArtSuiteVersion19);
  int16_t type = 0;
  ThrowIfSdkError(HostCall(arts.As<AIArtSuite>(), &AIArtSuite::GetArtType, art, &type), "Read live object type");
  if (type != kAIPluginArt) return false;
  ScopedSuite groups(basic, kAIPluginGroupSuite, kAIPluginGroupSuiteVersion);
  AIPluginGroupHandle entry = nullptr;
  ThrowIfSdkError(HostCall(groups.As<AIPluginGroupSuite>(), &AIPluginGroupSuite::GetPluginArtPluginGroup, art, &entry),
                  "Read live object owner");
  return entry == LiveSceneGroup();
}

AIArtHandle FindSelectedLiveObject() {
  const std::vector<AIArtHandle> selected = ReadNativeSelection();
  if (selected.empty()) return nullptr;
  RequireOrThrow(selected.size() <= kMaxSelected, "Select a single editable object");
  const SPBasicSuite* basic = NativeHostBasicSuite();
  ScopedArtSuite arts(basic, kAIArtSuite, kAIArtSuiteVersion19);
  bool tableBuilt = false;
  std::map<AIArtHandle, AIArtHandle> editGroups;
  AIArtHandle common = nullptr;
  for (AIArtHandle art : selected) {
    AIArtHandle owner = nullptr;
    std::vector<AIArtHandle> passed;
    for (AIArtHandle current = art; current != nullptr && passed.size() < kMaxParents;) {
      passed.push_back(current);
      if (IsOwnLiveObject(current)) {
        owner = current;
        break;
      }
      AIArtHandle parent = nullptr;
      ThrowIfSdkError(HostCall(arts.As<AIArtSuite>(), &AIArtSuite::GetArtParent, current, &parent),
                      "Read selected object's parent");
      current = parent;
    }
    if (owner == nullptr) {
      if (!tableBuilt) {
        editGroups = OwnedEditGroups(basic);
        tableBuilt = true;
      }
      for (AIArtHandle seen : passed)
        if (auto found = editGroups.find(seen); found != editGroups.end()) {
          owner = found->second;
          break;
        }
    }
    if (owner == nullptr || (common != nullptr && owner != common)) return nullptr;
    common = owner;
  }
  return common;
}

}  // namespace pexa
