// Rebuilding a live object's result: the new artwork is staged beside the previous result, and
// only once it is complete does it replace it, so a failed rebuild leaves the old artwork.
#include <exception>
#include <stdexcept>
#include <vector>

#include "core/errors.h"
#include "core/json/json_writer.h"
#include "core/suites/host_call.h"
#include "core/suites/scoped_suite.h"
#include "core/text_engine/text_engine_suites.h"
#include "host_services/services.h"
#include "sdk/ai_art_types.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_path.h"
#include "sdk/suites/ai_path_style.h"
#include "sdk/suites/ai_plugin_group.h"
#include "tools/interactive/annotation_art.h"
#include "tools/live/live_object.h"
#include "tools/scene/scene_items.h"

namespace pexa {

int RebuildLiveObject(AIArtHandle art, const JsonValue& data, const ScenePoints& points, bool storeData) {
  LiveRebuildGuard guard(art);
  const SceneDefinition scene = ParseSceneDefinition(RequireMember(data, "scene"));
  const std::vector<SceneItem> items =
      BuildSceneItems(scene, points, static_cast<int>(scene.steps.size()), false);
  RequireOrThrow(AnyCommittable(items), "Live object has no visible output");

  SPBasicSuite* basic = NativeHostBasicSuite();
  ScopedArtSuite arts(basic, kAIArtSuite, kAIArtSuiteVersion19);
  ScopedPathSuite paths(basic, kAIPathSuite, kAIPathSuiteVersion12);
  ScopedPathStyleSuite styles(basic, kAIPathStyleSuite, kAIPathStyleSuiteVersion13);
  ScopedSuite groupSuite(basic, kAIPluginGroupSuite, kAIPluginGroupSuiteVersion);
  const TextEngineSuites text(basic);
  const AIArtSuite* a = arts.As<AIArtSuite>();
  const AIPluginGroupSuite* groups = groupSuite.As<AIPluginGroupSuite>();

  AIArtHandle result = nullptr;
  ThrowIfSdkError(HostCall(groups, &AIPluginGroupSuite::GetPluginArtResultArt, art, &result), "Read live result group");
  RequireOrThrow(result != nullptr, "Missing live result group");
  AIArtHandle previous = nullptr;
  ThrowIfSdkError(HostCall(a, &AIArtSuite::GetArtFirstChild, result, &previous), "Read previous live result");
  if (previous != nullptr) {
    AIArtHandle next = nullptr;
    ThrowIfSdkError(HostCall(a, &AIArtSuite::GetArtSibling, previous, &next), "Check previous live result");
    RequireOrThrow(next == nullptr, "Live result structure has changed");
  }
  const std::string kept = storeData ? ReadLiveObjectData(art) : std::string();

  AIArtHandle staged = nullptr;
  bool stagedInRollback = true;
  bool replacingData = false;
  try {
    ThrowIfSdkError(HostCall(a, &AIArtSuite::NewArt, int16_t{kAIGroupArt}, int16_t{kPlaceInsideOnTop}, result, &staged),
                    "Stage live result");
    RequireOrThrow(staged != nullptr, "No live result returned");
    int created = 0;
    for (const SceneItem& item : items)
      created += CreateAnnotationArt(basic, item, staged, a, paths.As<AIPathSuite>(), styles.As<AIPathStyleSuite>());
    RequireOrThrow(created > 0, "No live result was created");
    if (storeData) {
      replacingData = true;
      WriteLiveObjectData(art, SerializeJson(data, 12));
    }
    if (previous != nullptr)
      ThrowIfSdkError(HostCall(a, &AIArtSuite::DisposeArt, previous), "Replace previous live result");
    // The staged result is the object's result now: a later failure keeps it and the new data.
    stagedInRollback = false;
    ThrowIfSdkError(HostCall(groups, &AIPluginGroupSuite::MarkPluginArtClean, art, ASBoolean{1}),
                    "Complete live object update");
    return created;
  } catch (...) {
    bool deletionFailed = false;
    if (stagedInRollback && staged != nullptr) {
      try {
        deletionFailed = HostCall(a, &AIArtSuite::DisposeArt, staged) != kNoErr;
      } catch (...) {
        deletionFailed = true;
      }
    }
    // The old text goes back only while the old result it describes is still there.
    if (replacingData && stagedInRollback) WriteLiveObjectData(art, kept);
    if (deletionFailed)
      throw std::runtime_error("Live update and rollback failed; inspect the document before retrying");
    throw;
  }
}

}  // namespace pexa
