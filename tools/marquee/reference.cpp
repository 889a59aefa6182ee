// The preselected reference: the one object selected before the tool was used, above which a
// drag selects when the setting asks for it. Cached across sessions with the art's content stamp.
#include "artwork/art/documents.h"
#include "artwork/selection/matched_art.h"
#include "core/errors.h"
#include "core/suites/host_call.h"
#include "core/suites/scoped_suite.h"
#include "core/suites/suite_ref.h"
#include "host_services/services.h"
#include "sdk/suites/ai_matching_art.h"
#include "sdk/suites/ai_md_memory.h"
#include "tools/marquee/direct_marquee.h"
#include "tools/settings/tool_settings.h"

namespace pexa {
namespace {

constexpr int16_t kGroupArt = 1;
constexpr int16_t kCompoundPathArt = 3;
constexpr int32_t kFullySelected = 8;
constexpr int32_t kStampOptions = 1;
constexpr int kMaxAncestors = 128;

const SPBasicSuite* Basic() { return NativeHostBasicSuite(); }

bool LayerGroup(const AIArtSuite* arts, AIArtHandle art, const char* stage) {
  ASBoolean yes = false;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::IsContainerType, art, &yes), stage);
  return yes != 0;
}

int16_t Type(const AIArtSuite* arts, AIArtHandle art, const char* stage) {
  int16_t type = 0;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtType, art, &type), stage);
  return type;
}

bool FullySelected(const AIArtSuite* arts, AIArtHandle art, const char* stage) {
  int32_t attributes = 0;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtUserAttr, art, kFullySelected, &attributes), stage);
  return (attributes & kFullySelected) != 0;
}

uint64_t Stamp(const AIArtSuite* arts, AIArtHandle art, const char* stage) {
  uint64_t stamp = 0;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetContentTimeStamp, art, kStampOptions, &stamp), stage);
  return stamp;
}

// The outermost fully selected group or compound path around the art (every compound path
// while compound paths are not entered), else the art; null for a layer or a partly selected
// container.
AIArtHandle ResolveReferenceObject(const AIArtSuite* arts, AIArtHandle art, const ToolSettings& settings) {
  if (LayerGroup(arts, art, "Read selected layer container")) return nullptr;
  const int16_t type = Type(arts, art, "Read selected reference type");
  const bool full = FullySelected(arts, art, "Read selected reference state");
  if ((type == kGroupArt || (type == kCompoundPathArt && settings.compoundPath)) && !full) return nullptr;
  AIArtHandle result = art;
  AIArtHandle ancestor = nullptr;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtParent, art, &ancestor), "Read selected reference parent");
  for (int level = 0; ancestor != nullptr; ++level) {
    RequireOrThrow(level <= kMaxAncestors - 1, "Marquee reference nesting exceeds 128");
    if (LayerGroup(arts, ancestor, "Read reference ancestor container")) break;
    const int16_t ancestorType = Type(arts, ancestor, "Read reference ancestor type");
    if (ancestorType == kCompoundPathArt) {
      if (!settings.compoundPath || FullySelected(arts, ancestor, "Read reference ancestor selection")) {
        result = ancestor;
      }
    } else if (ancestorType == kGroupArt && FullySelected(arts, ancestor, "Read reference ancestor selection")) {
      result = ancestor;
    }
    AIArtHandle next = nullptr;
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtParent, ancestor, &next), "Read next reference ancestor");
    ancestor = next;
  }
  return result;
}

}  // namespace

void ClearMarqueeReference() { MarqueeState().reference = MarqueeReference{}; }

void ReadMarqueeReference() {
  ClearMarqueeReference();
  const ToolSettings& settings = CurrentToolSettings();
  if (!settings.preselectedReference) return;
  const AIDocumentHandle document = CurrentSelectionDocument();
  if (document == nullptr) return;
  MarqueeReference& reference = MarqueeState().reference;
  reference.document = document;
  reference.broken = true;
  ArtSuiteRef arts(Basic());
  ScopedSuite matching(Basic(), kAIMatchingArtSuite, kAIMatchingArtSuiteVersion);
  ScopedSuite memory(Basic(), kAIMdMemorySuite, kAIMdMemorySuiteVersion);
  MatchedArt selected(matching.As<AIMatchingArtSuite>(), memory.As<AIMdMemorySuite>());
  ThrowIfSdkError(selected.QuerySelected(), "Read marquee reference selection");
  const int32_t count = selected.Count();
  RequireOrThrow(count >= 0, "Invalid reference selection count");
  RequireOrThrow(count == 0 || selected.Array() != nullptr, "Missing marquee reference selection data");
  AIArtHandle found = nullptr;
  bool ambiguous = false;
  for (int32_t i = 0; i < count && !ambiguous; ++i) {
    const AIArtHandle entry = selected.Array()[i];
    RequireOrThrow(entry != nullptr, "Invalid marquee reference object");
    const AIArtHandle resolved = ResolveReferenceObject(arts.art, entry, settings);
    if (resolved == nullptr) continue;
    if (found != nullptr && found != resolved) ambiguous = true;
    found = resolved;
  }
  if (!ambiguous && found != nullptr) {
    reference.art = found;
    reference.stamp = Stamp(arts.art, found, "Read marquee reference identity");
  }
  reference.broken = false;
}

bool ValidateMarqueeReference() {
  MarqueeReference& reference = MarqueeState().reference;
  if (reference.broken) return false;
  if (reference.art == nullptr) return true;
  ArtSuiteRef arts(Basic());
  if (HostCall(arts.art, &AIArtSuite::ValidArt, reference.art, ASBoolean{false}) == 0) {
    reference.broken = true;
    return false;
  }
  if (Stamp(arts.art, reference.art, "Validate marquee reference identity") != reference.stamp) reference.broken = true;
  return !reference.broken;
}

void RefreshMarqueeReference() {
  MarqueeReference& reference = MarqueeState().reference;
  if (reference.art == nullptr || reference.broken) return;
  ArtSuiteRef arts(Basic());
  if (HostCall(arts.art, &AIArtSuite::ValidArt, reference.art, ASBoolean{false}) != 0) {
    reference.stamp = Stamp(arts.art, reference.art, "Refresh marquee reference after selection");
  } else {
    reference.broken = true;
  }
}

}  // namespace pexa
