// UV Workflow: every selected object copied into a new top layer and painted with one UV colour,
// or replaced by a raster of its coverage where vectors cannot carry it; the source is proved
// unchanged, and a failure once the session id is recorded removes everything the run made.
#include "prepress/uv/uv_workflow.h"

#include <exception>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "artwork/craft/art_snapshot_build.h"
#include "artwork/craft/craft_host_context.h"
#include "artwork/craft/craft_suites.h"
#include "artwork/craft/workflow_targets.h"
#include "artwork/craft/working_copy.h"
#include "artwork/masks/opacity_masks.h"
#include "core/errors.h"
#include "core/json/json_request.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"
#include "prepress/dispatch/craft_request_frame.h"
#include "prepress/dispatch/craft_sessions.h"
#include "prepress/dispatch/source_unchanged.h"
#include "prepress/params/craft_name.h"
#include "prepress/params/request_fields.h"
#include "prepress/uv/uv_color.h"
#include "prepress/uv/uv_copies.h"

namespace pexa {
namespace {

struct UvInput {
  std::string name;
  std::string color;
  bool overprint = false;
  double dpi = 600;
  bool hasDpi = false;
};

UvInput ReadUvInput(const JsonValue& input) {
  RequireOnlyKeys(input, "name|color|overprint|dpi");
  UvInput in;
  if (HasMember(input, "dpi")) {
    in.dpi = RequireNumberField(input, "dpi");
    in.hasDpi = true;
    RequireOrThrow(in.dpi == 300 || in.dpi == 600 || in.dpi == 1200, "UV 图片精度必须为 300、600 或 1200 ppi");
  }
  const std::string name = RequireStringField(input, "name");
  in.color = RequireStringField(input, "color");
  in.overprint = RequireBoolField(input, "overprint");
  in.name = CleanCraftName(name, {"请填写 1–80 字的新图层名称", "图层名不能包含控制字符"});
  RequireOrThrow(in.color == "cyan" || in.color == "black" || in.color == "spot", "UV 颜色无效");
  return in;
}

std::string ChooseTitle(const std::string& base, const std::set<std::string>& titles) {
  std::string candidate = base;
  for (uint64_t n = 2; titles.contains(candidate); ++n) candidate = base + " (" + std::to_string(n) + ")";
  return candidate;
}

}  // namespace

JsonValue RunUvWorkflow(SPBasicSuite* basic, const JsonValue& request) {
  const CraftRequestFrame frame = ReadCraftRequestFrame(request, kUvWorkflowFrame);
  if (std::optional<JsonValue> answer = AnswerReleaseOrProbe(frame.action, kUvWorkflowFrame)) return std::move(*answer);

  // 1 to 3: input, session, suites and document.
  const UvInput in = ReadUvInput(RequireMember(request, "input"));
  const uint64_t tick = BeginCraftSession(UvSessions(), frame.session, kUvWorkflowFrame.sessionUsedText);
  CraftSuites suites(basic);
  const AIDocumentHandle document = suites.RequireCurrentDocument();
  RequireNotIsolated(suites);

  // 4 to 10: text editing, selection, snapshot, layers, title.
  ASBoolean editing = 0;
  ThrowIfSdkError(HostCall(suites.Document(), &AIDocumentSuite::GetTextEditingState, &editing), "读取文字编辑状态");
  RequireOrThrow(editing == 0, "请先退出文字编辑，再生成选区 UV");
  ThrowIfSdkError(HostCall(suites.Document(), &AIDocumentSuite::SyncDocument), "同步当前选区");
  const std::vector<WorkflowSelectionItem> saved = suites.SaveWorkflowSelection();
  const std::vector<AIArtHandle> targets = GatherWorkflowTargets(suites, saved, "UV");
  AILayerHandle savedLayer = nullptr;
  ThrowIfSdkError(HostCall(suites.Layer(), &AILayerSuite::GetCurrentLayer, &savedLayer), "保存活动图层");
  const ArtSnapshot snapshot = BuildArtSnapshot(suites, targets, FingerprintSelectionContext(suites, targets));
  const std::unordered_set<AIArtHandle> sources = SnapshotSourceSet(snapshot);
  std::set<AILayerHandle> layers;
  std::set<std::string> titles;
  for (const LayerRecord& record : CollectDocumentLayers(suites)) {
    layers.insert(record.layer);
    titles.insert(record.name);
  }
  const std::string title = ChooseTitle(in.name, titles);

  // 11: from here the id stays used.
  RecordCraftSession(UvSessions(), frame.session, tick, kUvWorkflowFrame.eviction);
  AILayerHandle made = nullptr;
  AICustomColorHandle temporarySpot = nullptr;
  uint64_t rasterized = 0;
  try {
    // 13 to 16: the layer on top, titled and printing, and its group.
    const AILayerSuite* layerSuite = suites.Layer();
    AILayerHandle layer = nullptr;
    const ASErr inserted = HostCall(layerSuite, &AILayerSuite::InsertLayer, nullptr, kPlaceAboveAll, &layer);
    if (layer != nullptr && !layers.contains(layer)) made = layer;
    ThrowIfSdkError(inserted, "创建 UV 图层");
    RequireOrThrow(made != nullptr, "UV 新图层身份无效");
    AILayerHandle parent = nullptr;
    ThrowIfSdkError(HostCall(layerSuite, &AILayerSuite::GetLayerParent, layer, &parent), "检查 UV 图层位置");
    RequireOrThrow(parent == nullptr, "UV 图层必须位于文档顶层");
    {
      HostString name(title);
      ThrowIfSdkError(HostCall(layerSuite, &AILayerSuite::SetLayerTitle, layer, name.get()), "命名 UV 图层");
    }
    ThrowIfSdkError(HostCall(layerSuite, &AILayerSuite::SetLayerPrintable, layer, ASBoolean{1}), "设置 UV 图层打印状态");
    const AIArtSuite* arts = suites.Art();
    AIArtHandle group = nullptr;
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetFirstArtOfLayer, layer, &group), "读取 UV 容器");
    RequireOrThrow(group != nullptr, "UV 容器为空");

    // 17, 18: the colour, then each copy in target order at the group's bottom.
    const AIColor color = ResolveUvColor(suites, in.color, temporarySpot);
    std::unordered_set<AIArtHandle> painted;
    for (size_t i = 0; i < targets.size(); ++i) {
      AIArtHandle copy = nullptr;
      ThrowIfSdkError(HostCall(arts, &AIArtSuite::DuplicateArt, targets[i], kPlaceInsideOnBottom, group, &copy),
                      "复制所选内容");
      RequireOrThrow(copy != nullptr && !sources.contains(copy), "UV 副本身份无效");
      AIArtHandle copyParent = nullptr;
      ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtParent, copy, &copyParent), "检查 UV 副本归属");
      RequireOrThrow(copyParent == group, "UV 副本不在新图层内");
      int32_t kept = 0, copied = 0, shared = 0, failed = 0;
      ThrowIfSdkError(CopyOpacityMasksToDuplicate(arts, suites.Mask(), targets[i], copy, &kept, &copied, &shared, &failed),
                      "保护副本不透明蒙版");
      UnlockUvCopy(suites, copy, 0);
      ThrowIfSdkError(HostCall(arts, &AIArtSuite::SetArtUserAttr, copy, kArtSelected | kArtFullySelected, 0),
                      "取消副本临时选择");
      rasterized += ApplyUvToCopy(suites, copy, snapshot.rootIndices[i], snapshot, color, in.overprint, painted, in.dpi);
    }

    // 19, 20: selection back, source proved unchanged.
    suites.RestoreWorkflowSelection(saved, savedLayer);
    RequireOrThrow(SourceUnchanged(suites, document, snapshot, targets), "源稿校验失败，已清理本次 UV");
  } catch (...) {
    std::string detail;
    if (made != nullptr && HostCall(suites.Layer(), &AILayerSuite::DeleteLayer, made) != kNoErr)
      detail += "；输出图层清理失败";
    if (temporarySpot != nullptr &&
        HostCall(suites.CustomColor(), &AICustomColorSuite::DeleteCustomColor, temporarySpot) != kNoErr)
      detail += "；临时专色清理失败";
    try {
      suites.RestoreWorkflowSelection(saved, savedLayer);
    } catch (const std::exception& e) {
      detail += std::string("；") + e.what();
    }
    if (detail.empty()) throw;
    try {
      throw;
    } catch (const std::exception& e) {
      const std::string what = e.what();
      throw std::runtime_error((what.empty() ? std::string("UV 生成失败") : what) + detail);
    } catch (...) {
      throw std::runtime_error("UV 生成失败" + detail);
    }
  }

  JsonValue data = MakeJsonObject();
  data.members["layerName"] = MakeJsonString(title);
  data.members["count"] = MakeJsonNumber(static_cast<double>(targets.size()));
  data.members["objects"] = MakeJsonNumber(static_cast<double>(snapshot.items.size()));
  data.members["rasterized"] = MakeJsonNumber(static_cast<double>(rasterized));
  data.members["color"] = MakeJsonString(in.color);
  data.members["overprint"] = MakeJsonBool(in.overprint);
  data.members["mode"] = MakeJsonString("selection");
  data.members["revision"] = MakeJsonNumber(in.hasDpi ? 3 : 2);
  data.members["dpi"] = MakeJsonNumber(in.dpi);
  return data;
}

}  // namespace pexa
