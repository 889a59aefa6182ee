// "Selection Batch": a panel saves the user's selection under a token, selects or deselects
// batches of its whole objects, and puts it back exactly (anchors included) or clears it. Every
// change is read back; a failed one rolls back to the selection before the request.
#include <cmath>
#include <exception>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "artwork/art/documents.h"
#include "artwork/selection/selection_snapshot.h"
#include "artwork/selection/selection_suites.h"
#include "core/dispatch/script_message_input.h"
#include "core/errors.h"
#include "core/json/json_parser.h"
#include "core/json/json_value.h"
#include "core/json/json_writer.h"
#include "core/log.h"
#include "core/suites/host_call.h"
#include "core/suites/suite_ref.h"
#include "core/versioned_calls/document_calls.h"
#include "core/versioned_calls/path_calls.h"
#include "host_services/services.h"
#include "platform/win32.h"
#include "tools/marquee/direct_marquee.h"
#include "tools/services.h"
#include "tools/tools_run.h"

namespace pexa {
namespace {

constexpr size_t kMaxSnapshots = 8;
constexpr uint64_t kSnapshotLifetimeMs = 300000;
constexpr int16_t kGroupArt = 1;
constexpr int16_t kPathArt = 2;
constexpr int16_t kCompoundPathArt = 3;
constexpr int32_t kSelectionBits = 9;
constexpr int32_t kFullySelected = 8;
constexpr char kFailurePrefix[] = "RUR批量选区失败：";

std::map<std::string, SelectionSnapshot>& Snapshots() { return ToolsRun().selectionBatchSnapshots; }

void RequireFreshSnapshot(SelectionSuites& suites, const SelectionSnapshot& snapshot, AIDocumentHandle document) {
  RequireOrThrow(GetTickCount64() - snapshot.captureTick <= kSnapshotLifetimeMs, "选区快照已过期，请重新保存选区");
  ValidateSelectionSnapshot(suites, snapshot, document);
}

void RestoreSnapshotSelection(SelectionSuites& suites, const PathSuiteRef& paths,
                              const std::vector<SelectedArtState>& items) {
  ThrowIfSdkError(SyncDocument(suites.document), "同步待恢复选区");
  const std::vector<SelectedArtState> leaves = ListSnapshotLeafItems(suites, items);
  RestoreSelectionStates(suites, paths, leaves);
  const std::vector<SelectedArtState> now = ListSnapshotLeafItems(suites, CaptureSelectionAnchors(suites, paths));
  RequireOrThrow(SelectionSnapshotsEqual(now, leaves), "原生选区恢复校验失败");
}

void DeselectArtTree(SelectionSuites& suites, const PathSuiteRef& paths, AIArtHandle art) {
  int16_t type = 0;
  ThrowIfSdkError(HostCall(suites.art, &AIArtSuite::GetArtType, art, &type), "读取取消选择对象类型");
  if (type == kGroupArt || type == kCompoundPathArt) {
    AIArtHandle child = nullptr;
    ThrowIfSdkError(HostCall(suites.art, &AIArtSuite::GetArtFirstChild, art, &child), "读取取消选择对象内容");
    while (child != nullptr) {
      DeselectArtTree(suites, paths, child);
      AIArtHandle next = nullptr;
      ThrowIfSdkError(HostCall(suites.art, &AIArtSuite::GetArtSibling, child, &next), "读取取消选择对象兄弟");
      child = next;
    }
  } else if (type == kPathArt) {
    uint16_t count = 0;
    ThrowIfSdkError(HostCall(paths.As<AIPathSuite>(), &AIPathSuite::GetPathSegmentCount, art, &count),
                    "读取取消选择锚点数");
    for (uint16_t i = 0; i < count; ++i) ThrowIfSdkError(SetPathSegmentSelected(paths, art, i, 0), "取消选择锚点");
  }
  ThrowIfSdkError(HostCall(suites.art, &AIArtSuite::SetArtUserAttr, art, kSelectionBits, int32_t{0}), "取消选择对象");
}

// The targets the request names, in its order; all of them without "indices".
std::vector<AIArtHandle> ChosenTargets(const JsonValue& request, const SelectionSnapshot& snapshot) {
  for (const SelectedArtState& item : snapshot.items)
    RequireOrThrow(item.segmentSelection.empty(), "局部锚点选区请使用原样恢复");
  const std::vector<AIArtHandle>& targets = snapshot.topLevelGroups;
  if (!HasMember(request, "indices")) return targets;
  const JsonValue& indices = RequireMember(request, "indices");
  RequireOrThrow(indices.kind == JsonKind::kArray, "批量选区索引必须是数组");
  std::vector<AIArtHandle> chosen;
  std::set<double> seen;
  for (const JsonValue& element : indices.items) {
    const double index = AsJsonNumber(element);
    RequireOrThrow(index >= 0 && std::floor(index) == index && index < static_cast<double>(targets.size()),
                   "批量选区索引无效");
    RequireOrThrow(seen.insert(index).second, "批量选区索引重复");
    chosen.push_back(targets[static_cast<size_t>(index)]);
  }
  return chosen;
}

void Act(SelectionSuites& suites, const PathSuiteRef& paths, const std::string& action, const SelectionSnapshot* snapshot,
         const std::vector<AIArtHandle>& chosen) {
  if (action == "restore") {
    RestoreSnapshotSelection(suites, paths, snapshot->items);
    return;
  }
  if (action == "clear") {
    ThrowIfSdkError(HostCall(suites.matching, &AIMatchingArtSuite::DeselectAll), "清空原生选区");
    ThrowIfSdkError(SyncDocument(suites.document), "同步清空选区");
    RequireOrThrow(CaptureSelectedArtStates(suites, paths).empty(), "原生选区未能清空");
    return;
  }
  const bool select = action == "select";
  for (AIArtHandle target : chosen) select ? suites.SelectArtTree(target) : DeselectArtTree(suites, paths, target);
  ThrowIfSdkError(SyncDocument(suites.document), "同步批量选区");
  for (AIArtHandle target : chosen) {
    int32_t attributes = 0;
    ThrowIfSdkError(HostCall(suites.art, &AIArtSuite::GetArtUserAttr, target, kSelectionBits, &attributes),
                    "核对批量选区");
    const bool ok = select ? (attributes & kFullySelected) != 0 : (attributes & kSelectionBits) == 0;
    RequireOrThrow(ok, "批量选择结果校验失败");
  }
}

JsonValue RunSelectionBatch(SPBasicSuite* basic, const JsonValue& request) {
  RequireOrThrow(AsJsonNumber(RequireMember(request, "protocol")) == 1, "不支持的批量选区协议");
  const std::string action = AsJsonString(RequireMember(request, "action"));
  JsonValue data = MakeJsonObject();
  data.members["protocol"] = MakeJsonNumber(1);
  data.members["action"] = MakeJsonString(action);
  if (action == "probe") {
    data.members["capturePreflight"] = MakeJsonNumber(1);
    return data;
  }
  if (action == "release") {
    Snapshots().erase(AsJsonString(RequireMember(request, "token")));
    return data;
  }
  const AIDocumentHandle document = GetSelectionDocument(basic);
  RequireOrThrow(document != nullptr, "请先打开文档");
  SelectionSuites suites(basic);
  PathSuiteRef paths(basic);
  ThrowIfSdkError(SyncDocument(suites.document), "同步原生选区");
  if (action == "capture") {
    const uint64_t now = GetTickCount64();
    for (auto it = Snapshots().begin(); it != Snapshots().end();) {
      const bool keep = it->second.document == document && now - it->second.captureTick <= kSnapshotLifetimeMs;
      it = keep ? std::next(it) : Snapshots().erase(it);
    }
    RequireOrThrow(Snapshots().size() < kMaxSnapshots, "原生选区快照未释放，请结束上一批操作");
    SelectionSnapshot snapshot = CaptureSelectionSnapshot(suites, paths, document);
    const std::string token = std::to_string(GetTickCount64()) + "-" + std::to_string(++ToolsRun().selectionBatchCounter);
    data.members["token"] = MakeJsonString(token);
    data.members["stateCount"] = MakeJsonNumber(static_cast<double>(snapshot.items.size()));
    data.members["targetCount"] = MakeJsonNumber(static_cast<double>(snapshot.topLevelGroups.size()));
    Snapshots()[token] = std::move(snapshot);
    return data;
  }
  RequireOrThrow(action == "restore" || action == "select" || action == "deselect" || action == "clear",
                 "未知批量选区操作");
  const SelectionSnapshot* snapshot = nullptr;
  std::string token;
  if (action != "clear") {
    token = AsJsonString(RequireMember(request, "token"));
    const auto found = Snapshots().find(token);
    RequireOrThrow(found != Snapshots().end(), "选区快照已失效，请重新保存选区");
    snapshot = &found->second;
    RequireFreshSnapshot(suites, *snapshot, document);
  }
  std::vector<AIArtHandle> chosen;
  if (action == "select" || action == "deselect") chosen = ChosenTargets(request, *snapshot);
  const std::vector<SelectedArtState> before = CaptureSelectionAnchors(suites, paths);
  try {
    Act(suites, paths, action, snapshot, chosen);
  } catch (const std::exception& e) {
    const std::string failure = e.what();
    try {
      RestoreSnapshotSelection(suites, paths, before);
    } catch (const std::exception& r) {
      throw std::runtime_error(failure + "；选区回滚失败：" + r.what());
    }
    throw std::runtime_error(failure + "；已恢复操作前选区");
  }
  data.members["applied"] = MakeJsonBool(true);
  data.members["targetCount"] = MakeJsonNumber(static_cast<double>(chosen.size()));
  if (action == "restore") Snapshots().erase(token);
  return data;
}

}  // namespace

void ClearSelectionBatchSnapshots() { Snapshots().clear(); }

ASErr HandleSelectionBatch(SPBasicSuite* basic, AIScriptMessage* message, std::string& reply, bool& success) {
  success = false;
  const uint64_t start = GetTickCount64();
  try {
    RequireOrThrow(message != nullptr, "缺少批量选区参数");
    RequireOrThrow(NativeHostReady(), "原生选区生命周期通知未就绪");
    const std::string input = ReadScriptMessageInput(*message, kDefaultJsonMaxBytes);
    const JsonValue request = JsonParser(input, kDefaultJsonMaxBytes, kDefaultJsonMaxValues).Parse();
    JsonValue data = RunSelectionBatch(basic, request);
    data.members["durationMs"] = MakeJsonNumber(static_cast<double>(GetTickCount64() - start));
    JsonValue envelope = MakeJsonObject();
    envelope.members["type"] = MakeJsonString("success");
    envelope.members["msg"] = MakeJsonString("");
    envelope.members["data"] = std::move(data);
    reply = SerializeJson(envelope, 12);
    success = true;
  } catch (const std::exception& e) {
    reply = std::string(kFailurePrefix) + e.what();
    WriteLogLine(reply.c_str());
  }
  return kNoErr;
}

}  // namespace pexa
