/*
 * Finds the one group that carries the requested tag and token, and accepts it only if it is empty
 * and neither it nor its parents nor their layers are hidden or locked. FindDrawTarget checks the
 * marker text, scans the groups with the tag suite, then walks up the art tree and the layer tree
 * separately, since each has its own state. Nothing is modified; a failed check throws.
 */
#include "batch/draw_target.h"

#include <cstring>
#include <string>
#include <string_view>

#include "artwork/selection/matched_art.h"
#include "batch/batch_tag.h"
#include "core/errors.h"
#include "core/suites/host_call.h"
#include "sdk/suites/ai_layer.h"
#include "sdk/suites/ai_tag.h"

namespace pexa {
namespace {

constexpr size_t kMaxTokenBytes = 100;
constexpr int32_t kMaxContainers = 50000;
constexpr int kMaxNesting = 128;
constexpr int32_t kHiddenOrLocked = 0x4 | 0x2;

bool ValidMarker(std::string_view tag, std::string_view token) {
  return IsBatchTagName(tag) && !token.empty() && token.size() <= kMaxTokenBytes;
}

AIArtHandle FindTagged(const PathSuites& suites, const AITagSuite* tags, const std::string& tag,
                       const std::string& token) {
  MatchedArt groups(suites.Matching(), suites.Memory());
  ThrowIfSdkError(groups.QuerySpec(kAIGroupArt, 0, 0), "Find draw container");
  RequireOrThrow(groups.Count() >= 0 && groups.Count() <= kMaxContainers, "Invalid draw container count");
  RequireOrThrow(groups.Count() == 0 || groups.Array() != nullptr, "Missing draw container list");
  AIArtHandle candidate = nullptr;
  for (int32_t i = 0; i < groups.Count(); ++i) {
    const char* value = nullptr;
    ASErr code = HostCall(tags, &AITagSuite::GetTag, groups.Array()[i], tag.c_str(), kTagString, &value);
    // Not having the tag is no error for a group; other failure codes end the search.
    if (code == kTagNotFoundErr) continue;
    ThrowIfSdkError(code, "Read draw container marker");
    if (value == nullptr || token != value) continue;
    // The scan goes on after a match so that a second group with the same marker is refused
    // instead of the first one being drawn into.
    RequireOrThrow(candidate == nullptr, "Ambiguous draw container");
    candidate = groups.Array()[i];
  }
  groups.Dispose();
  return candidate;
}

void RequireEditableArt(const AIArtSuite* art, AIArtHandle candidate) {
  int level = 0;
  for (AIArtHandle at = candidate; at != nullptr; ++level) {
    // Levels 0 to 127 pass and one more throws, which also ends the walk if the parents form a
    // loop.
    RequireOrThrow(level < kMaxNesting, "Draw container nesting exceeds limit");
    int32_t attributes = 0;
    ThrowIfSdkError(HostCall(art, &AIArtSuite::GetArtUserAttr, at, kHiddenOrLocked, &attributes),
                    "Check draw container editability");
    RequireOrThrow((attributes & kHiddenOrLocked) == 0, "Draw container is hidden or locked");
    // The parent replaces `at`, and a null parent ends the loop.
    ThrowIfSdkError(HostCall(art, &AIArtSuite::GetArtParent, at, &at), "Read draw container parent");
  }
}

void RequireEditableLayers(const AIArtSuite* art, const AILayerSuite* layers, AIArtHandle candidate) {
  AILayerHandle layer = nullptr;
  ThrowIfSdkError(HostCall(art, &AIArtSuite::GetLayerOfArt, candidate, &layer), "Read draw container layer");
  // A sublayer can be visible and unlocked inside a hidden or locked layer, so each enclosing
  // layer is asked too.
  for (int level = 0; layer != nullptr; ++level) {
    RequireOrThrow(level < kMaxNesting, "Draw layer nesting exceeds limit");
    ASBoolean visible = 0, editable = 0;
    ThrowIfSdkError(HostCall(layers, &AILayerSuite::GetLayerVisible, layer, &visible), "Read draw layer visibility");
    ThrowIfSdkError(HostCall(layers, &AILayerSuite::GetLayerEditable, layer, &editable), "Read draw layer lock");
    RequireOrThrow(visible != 0 && editable != 0, "Draw layer is hidden or locked");
    ThrowIfSdkError(HostCall(layers, &AILayerSuite::GetLayerParent, layer, &layer), "Read draw layer parent");
  }
}

}  // namespace

AIArtHandle FindDrawTarget(const PathSuites& suites, const SPBasicSuite* basic, const JsonValue& request) {
  const std::string tag = AsJsonString(RequireMember(request, "targetTag"));
  const std::string token = AsJsonString(RequireMember(request, "targetToken"));
  RequireOrThrow(ValidMarker(tag, token), "Invalid draw target marker");
  AIArtHandle candidate = nullptr;
  {
    // The tag suite is held only for the search and given back before the checks that follow.
    ScopedSuite tags(basic, kAITagSuite, kAITagSuiteVersion);
    candidate = FindTagged(suites, tags.As<AITagSuite>(), tag, token);
  }
  RequireOrThrow(candidate != nullptr, "Draw container is missing");
  AIArtHandle child = nullptr;
  ThrowIfSdkError(HostCall(suites.Art(), &AIArtSuite::GetArtFirstChild, candidate, &child), "Check empty draw container");
  // One child is enough to refuse the group, so repeating a request against a group already drawn
  // into throws.
  RequireOrThrow(child == nullptr, "Draw container must be newly created and empty");
  RequireEditableArt(suites.Art(), candidate);
  ScopedSuite layers(basic, kAILayerSuite, kAILayerSuiteVersion);
  RequireEditableLayers(suites.Art(), layers.As<AILayerSuite>(), candidate);
  return candidate;
}

}  // namespace pexa
