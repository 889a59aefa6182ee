/*
 * Searches the artwork for objects that satisfy a query and writes the matches as text.
 * HandleQueryArt unwraps the payload; RunArtQuery parses it, acquires the suites and calls Visit
 * on each scope object, which filters through Matches and records through AppendMatch. One
 * ArtQueryRun carries the query, suites, visited set, scan counter, results and stop flag through
 * the walk. Host errors come back as codes, while a bad payload or an empty selection returns
 * kNoErr with success false and an explaining text.
 */
#include "batch/query_art.h"

#include <cmath>
#include <vector>

#include "artwork/art/colors.h"
#include "batch/art_uid.h"
#include "batch/query_art_request.h"
#include "batch/services.h"
#include "core/dispatch/older_payload.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"
#include "core/suites/suite_acquire.h"
#include "core/suites/suite_holder.h"
#include "core/versioned_calls/string_filter.h"

namespace pexa {
namespace {

constexpr char kUnableText[] = "Unable to query art";
constexpr int32_t kHiddenOrLocked = 0x4 | 0x2;
constexpr int16_t kPathType = 2;

const char* ArtTypeName(int16_t code) {
  switch (code) {
    case 1: return "GroupArt";
    case 2: return "PathArt";
    case 3: return "CompoundPathArt";
    case 7: return "PlacedArt";
    case 9: return "RasterArt";
    case 10: return "PluginArt";
    case 11: return "MeshArt";
    case 12: return "TextFrameArt";
    case 13: return "SymbolArt";
    case 14: return "ForeignArt";
    case 15: return "LegacyTextArt";
    case 16: return "ChartArt";
    default: return "UnknownArt";
  }
}

// The name as the host answers it, default names included.
ASErr ReadArtNameUtf8(const AIArtSuite* artSuite, AIArtHandle art, std::string* name) {
  // The walk passes errors on as codes, so a standard exception from the host string is turned
  // into one here.
  try {
    HostString text;
    ASBoolean isDefault = 0;
    ASErr code = HostCall(artSuite, &AIArtSuite::GetArtName, art, text.get(), &isDefault);
    if (code == kNoErr) *name = text.Utf8();
    return code;
  } catch (const std::exception&) {
    return kBadParameterCode;  // the host string could not be made or read
  }
}

struct SpotNames {
  bool fillIsSpot = false;
  std::string fill;
  bool strokeIsSpot = false;
  std::string stroke;
};

ASErr ReadPathSpotNames(const ArtQueryRun& run, AIArtHandle art, SpotNames* names) {
  AIPathStyle style{};
  ASBoolean first = 0, second = 0;
  if (ASErr code = HostCall(run.pathStyleSuite, &AIPathStyleSuite::GetPathStyle, art, &style, &first, &second))
    return code;
  // A colour is looked up only when the paint is on and its flag came back set. Otherwise the spot
  // flag stays false, and an unpainted side cannot satisfy a spot filter.
  if (style.fillPaint && first) {
    if (ASErr code = ReadSpotColorName(run.customColorSuite, style.fill.color, &names->fillIsSpot, &names->fill))
      return code;
  }
  if (style.strokePaint && second) {
    if (ASErr code =
            ReadSpotColorName(run.customColorSuite, style.stroke.color, &names->strokeIsSpot, &names->stroke))
      return code;
  }
  return kNoErr;
}

// Every filter that is present must hold. A mismatch is not an error: it returns kNoErr with
// `matched` false, and other codes mean that a host call failed. Type and name are tested first,
// as the spot filters need further host calls.
ASErr Matches(const ArtQueryRun& run, AIArtHandle art, int16_t type, const std::string& name, ArtQueryMatch* match,
              bool* matched) {
  *matched = false;
  match->fillSpotName.clear();
  match->strokeSpotName.clear();
  const ArtQuery& q = run.query;
  if (q.artType.present && q.artType.value != type) return kNoErr;
  if (q.name.present && name != q.name.value) return kNoErr;
  if (q.nameContains.present && name.find(q.nameContains.value) == std::string::npos) return kNoErr;
  if (q.fillSpot.present || q.strokeSpot.present || q.spotName.present) {
    // With a spot filter present only paths can match. A group fails here, but Visit still goes on
    // to its children.
    if (type != kPathType) return kNoErr;
    SpotNames spots;
    if (ASErr code = ReadPathSpotNames(run, art, &spots)) return code;
    if (q.fillSpot.present && !(spots.fillIsSpot && IsEmptyOrEqual(q.fillSpot.value, spots.fill))) return kNoErr;
    if (q.strokeSpot.present && !(spots.strokeIsSpot && IsEmptyOrEqual(q.strokeSpot.value, spots.stroke)))
      return kNoErr;
    // This filter accepts either side, whereas the two above are tied to one. A path with only its
    // stroke in spot "Gold" passes spotName "Gold" but fails fillSpot "Gold".
    if (q.spotName.present && !(spots.fillIsSpot && IsEmptyOrEqual(q.spotName.value, spots.fill)) &&
        !(spots.strokeIsSpot && IsEmptyOrEqual(q.spotName.value, spots.stroke)))
      return kNoErr;
    // Names are recorded only inside this branch, so a match found without a spot filter carries
    // empty spot names.
    if (spots.fillIsSpot) match->fillSpotName = spots.fill;
    if (spots.strokeIsSpot) match->strokeSpotName = spots.stroke;
  }
  *matched = true;
  return kNoErr;
}

void AppendMatch(ArtQueryRun& run, AIArtHandle art, int16_t type, int32_t selectionIndex, const std::string& name,
                 ArtQueryMatch& filtered) {
  ArtQueryMatch m;
  m.uid = GetArtUid(art);
  // Visit raises the counter before it tests an object, so the first one scanned has index 0.
  // Objects that did not match use up numbers too.
  m.scanIndex = run.scanned - 1;
  m.selectionIndex = selectionIndex;
  m.artType = type;
  m.typeName = ArtTypeName(type);
  m.name = name;
  AIRealRect r{};
  // A rectangle that is not finite is left out: the reply carries no inf or nan.
  if (HostCall(run.artSuite, &AIArtSuite::GetArtBounds, art, &r) == kNoErr && std::isfinite(r.left) &&
      std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom)) {
    m.hasBounds = true;
    m.bounds[0] = r.left;
    m.bounds[1] = r.top;
    m.bounds[2] = r.right;
    m.bounds[3] = r.bottom;
  }
  m.fillSpotName = std::move(filtered.fillSpotName);
  m.strokeSpotName = std::move(filtered.strokeSpotName);
  run.results.push_back(std::move(m));
  // With a limit of 2, the second match sets the flag, which ends the sibling loops in Visit and
  // the scope loop in RunArtQuery.
  if (static_cast<int64_t>(run.results.size()) >= run.query.limit) run.stop = true;
}

// Tests an object before its children and, when the query recurses, enters them whether or not the
// object itself matched.
ASErr Visit(ArtQueryRun& run, AIArtHandle art, int32_t selectionIndex) {
  if (art == nullptr || run.stop) return kNoErr;
  // An object reached by two ways is handled once and keeps the selection index of the root that
  // reached it first.
  if (!run.visited.insert(art).second) return kNoErr;
  int32_t attributes = 0;
  if (ASErr code = HostCall(run.artSuite, &AIArtSuite::GetArtUserAttr, art, kHiddenOrLocked, &attributes)) return code;
  // Leaving here also skips everything inside the object, so a visible child of a hidden group is
  // not found through that group. The object is not counted as scanned.
  if (((attributes & 0x4) != 0 && !run.query.includeHidden) || ((attributes & 0x2) != 0 && !run.query.includeLocked))
    return kNoErr;
  int16_t type = 0;
  if (ASErr code = HostCall(run.artSuite, &AIArtSuite::GetArtType, art, &type)) return code;
  std::string name;
  // An unreadable name does not end the query; the object is tested and reported with an empty
  // name.
  if (ReadArtNameUtf8(run.artSuite, art, &name) != kNoErr) name.clear();
  ++run.scanned;
  ArtQueryMatch filtered;
  bool matched = false;
  if (ASErr code = Matches(run, art, type, name, &filtered, &matched)) return code;
  if (matched) {
    AppendMatch(run, art, type, selectionIndex, name, filtered);
    if (run.stop) return kNoErr;
  }
  if (!run.query.recurse) return kNoErr;
  AIArtHandle child = nullptr;
  if (ASErr code = HostCall(run.artSuite, &AIArtSuite::GetArtFirstChild, art, &child)) return code;
  while (child != nullptr && !run.stop) {
    // Children inherit the index of their root, so a nested match tells which selected object
    // holds it.
    if (ASErr code = Visit(run, child, selectionIndex)) return code;
    AIArtHandle next = nullptr;
    if (ASErr code = HostCall(run.artSuite, &AIArtSuite::GetArtSibling, child, &next)) return code;
    child = next;
  }
  return kNoErr;
}

}  // namespace

ASErr RunArtQuery(const SPBasicSuite* basic, const std::string& payload, std::string& text, bool& success) {
  // Set first, so that every early return leaves a failed reply with a text.
  success = false;
  text = kUnableText;
  ArtQueryRun run;
  std::string error;
  if (!ReadArtQueryRequest(payload, &run.query, &error)) {
    text = error.empty() ? "Invalid query payload" : error;
    return kNoErr;
  }
  ArtSuiteHolder art;
  // The only acquisition that may return directly, as nothing else is held yet. From here on,
  // errors stay in `code` so that control reaches the releases at the end.
  if (ASErr code = AcquireHeldSuite(basic, kAIArtSuite, kAIArtSuiteVersion19, &art)) return code;
  const AIMatchingArtSuite* matching = nullptr;
  const AIMdMemorySuite* memory = nullptr;
  PathStyleSuiteHolder pathStyle;
  const AICustomColorSuite* custom = nullptr;
  ASErr code = AcquireSuite(basic, kAIMatchingArtSuite, kAIMatchingArtSuiteVersion, &matching);
  // Each step runs only if the one before it succeeded, so `code` keeps the first failure.
  if (code == kNoErr) code = AcquireSuite(basic, kAIMdMemorySuite, kAIMdMemorySuiteVersion, &memory);
  if (code == kNoErr) code = AcquireHeldSuite(basic, kAIPathStyleSuite, kAIPathStyleSuiteVersion13, &pathStyle);
  if (code == kNoErr) code = AcquireSuite(basic, kAICustomColorSuite, kAICustomColorSuiteVersion, &custom);
  if (code == kNoErr) {
    run.artSuite = art.As<AIArtSuite>();
    run.pathStyleSuite = pathStyle.As<AIPathStyleSuite>();
    run.customColorSuite = custom;
    std::vector<AIArtHandle> scope;
    code = run.CollectScopeArt(matching, memory, &scope);
    if (code == kNoErr && run.query.selectOnly && scope.empty()) {
      text = "No selected object";
    } else if (code == kNoErr) {
      // The position in the selection is passed on as the index; -1 marks a query that is not
      // limited to the selection.
      for (size_t i = 0; i < scope.size() && !run.stop && code == kNoErr; ++i)
        code = Visit(run, scope[i], run.query.selectOnly ? static_cast<int32_t>(i) : -1);
      if (code == kNoErr) {
        text = WriteArtQueryResult(run);
        success = true;
      }
    }
  }
  // Given back in the reverse order of acquisition, after the result text has been written.
  ReleaseSuite(basic, kAICustomColorSuite, kAICustomColorSuiteVersion, &custom);
  ReleaseHeldSuite(basic, kAIPathStyleSuite, kAIPathStyleSuiteVersion13, &pathStyle);
  ReleaseSuite(basic, kAIMdMemorySuite, kAIMdMemorySuiteVersion, &memory);
  ReleaseSuite(basic, kAIMatchingArtSuite, kAIMatchingArtSuiteVersion, &matching);
  ReleaseHeldSuite(basic, kAIArtSuite, kAIArtSuiteVersion19, &art);
  return code;
}

ASErr HandleQueryArt(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success) {
  if (message == nullptr) return kBadParameterCode;
  std::string payload;
  // When the payload cannot be read, text and success stay as ReadOlderPayload left them.
  if (!ReadOlderPayload(*message, &payload, text, success)) return kNoErr;
  return RunArtQuery(basic, payload, text, success);
}

}  // namespace pexa
