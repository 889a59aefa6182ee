#include "prepress/trap/trap_workflow.h"

#include <algorithm>
#include <optional>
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
#include "prepress/engine/craft_outline_engine.h"
#include "prepress/trap/image_internal_trap.h"
#include "prepress/trap/image_trap_writer.h"
#include "prepress/trap/trap_adjacency.h"
#include "prepress/trap/trap_cms.h"
#include "prepress/trap/trap_outline_writer.h"
#include "prepress/trap/trap_parameters.h"
#include "prepress/trap/trap_run_context.h"
#include "prepress/trap/trap_sampling.h"

namespace pexa {
namespace {

constexpr double kPointsPerMm = 2.834645669291339;
constexpr int16_t kCmykDocument = 2;

struct TrapCounts {
  uint64_t count = 0;
  uint64_t pullbacks = 0;
  uint64_t imageTraps = 0;
};

// The name the layer gets: the asked one, else the first " (n)" from 2 that no layer has.
std::string FreeLayerName(const std::string& name, const std::vector<LayerRecord>& layers) {
  auto taken = [&](const std::string& candidate) {
    return std::any_of(layers.begin(), layers.end(), [&](const LayerRecord& l) { return l.name == candidate; });
  };
  if (!taken(name)) return name;
  for (uint64_t n = 2;; ++n) {
    std::string candidate = name + " (" + std::to_string(n) + ")";
    if (!taken(candidate)) return candidate;
  }
}

// The lengths in document units, the tolerance and the sampling step from them.
void ToDocumentUnits(TrapSettings& s, double scale) {
  const double k = kPointsPerMm / scale;
  s.distance *= k;
  s.blackDistance *= k;
  s.spotDistance *= k;
  s.pullbackDistance *= k;
  const double stretch = std::max(s.horizontal, s.vertical);
  s.outlineTolerance /= scale * stretch;
  s.sampleStep = std::min(0.12 / scale, s.distance / 2) / stretch;
}

const char* ReasonFor(const TrapRunContext& run, const TrapAdjacency& adjacency) {
  if (run.overprints > 0) return "已叠印区域保留，其余区域未找到需要陷印的共边";
  if (adjacency.cmsFiltered > 0) return "相邻颜色的 CMS ΔE00 低于阈值";
  if (run.skipped > 0) return "选区含不参与陷印的区域，请检查裁切、图案及套版色";
  if (adjacency.noInkPairs > 0) return "没有符合条件的回拉或白色陷印，请检查回拉色差和白色选项";
  if (adjacency.sameInkPairs > 0) return "相邻区域没有需要补偿的异色印版";
  return "未找到可陷印的共边，请连同相邻背景一起选择";
}

// What a guarded run made that the failure path removes: the layer once it counts as created.
struct TrapOutput {
  AILayerHandle layer = nullptr;
  AIArtHandle container = nullptr;
  AIArtHandle working = nullptr;
  AIArtHandle workspace = nullptr;
};

// Steps from the undo texts to the removal of the scratch groups and an empty layer.
void WriteTraps(CraftSuites& suites, CraftOutlineEngine& engine, TrapRunContext& run, const TrapParameters& parameters,
                const std::string& layerName, const std::vector<LayerRecord>& layers,
                const std::vector<AIArtHandle>& targets, const ArtSnapshot& snapshot, TrapOutput& out,
                TrapAdjacency& adjacency, TrapCounts& counts) {
  const TrapDeadline* deadline = run.deadline;
  const TrapSettings& settings = *run.settings;
  CheckTrapDeadline(deadline);
  {
    HostString undoText("生成陷印");
    HostString redoText("重做陷印");
    ThrowIfSdkError(HostCall(engine.Undo(), &AIUndoSuite::SetUndoText, undoText.get(), redoText.get()),
                    "设置陷印撤销名称");
  }
  const AILayerSuite* layerSuite = suites.Layer();
  AILayerHandle layer = nullptr;
  ThrowIfSdkError(HostCall(layerSuite, &AILayerSuite::InsertLayer, nullptr, kPlaceAboveAll, &layer), "创建陷印图层");
  RequireOrThrow(layer != nullptr && std::none_of(layers.begin(), layers.end(),
                                                  [&](const LayerRecord& l) { return l.layer == layer; }),
                 "陷印图层身份无效");
  out.layer = layer;
  {
    HostString title(layerName);
    ThrowIfSdkError(HostCall(layerSuite, &AILayerSuite::SetLayerTitle, layer, title.get()), "命名陷印图层");
  }
  ThrowIfSdkError(HostCall(layerSuite, &AILayerSuite::SetLayerPrintable, layer, true), "设置陷印图层可打印");
  ThrowIfSdkError(HostCall(layerSuite, &AILayerSuite::SetCurrentLayer, layer), "激活陷印输出图层");
  const AIArtSuite* arts = suites.Art();
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetFirstArtOfLayer, layer, &out.container), "读取陷印图层容器");
  RequireOrThrow(out.container != nullptr, "陷印容器为空");
  out.working = CreateWorkingGroup(suites, out.container);
  out.workspace = CreateWorkingGroup(suites, out.container);
  engine.workspace = out.workspace;

  const std::unordered_set<AIArtHandle> sources = SnapshotSourceSet(snapshot);
  for (size_t i = 0; i < targets.size(); ++i) {
    const AIArtHandle target = targets[i];
    bool hasClip = false;
    const clip::PathsD ancestorClip = run.ReadAncestorClip(target, hasClip);
    AIArtHandle copy = nullptr;
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::DuplicateArt, target, kPlaceInsideOnBottom, out.working, &copy),
                    "复制陷印选区");
    RequireOrThrow(copy != nullptr && copy != target && IsWithinContainer(suites, copy, out.working),
                   "陷印副本身份无效");
    int32_t kept = 0, copied = 0, shared = 0, failed = 0;
    ThrowIfSdkError(CopyOpacityMasksToDuplicate(arts, suites.Mask(), target, copy, &kept, &copied, &shared, &failed),
                    "保护陷印蒙版副本");
    ValidateWorkingCopy(suites, copy, snapshot.rootIndices[i], snapshot, sources);
    run.CollectObjects(copy, hasClip ? &ancestorClip : nullptr, 0);
  }

  adjacency = BuildTrapAdjacency(run.regions, settings, deadline);
  for (const auto& [key, paths] : adjacency.trapBands)
    counts.count += WriteTrapOutlines(suites, engine, out.container, paths, run.colours[static_cast<size_t>(key)], true,
                                      deadline, nullptr);
  auto blackOf = [&](int64_t key) {
    return FourColorOf(0, 0, 0, InkAmount(run.regions[static_cast<size_t>(key)].ink, kBlackPlate));
  };
  for (const auto& [key, paths] : adjacency.blackOnlyBands)
    counts.count += WriteTrapOutlines(suites, engine, out.container, paths, blackOf(key), true, deadline, nullptr);
  for (const auto& [key, paths] : adjacency.pullbackBands)
    counts.pullbacks += WriteTrapOutlines(suites, engine, out.container, paths, blackOf(key), false, deadline, nullptr);
  counts.count += counts.pullbacks;
  if (parameters.imageInternal) {
    for (const auto& [index, grid] : run.imageGrids) {
      CheckTrapDeadline(deadline);
      const clip::PathsD outline =
          index < adjacency.regionOutlines.size() ? adjacency.regionOutlines[index] : clip::PathsD{};
      const std::vector<pexapro_trap::GridPixel> trap =
          BuildImageInternalTrap(*grid, outline, settings, RunPixelInk{&run}, deadline);
      counts.imageTraps += static_cast<uint64_t>(WriteImageTrap(suites, engine, out.container, *grid, trap, deadline));
    }
    counts.count += counts.imageTraps;
  }
  CheckTrapDeadline(deadline);

  ThrowIfSdkError(HostCall(arts, &AIArtSuite::DisposeArt, out.working), "清理陷印工作副本");
  out.working = nullptr;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::DisposeArt, out.workspace), "清理陷印展开工作区");
  out.workspace = nullptr;
  engine.workspace = nullptr;
  if (counts.count == 0) {
    ThrowIfSdkError(HostCall(layerSuite, &AILayerSuite::DeleteLayer, layer), "清理空陷印图层");
    out.layer = nullptr;
  }
}

}  // namespace

JsonValue RunTrapWorkflow(SPBasicSuite* basic, const JsonValue& request) { return RunTrapWorkflow(basic, request, nullptr); }

JsonValue RunTrapWorkflow(SPBasicSuite* basic, const JsonValue& request, const TrapDeadline* outsideDeadline) {
  const CraftRequestFrame frame = ReadCraftRequestFrame(request, kTrapWorkflowFrame);
  if (std::optional<JsonValue> answer = AnswerReleaseOrProbe(frame.action, kTrapWorkflowFrame)) return std::move(*answer);

  const TrapDeadline ownDeadline = TrapDeadlineFrom(TrapClockNow());
  const TrapDeadline* deadline = outsideDeadline != nullptr ? outsideDeadline : &ownDeadline;
  CheckTrapDeadline(deadline);
  const JsonValue& input = RequireMember(request, "input");
  const TrapParameters parameters = ParseTrapParameters(input);
  const uint64_t tick = BeginCraftSession(TrapSessions(), frame.session, kTrapWorkflowFrame.sessionUsedText);

  CraftSuites suites(basic);
  const AIDocumentHandle document = suites.RequireCurrentDocument();
  RequireNotIsolated(suites);
  const AIDocumentSuite* documents = suites.Document();
  ASBoolean editing = 0;
  ThrowIfSdkError(HostCall(documents, &AIDocumentSuite::GetTextEditingState, &editing), "检查文字编辑状态");
  RequireOrThrow(editing == 0, "请退出文字编辑后生成陷印");
  RequireOrThrow(documents->GetDocumentColorModel != nullptr, "缺少文档颜色模式接口");
  int16_t colorModel = 0;
  ThrowIfSdkError(HostCall(documents, &AIDocumentSuite::GetDocumentColorModel, &colorModel), "读取陷印文档颜色模式");
  RequireOrThrow(colorModel == kCmykDocument, "请将文档颜色模式设为 CMYK 后生成陷印");
  ThrowIfSdkError(HostCall(documents, &AIDocumentSuite::SyncDocument), "同步陷印选区");

  const std::vector<WorkflowSelectionItem> savedSelection = suites.SaveWorkflowSelection();
  const std::vector<AIArtHandle> targets = GatherWorkflowTargets(suites, savedSelection, "陷印");
  const ArtSnapshot snapshot = BuildArtSnapshot(suites, targets, FingerprintSelectionContext(suites, targets));
  const double scale = snapshot.documentScale;

  CraftOutlineEngine engine(&suites, UnderbaseParams{}, scale);
  engine.LowerArcTolerance(kPointsPerMm * 0.001 / scale);
  TrapSettings settings = parameters.settings;
  ToDocumentUnits(settings, scale);
  TrapCms cms(suites, settings.cms || settings.pullback);
  if (cms.enabled) settings.paperLab = cms.MeasureLab(FourColorOf(0, 0, 0, 0));
  TrapRunContext run(&suites, &engine, &cms, &settings, deadline, parameters.sampled, parameters.imageBackground);

  AILayerHandle savedLayer = nullptr;
  ThrowIfSdkError(HostCall(suites.Layer(), &AILayerSuite::GetCurrentLayer, &savedLayer), "保存陷印活动图层");
  const std::vector<LayerRecord> layers = CollectDocumentLayers(suites);
  for (const LayerRecord& layer : layers)
    RequireOrThrow(!(layer.name == parameters.name && layer.excluded), "陷印目标图层已隐藏或锁定，请先显示并解锁");
  const std::string layerName = FreeLayerName(parameters.name, layers);
  RecordCraftSession(TrapSessions(), frame.session, tick, kTrapWorkflowFrame.eviction);

  TrapOutput out;
  TrapAdjacency adjacency;
  TrapCounts counts;
  try {
    WriteTraps(suites, engine, run, parameters, layerName, layers, targets, snapshot, out, adjacency, counts);
    suites.RestoreWorkflowSelection(savedSelection, savedLayer);
    const char* changed = "原稿校验失败，已取消本次陷印";
    RequireOrThrow(suites.RequireCurrentDocument() == document, changed);
    RequireOrThrow(SameSnapshotFingerprints(
                       snapshot, BuildArtSnapshot(suites, targets, FingerprintSelectionContext(suites, targets))),
                   changed);
  } catch (const std::exception& failure) {
    std::string note;
    if (out.layer != nullptr && HostCall(suites.Layer(), &AILayerSuite::DeleteLayer, out.layer) != kNoErr)
      note += "；陷印输出图层清理失败";
    engine.workspace = nullptr;
    try {
      suites.RestoreWorkflowSelection(savedSelection, savedLayer);
    } catch (const std::exception& restore) {
      note += "；";
      note += restore.what();
    }
    if (note.empty()) throw;
    throw std::runtime_error(failure.what() + note);
  }

  JsonValue result = MakeJsonObject();
  auto set = [&](const char* key, JsonValue value) { result.members[key] = std::move(value); };
  auto number = [](uint64_t v) { return MakeJsonNumber(static_cast<double>(v)); };
  set("mode", MakeJsonString("trapping"));
  set("revision", MakeJsonNumber(parameters.imageBackground.enabled ? 4 : parameters.sampled ? 3 : 2));
  set("layerName", MakeJsonString(counts.count > 0 ? layerName : ""));
  set("count", number(counts.count));
  set("selected", number(targets.size()));
  set("pairs", number(adjacency.pairs));
  set("runs", number(adjacency.runs + counts.imageTraps));
  if (parameters.sampled) {
    set("gradients", number(run.gradients));
    set("sampledRuns", number(adjacency.sampledRuns));
    set("imageTraps", number(counts.imageTraps));
    set("samplePpi", MakeJsonNumber(kTrapSamplePpi));
  }
  set("skipped", number(run.skipped));
  set("images", number(run.images));
  set("texts", number(run.texts));
  set("input", input);
  set("overprints", number(run.overprints));
  set("pullbacks", number(counts.pullbacks));
  set("cmsConversions", number(cms.conversions));
  set("cmsFiltered", number(adjacency.cmsFiltered));
  set("minDeltaE", MakeJsonNumber(adjacency.measuredMinDeltaE));
  set("maxDeltaE", MakeJsonNumber(adjacency.measuredMaxDeltaE));
  set("reason", MakeJsonString(counts.count > 0 ? "" : ReasonFor(run, adjacency)));
  return result;
}

}  // namespace pexa
