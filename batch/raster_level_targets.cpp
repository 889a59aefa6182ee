/*
 * Finds the raster images a levels request names and checks that each meets the conditions for
 * native processing. ResolveRasterTargets validates the items and their tokens, matches the tokens
 * to tagged images in one pass over the candidates, then has CheckTarget test each image and fill
 * in its record, channels and size. Results keep the order of the items, and one pixel total is
 * shared by the whole batch. A failed check throws, so a caller gets either all targets or none.
 */
#include "batch/raster_level_targets.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "artwork/selection/matched_art.h"
#include "batch/batch_tag.h"
#include "core/errors.h"
#include "core/json/json_request.h"
#include "core/suites/host_call.h"

namespace pexa {
namespace {

constexpr size_t kMaxTokenBytes = 100;
constexpr int32_t kMaxCandidates = 50000;
// Bounds each walk up the parents, so that even a chain without an end would stop.
constexpr int kMaxNesting = 128;
constexpr int32_t kMaxSide = 16384;
constexpr int64_t kMaxPixels = 24000000;
// 4 MiB; BandRows cuts the rows of a band to fit it.
constexpr int32_t kMaxBandBytes = 0x400000;
constexpr int32_t kMaxBandRows = 128;
constexpr int32_t kExtraAppearance = 0x10003;

bool IsToken(const JsonValue& v) {
  return v.kind == JsonKind::kString && !v.text.empty() && v.text.size() <= kMaxTokenBytes;
}

// Each candidate whose tag holds one of the tokens goes to that token's target.
void AssignTaggedImages(const RasterLevelsSuites& suites, const std::string& tag,
                        std::vector<RasterLevelsTarget>& targets) {
  MatchedArt candidates(suites.Matching(), suites.Memory());
  ThrowIfSdkError(candidates.QuerySpec(kAIRasterArt, 0, 0), "Find raster targets");
  const int32_t count = candidates.Count();
  RequireOrThrow(count >= 0 && count <= kMaxCandidates, "Too many raster candidates");
  RequireOrThrow(count == 0 || candidates.Array() != nullptr, "Missing raster candidate list");
  for (int32_t i = 0; i < count; ++i) {
    AIArtHandle art = candidates.Array()[i];
    const char* value = nullptr;
    const ASErr code = HostCall(suites.Tag(), &AITagSuite::GetTag, art, tag.c_str(), kTagString, &value);
    // The query asks for rasters whatever their tags, so an image without this tag is simply not
    // part of the request.
    if (code == kTagNotFoundErr) continue;
    ThrowIfSdkError(code, "Read raster marker");
    if (value == nullptr) continue;
    for (RasterLevelsTarget& target : targets) {
      if (target.token != value) continue;
      // Two images carrying the same token cannot be told apart, so the request is refused instead
      // of taking the first.
      RequireOrThrow(target.art == nullptr, "Ambiguous raster marker");
      target.art = art;
    }
  }
}

void CheckTarget(const RasterLevelsSuites& suites, RasterLevelsTarget& target, const JsonValue& item,
                 int64_t& pixels) {
  RequireOrThrow(target.art != nullptr, "Raster target is missing");
  RequireRasterEditable(suites, target.art);

  AIRasterLink link{};
  ThrowIfSdkError(HostCall(suites.Raster(), &AIRasterSuite::GetRasterLink, target.art, &link),
                  "Read raster embedding state");
  // Disposed before the check below can throw, which would otherwise leak the path.
  if (link.filePath != nullptr) (void)HostCall(suites.FilePath(), &AIFilePathSuite::DisposeFilePath, link.filePath);
  RequireOrThrow(link.linkState == kAIRasterEmbedded && link.dataState != 0,
                 "Linked/missing raster data requires compatible processing");

  AIArtStyleHandle style = nullptr;
  ThrowIfSdkError(HostCall(suites.ArtStyle(), &AIArtStyleSuite::GetArtStyle, target.art, &style),
                  "Read raster appearance");
  // An image without a style has nothing to test, hence null passes.
  RequireOrThrow(style == nullptr || !HostCall(suites.ArtStyle(), &AIArtStyleSuite::StyleHasAttributes, style,
                                               kExtraAppearance),
                 "Raster effects/additional paint require compatible processing");

  ThrowIfSdkError(HostCall(suites.Raster(), &AIRasterSuite::GetRasterInfo, target.art, &target.record),
                  "Read raster metadata");
  const AIRasterRecord& r = target.record;
  RequireOrThrow((r.colorSpace == kRGBColorSpace && r.bitsPerPixel == 24) ||
                     (r.colorSpace == kAlphaRGBColorSpace && r.bitsPerPixel == 32),
                 "Only embedded 8-bit RGB rasters support native levels");
  RequireOrThrow(r.flags == 0, "Raster flags require compatible processing");
  // 24 bits give 3 channels, 32 give 4.
  target.channels = r.bitsPerPixel / 8;
  target.width = r.bounds.right - r.bounds.left;
  // Raster bounds grow downwards, so the height is bottom minus top.
  target.height = r.bounds.bottom - r.bounds.top;
  const bool sized = target.width >= 1 && target.width <= kMaxSide && target.height >= 1 && target.height <= kMaxSide;
  // The sum runs over the batch: one image of 6000 x 4000 uses up all 24,000,000 pixels and
  // passes, but a second of any size then fails. A side outside 1 to 16384 is refused under the
  // same message.
  if (sized) pixels += int64_t{target.width} * target.height;
  RequireOrThrow(sized && pixels <= kMaxPixels, "Native levels exceeds 24 million pixels");
  // The requested size must equal the image's present one, which catches an image resampled or
  // cropped since the request was prepared.
  RequireOrThrow(AsJsonNumber(RequireMember(item, "width")) == target.width &&
                     AsJsonNumber(RequireMember(item, "height")) == target.height,
                 "Raster dimensions changed");
}

}  // namespace

RasterLevelsSuites::RasterLevelsSuites(const SPBasicSuite* basic)
    : basic(basic),
      art(basic),
      raster(basic, kAIRasterSuite, kAIRasterSuiteVersion),
      tag(basic, kAITagSuite, kAITagSuiteVersion),
      layer(basic, kAILayerSuite, kAILayerSuiteVersion),
      artStyle(basic, kAIArtStyleSuite, kAIArtStyleSuiteVersion),
      matching(basic, kAIMatchingArtSuite, kAIMatchingArtSuiteVersion),
      memory(basic, kAIMdMemorySuite, kAIMdMemorySuiteVersion) {
  // If this throws, C++ destroys the members built so far, so their destructors still run.
  ThrowIfSdkError(filePath.Acquire(basic, kAIFilePathSuite, kAIFilePathSuiteVersion),
                  "Acquire raster link FilePath suite");
}

int32_t RasterLevelsTarget::BandRows() const {
  // 16384 pixels of 4 channels make 65536 bytes a row, so 64 rows fit; 1000 pixels of 3 channels
  // would allow 1398, cut to 128. The lower bound of 1 keeps the division from meeting zero.
  const int32_t rowBytes = std::max(1, width * channels);
  return std::max(1, std::min(kMaxBandRows, kMaxBandBytes / rowBytes));
}

// Walks two chains: the art and its parents for the hidden and locked flags, then its layer and
// the parent layers for visibility and lock. One bad link anywhere refuses the raster.
void RequireRasterEditable(const RasterLevelsSuites& suites, AIArtHandle art) {
  AILayerHandle layer = nullptr;
  ThrowIfSdkError(HostCall(suites.Art(), &AIArtSuite::GetLayerOfArt, art, &layer), "Read raster layer");
  int visits = 0;
  for (AIArtHandle at = art; at != nullptr;) {
    RequireOrThrow(++visits <= kMaxNesting, "Raster nesting exceeds limit");
    int32_t attributes = 0;
    ThrowIfSdkError(HostCall(suites.Art(), &AIArtSuite::GetArtUserAttr, at, kArtHidden | kArtLocked, &attributes),
                    "Read raster editability");
    RequireOrThrow(attributes == 0, "Raster is hidden or locked");
    AIArtHandle parent = nullptr;
    ThrowIfSdkError(HostCall(suites.Art(), &AIArtSuite::GetArtParent, at, &parent), "Read raster parent");
    at = parent;
  }
  visits = 0;
  for (AILayerHandle at = layer; at != nullptr;) {
    RequireOrThrow(++visits <= kMaxNesting, "Raster layer nesting exceeds limit");
    ASBoolean visible = 0, editable = 0;
    ThrowIfSdkError(HostCall(suites.Layer(), &AILayerSuite::GetLayerVisible, at, &visible),
                    "Read raster layer visibility");
    ThrowIfSdkError(HostCall(suites.Layer(), &AILayerSuite::GetLayerEditable, at, &editable),
                    "Read raster layer lock");
    RequireOrThrow(visible && editable, "Raster layer is hidden or locked");
    AILayerHandle parent = nullptr;
    ThrowIfSdkError(HostCall(suites.Layer(), &AILayerSuite::GetLayerParent, at, &parent),
                    "Read raster layer parent");
    at = parent;
  }
}

std::vector<RasterLevelsTarget> ResolveRasterTargets(const RasterLevelsSuites& suites, const JsonValue& request) {
  const JsonValue& tagValue = RequireMember(request, "targetTag");
  const std::string tag = AsJsonString(tagValue);
  RequireOrThrow(IsLocatorTagName(tag, "pexaLevels_"), "Invalid raster target marker");
  const JsonValue& items = RequireMember(request, "items");
  RequireOrThrow(items.kind == JsonKind::kArray && !items.items.empty() && items.items.size() <= kMaxRasterLevelsItems,
                 "Invalid raster batch");
  std::vector<RasterLevelsTarget> targets(items.items.size());
  std::set<std::string> seen;
  for (size_t i = 0; i < items.items.size(); ++i) {
    const JsonValue& item = items.items[i];
    RequireOnlyKeys(item, "token|width|height");
    const JsonValue& token = RequireMember(item, "token");
    // The insert runs only for a well-formed token and reports false for a repeat, which would
    // otherwise give two targets the same image.
    RequireOrThrow(IsToken(token) && seen.insert(token.text).second, "Invalid/duplicate raster token");
    targets[i].token = token.text;
  }
  // Needs every token in place, as each candidate is compared with all targets; hence the separate
  // loop before it.
  AssignTaggedImages(suites, tag, targets);
  int64_t pixels = 0;
  for (size_t i = 0; i < targets.size(); ++i) CheckTarget(suites, targets[i], items.items[i], pixels);
  return targets;
}

}  // namespace pexa
