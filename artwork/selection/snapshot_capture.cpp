#include <unordered_set>

#include "artwork/selection/matched_art.h"
#include "artwork/selection/selection_snapshot.h"
#include "artwork/selection/selection_suites.h"
#include "core/errors.h"
#include "core/suites/host_call.h"
#include "core/versioned_calls/path_calls.h"
#include "platform/win32.h"

namespace pexa {
namespace {

// Every segment's selection state of a path, in order. A count the host reports below 0 is
// refused as a bad parameter under the count's stage rather than sized into a huge list.
std::vector<int16_t> ReadSegmentStates(const PathSuiteRef& paths, AIArtHandle path, const char* countStage,
                                       const char* stateStage) {
  // Position 0 in versions 12 and 13 alike. The host's 16 bits are read as a signed count.
  uint16_t hostCount = 0;
  ThrowIfSdkError(
      HostCall(static_cast<const AIPathSuite*>(paths.Table()), &AIPathSuite::GetPathSegmentCount, path, &hostCount),
      countStage);
  const int16_t count = static_cast<int16_t>(hostCount);
  if (count < 0) ThrowIfSdkError(kBadParameterCode, countStage);
  std::vector<int16_t> states(static_cast<size_t>(count));
  for (int16_t i = 0; i < count; ++i) {
    uint16_t state = 0;
    ThrowIfSdkError(GetPathSegmentSelected(paths, path, static_cast<uint16_t>(i), &state), stateStage);
    states[static_cast<size_t>(i)] = static_cast<int16_t>(state);
  }
  return states;
}

}  // namespace

std::vector<SelectedArtState> CaptureSelectedArtStates(SelectionSuites& suites, const PathSuiteRef& paths) {
  MatchedArt selected(suites.matching, suites.memory);  // disposed of on every path
  ThrowIfSdkError(selected.QuerySelected(), "Capture previous selection");
  RequireOrThrow(selected.Count() >= 0, "Invalid previous selection count");
  RequireOrThrow(selected.Count() == 0 || selected.Array() != nullptr, "Missing previous selection data");

  std::vector<SelectedArtState> states;
  states.reserve(static_cast<size_t>(selected.Count()));
  for (int32_t i = 0; i < selected.Count(); ++i) {
    SelectedArtState entry;
    entry.art = selected.Array()[i];
    int32_t attr = 0;
    ThrowIfSdkError(
        HostCall(suites.art, &AIArtSuite::GetArtUserAttr, entry.art, kArtSelected | kArtFullySelected, &attr),
        "Capture selected state");
    entry.userAttrs = static_cast<uint32_t>(attr);
    ThrowIfSdkError(HostCall(suites.art, &AIArtSuite::GetArtType, entry.art, &entry.artType), "Capture selected type");
    if (entry.artType == kAIPathArt && (entry.userAttrs & kArtFullySelected) == 0)
      entry.segmentSelection =
          ReadSegmentStates(paths, entry.art, "Capture selected anchors", "Capture anchor selection");
    states.push_back(std::move(entry));
  }
  return states;
}

std::vector<SelectedArtState> CaptureSelectionAnchors(SelectionSuites& suites, const PathSuiteRef& paths) {
  std::vector<SelectedArtState> states = CaptureSelectedArtStates(suites, paths);
  for (SelectedArtState& entry : states) {
    if (entry.artType != kAIPathArt || !entry.segmentSelection.empty()) continue;
    std::vector<int16_t> anchors = ReadSegmentStates(paths, entry.art, "读取选区锚点数", "读取选区锚点状态");
    for (int16_t state : anchors) {
      if (state != 1) {
        entry.segmentSelection = std::move(anchors);
        break;
      }
    }
  }
  return states;
}

SelectionSnapshot CaptureSelectionSnapshot(SelectionSuites& suites, const PathSuiteRef& paths,
                                           AIDocumentHandle document) {
  SelectionSnapshot snapshot;
  snapshot.document = document;
  snapshot.captureTick = GetTickCount64();
  snapshot.items = CaptureSelectionAnchors(suites, paths);

  ArtHandleSet wholly;
  snapshot.containers.reserve(snapshot.items.size());
  for (const SelectedArtState& item : snapshot.items) {
    AIArtHandle parent = nullptr;
    ThrowIfSdkError(HostCall(suites.art, &AIArtSuite::GetArtParent, item.art, &parent), "保存选区容器");
    snapshot.containers.push_back(parent);
    ASBoolean layerGroup = 0;
    ThrowIfSdkError(HostCall(suites.art, &AIArtSuite::IsContainerType, item.art, &layerGroup), "读取选区图层容器");
    if ((item.userAttrs & kArtFullySelected) != 0 && item.segmentSelection.empty() && layerGroup == 0)
      wholly.insert(item.art);
  }

  for (const SelectedArtState& item : snapshot.items) {
    if (wholly.count(item.art) == 0) continue;
    bool topLevel = true;
    AIArtHandle ancestor = nullptr;
    ThrowIfSdkError(HostCall(suites.art, &AIArtSuite::GetArtParent, item.art, &ancestor), "读取选区祖先");
    while (ancestor != nullptr) {
      if (wholly.count(ancestor) != 0) {
        topLevel = false;
        break;
      }
      AIArtHandle next = nullptr;
      ThrowIfSdkError(HostCall(suites.art, &AIArtSuite::GetArtParent, ancestor, &next), "读取下一选区祖先");
      ancestor = next;
    }
    if (topLevel) snapshot.topLevelGroups.push_back(item.art);
  }

  ArtHandleSet live;
  live.reserve(snapshot.items.size());
  for (const SelectedArtState& item : snapshot.items) live.insert(item.art);
  ValidateSelectionSnapshot(suites, snapshot, document, &live);
  return snapshot;
}

}  // namespace pexa
