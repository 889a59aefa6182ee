// Underbase Workflow and Bleed Outline: the selection duplicated into a new layer, turned into
// outlines by the engine, written with the craft's ink, and the source proved unchanged; a
// failure once the session id is recorded removes everything the run made.
#include "prepress/outline/outline_workflow.h"

#include <cmath>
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
#include "artwork/geometry/host_geometry.h"
#include "artwork/geometry/polygon_ops.h"
#include "artwork/masks/opacity_masks.h"
#include "core/errors.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"
#include "prepress/dispatch/craft_request_frame.h"
#include "prepress/dispatch/craft_sessions.h"
#include "prepress/dispatch/source_unchanged.h"
#include "prepress/engine/craft_outline_engine.h"
#include "prepress/outline/ancestor_clip.h"
#include "prepress/outline/coverage_sample.h"
#include "prepress/outline/region_stack.h"
#include "prepress/outline/craft_ink.h"
#include "prepress/outline/ink_amount_mask.h"
#include "prepress/params/bleed_outline_input.h"
#include "prepress/params/underbase_input.h"
#include "prepress/uv/reverse_uv.h"
#include "prepress/uv/uv_appearance_filter.h"
#include "prepress/uv/uv_copies.h"

namespace pexa {
namespace {

constexpr double kPointsPerMm = 2.834645669291339;
constexpr double kMmPerInch = 25.4;

// The Custom Color functions a craft ink needs: create, delete, read, name, find by name.
bool CustomColorComplete(const AICustomColorSuite* c) {
  // Deletion is required along with creation, because the rollback must be able to remove a spot
  // colour this run made.
  return c != nullptr && c->NewCustomColor != nullptr && c->DeleteCustomColor != nullptr &&
         c->GetCustomColor != nullptr && c->GetCustomColorName != nullptr && c->GetCustomColorByName != nullptr;
}

// The base when no layer has it, else the base with " (n)" from 2 up.
std::string ChooseLayerName(const std::string& base, const std::set<std::string>& titles) {
  // With "White" and "White (2)" taken, the result is "White (3)". The set is finite, so the
  // search ends.
  if (!titles.contains(base)) return base;
  for (uint64_t n = 2;; ++n) {
    std::string candidate = base + " (" + std::to_string(n) + ")";
    if (!titles.contains(candidate)) return candidate;
  }
}

// Bleed Outline's "maxSizeMm": the larger side of the targets' union, in millimetres.
void CheckBleedSize(const JsonValue& input, const ArtSnapshot& snapshot) {
  // Measures the targets' bounds together, not each one alone. The first rectangle is normalized
  // so that the union starts from ordered edges.
  const double limit = AsJsonNumber(RequireMember(input, "maxSizeMm"));
  std::optional<HostRect> box;
  for (int32_t root : snapshot.rootIndices) {
    const HostRect& b = snapshot.items[static_cast<size_t>(root)].bounds;
    box = box ? UnionHostRects(*box, b) : NormalizeHostRect(b);
  }
  double size = 0;
  // Points times document scale give real size: a side of 283.4646 points at scale 1 is 100 mm.
  // Without targets the size stays 0.
  if (box) size = std::max(box->right - box->left, box->top - box->bottom) * snapshot.documentScale * kMmPerInch / 72;
  // The slack of 1e-7 mm absorbs rounding for artwork exactly at the limit. A NaN limit or a
  // non-finite size is refused.
  RequireOrThrow(limit >= 0 && std::isfinite(size) && size <= limit + 1e-7, "所选图稿超过当前方案的出血尺寸限制");
}

// The tests run in ascending order and later ones overwrite earlier ones, so the newest feature
// present decides: a plate with UV quality gives 7. A new feature's test belongs at the end.
int32_t Revision(const UnderbaseParams& p, bool bleed) {
  if (bleed) return 1;
  int32_t revision = p.hasToneSource ? 3 : p.hasPlate ? 2 : 1;
  if (p.hasUvEffects) revision = 4;
  if (p.hasReverse) revision = 5;
  if (!p.craft.empty()) revision = 6;
  if (p.hasUvQuality) revision = 7;
  if (p.imageBackground.enabled) revision = 8;
  if (p.hasWhiteQuality) revision = 9;
  return revision;
}

// Figures gathered during the run for the answer; the sampling counts come from the engine
// instead.
struct RunCounts {
  std::string layerName;
  size_t count = 0;
  size_t selected = 0;
  uint64_t excludedEffects = 0;
};

// Builds the answer after a successful run. Keys of optional features appear only when the request
// carried them, so their absence tells a caller that the feature was not used.
JsonValue ResultData(const UnderbaseParams& p, const JsonValue& input, bool bleed, const CraftOutlineEngine& engine,
                     const RunCounts& run) {
  JsonValue data = MakeJsonObject();
  auto put = [&data](const char* key, JsonValue value) { data.members[key] = std::move(value); };
  auto count = [](uint64_t n) { return MakeJsonNumber(static_cast<double>(n)); };
  put("mode", MakeJsonString(bleed ? "bleedOutline" : "underbase"));
  put("revision", MakeJsonNumber(Revision(p, bleed)));
  put("layerName", MakeJsonString(run.layerName));
  put("count", count(run.count));
  put("selected", count(run.selected));
  put("images", count(engine.imagesSampled));
  put("rendered", count(engine.rendered));
  put("skipped", count(engine.skipped));
  put("tone", MakeJsonBool(p.tone));
  put("offset", MakeJsonNumber(p.offset));
  put("spot", MakeJsonString(p.spot));
  put("overprint", MakeJsonBool(p.overprint));
  if (bleed) {
    put("width", MakeJsonNumber(p.width));
    put("join", MakeJsonNumber(p.join));
    put("miter", MakeJsonNumber(p.miter));
  }
  if (p.hasPlate) {
    put("position", MakeJsonString(p.position));
    put("color", MakeJsonString(p.color));
  }
  if (p.hasToneSource) put("toneSource", MakeJsonString(p.toneSource));
  if (p.hasUvEffects) put("uvEffects", MakeJsonString("ignore-shadow-glow"));
  if (p.hasUvEffects || !p.craft.empty()) put("excludedEffects", count(run.excludedEffects));
  if (p.hasReverse) put("reverse", MakeJsonString("outer-path"));
  if (!p.craft.empty()) {
    put("craft", MakeJsonString(p.craft));
    // Foil and emboss report all effects as ignored, even when the shadow and glow option is set
    // as well.
    const bool all = p.craft == "foil" || p.craft == "emboss";
    put("effects", MakeJsonString(all ? "ignore-all" : p.hasUvEffects ? "ignore-shadow-glow" : "preserve"));
  }
  // These are returned exactly as they came in the request, not rebuilt from the parsed
  // parameters.
  for (const char* key : {"uvQuality", "imageBackground", "whiteQuality"})
    if (HasMember(input, key)) put(key, RequireMember(input, key));
  return data;
}

// What the rollback removes and puts back.
struct RollbackState {
  AILayerHandle layer = nullptr;  // made by this run
  // Set only for a colour made by this run; a spot found by name stays null here and so survives a
  // rollback.
  AICustomColorHandle createdSpot = nullptr;
};

}  // namespace

// Runs one request from parsing to answer. The checks and the snapshot come first and create no
// artwork; the work inside the try block then happens on duplicates in a new layer, and the catch
// block undoes it. The order of the numbered steps matters, because later ones use handles and
// samples left by earlier ones.
JsonValue RunOutlineWorkflow(SPBasicSuite* basic, const JsonValue& request, bool bleedOutline) {
  const CraftWorkflowFrame& workflow = bleedOutline ? kBleedOutlineFrame : kUnderbaseWorkflowFrame;
  const CraftRequestFrame frame = ReadCraftRequestFrame(request, workflow);
  // Release and probe requests are answered before the input is demanded, so they need not carry
  // one.
  if (std::optional<JsonValue> answer = AnswerReleaseOrProbe(frame.action, workflow)) return std::move(*answer);
  const JsonValue& input = RequireMember(request, "input");

  // 1, 2: parameters, then the session id.
  const UnderbaseParams params = bleedOutline ? ParseBleedOutlineParams(input) : ParseUnderbaseParams(input);
  // The id is recorded further down, after the checks that create nothing, so a request refused by
  // them has no output to remove.
  const uint64_t tick = BeginCraftSession(workflow.sessions(), frame.session, workflow.sessionUsedText);

  // 3 to 5: suites, document, isolation, text editing.
  CraftSuites suites(basic);
  // A plain underbase finds, creates and deletes its spot colour too.
  if ((!params.craft.empty() || bleedOutline || params.color == "spot") && !CustomColorComplete(suites.CustomColor()))
    throw std::runtime_error("工艺专色接口不完整");
  const AIDocumentHandle document = suites.RequireCurrentDocument();
  RequireNotIsolated(suites);
  ASBoolean editing = 0;
  ThrowIfSdkError(HostCall(suites.Document(), &AIDocumentSuite::GetTextEditingState, &editing), "检查文字编辑状态");
  RequireOrThrow(editing == 0, "请退出文字编辑后生成工艺");
  ThrowIfSdkError(HostCall(suites.Document(), &AIDocumentSuite::SyncDocument), "同步铺底选区");

  // 6 to 8: selection, snapshot, engine, size limit.
  const std::vector<WorkflowSelectionItem> saved = suites.SaveWorkflowSelection();
  const std::vector<AIArtHandle> targets = GatherWorkflowTargets(suites, saved, bleedOutline ? "出血线" : "铺底");
  // Taken before any change to the document; the same snapshot is what the source is compared with
  // at the end.
  const ArtSnapshot snapshot = BuildArtSnapshot(suites, targets, FingerprintSelectionContext(suites, targets));
  CraftOutlineEngine engine(&suites, params, snapshot.documentScale);
  if (bleedOutline && HasMember(input, "maxSizeMm")) CheckBleedSize(input, snapshot);

  // 9 to 11: effects filter, bookkeeping, layer name.
  UvAppearanceFilter filter(&suites, params, bleedOutline);
  const std::unordered_set<AIArtHandle> sources = SnapshotSourceSet(snapshot);
  AILayerHandle savedLayer = nullptr;
  ThrowIfSdkError(HostCall(suites.Layer(), &AILayerSuite::GetCurrentLayer, &savedLayer), "保存活动图层");
  std::set<AILayerHandle> layers;
  std::set<std::string> titles;
  // Listed before the new layer exists. The handles later tell a new layer from an old one, and
  // the names keep the title unique.
  for (const LayerRecord& record : CollectDocumentLayers(suites)) {
    layers.insert(record.layer);
    titles.insert(record.name);
  }
  RunCounts run;
  run.layerName = ChooseLayerName(params.name, titles);
  run.selected = targets.size();

  // 12: from here the id stays used and every failure rolls back.
  RecordCraftSession(workflow.sessions(), frame.session, tick, workflow.eviction);
  RollbackState made;
  try {
    // 13, 14: undo entry, output layer.
    {
      HostString undo(bleedOutline ? "生成出血线" : "生成铺底");
      HostString redo(bleedOutline ? "重做出血线" : "重做铺底");
      ThrowIfSdkError(HostCall(engine.Undo(), &AIUndoSuite::SetUndoText, undo.get(), redo.get()), "设置轮廓撤销名称");
    }
    const AILayerSuite* layerSuite = suites.Layer();
    AILayerHandle layer = nullptr;
    const int16_t order = params.position == "bottom" ? kPlaceBelowAll : kPlaceAboveAll;
    const ASErr inserted = HostCall(layerSuite, &AILayerSuite::InsertLayer, nullptr, order, &layer);
    // Noted before the result is checked, so a layer handed back together with an error is still
    // deleted. A handle that was already in the document is never noted, or the rollback would
    // delete a user's layer.
    if (layer != nullptr && !layers.contains(layer)) made.layer = layer;
    ThrowIfSdkError(inserted, "创建铺底图层");
    RequireOrThrow(made.layer != nullptr, "铺底图层身份无效");
    {
      HostString title(run.layerName);
      ThrowIfSdkError(HostCall(layerSuite, &AILayerSuite::SetLayerTitle, layer, title.get()), "命名铺底图层");
    }
    ThrowIfSdkError(HostCall(layerSuite, &AILayerSuite::SetLayerPrintable, layer, ASBoolean{1}), "设置铺底图层可打印");
    if (bleedOutline) {
      HostString title;
      ThrowIfSdkError(HostCall(layerSuite, &AILayerSuite::GetLayerTitle, layer, title.get()), "核对出血线图层名称");
      RequireOrThrow(title.Utf8() == run.layerName, "出血线图层名称未正确写入");
    }
    ThrowIfSdkError(HostCall(layerSuite, &AILayerSuite::SetCurrentLayer, layer), "激活本次铺底输出图层");

    // 15: root group, copies group, expansion workspace above it.
    const AIArtSuite* arts = suites.Art();
    AIArtHandle root = nullptr;
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetFirstArtOfLayer, layer, &root), "读取铺底输出容器");
    RequireOrThrow(root != nullptr, "铺底容器为空");
    // Both groups are siblings under the layer's root group, where the outline is written too, so
    // they can be disposed of later without taking the outline along.
    const AIArtHandle copies = CreateWorkingGroup(suites, root);
    const AIArtHandle workspace = CreateWorkingGroup(suites, root);
    // RasterizeCoverage places its renderings in this group and checks that they are there, so it
    // has to be set before any sampling.
    engine.workspace = workspace;

    // 16, 17: the copies, in target order, each at the bottom of the copies group.
    std::vector<AIArtHandle> copyList;
    // Placing each copy at the bottom keeps the first target topmost. Entry i of the copies, the
    // targets and the snapshot's roots belong together, which the validation here and the clipping
    // below rely on.
    for (size_t i = 0; i < targets.size(); ++i) {
      AIArtHandle copy = nullptr;
      ThrowIfSdkError(HostCall(arts, &AIArtSuite::DuplicateArt, targets[i], kPlaceInsideOnBottom, copies, &copy),
                      "复制铺底选区");
      RequireOrThrow(copy != nullptr && copy != targets[i] && IsWithinContainer(suites, copy, copies), "铺底副本身份无效");
      // The call demands these counters, but only its error code decides whether the run goes on.
      int32_t kept = 0, copied = 0, shared = 0, failed = 0;
      ThrowIfSdkError(CopyOpacityMasksToDuplicate(arts, suites.Mask(), targets[i], copy, &kept, &copied, &shared, &failed),
                      "保护铺底蒙版副本");
      UnlockUvCopy(suites, copy, 0);
      ValidateWorkingCopy(suites, copy, snapshot.rootIndices[i], snapshot, sources);
      copyList.push_back(copy);
    }
    filter.StripCopyEffects(copies, sources, 0);

    // 18 to 20: reverse frame, image backgrounds, tone sample.
    std::optional<ReverseUvFrame> frame;
    // The frame is taken out before any sampling or region collection, so its own shape is not
    // counted as artwork. Its record is kept until the reversal below.
    if (params.hasReverse) {
      frame = FindReverseUvFrame(engine, copies);
      engine.RemoveFrameFromWorkingCopy(frame->art, copies);
    }
    // Runs before the tone sample and the regions, so that both see the images without their
    // background.
    if (params.imageBackground.enabled) engine.RemoveImageWhiteBackgrounds(copies, copies, 0);
    std::optional<CoverageSample> toneSample;
    // Sampled while the copies still exist and held in memory, because its mask can only be
    // attached once the outline is written.
    if (params.tone) toneSample = engine.SampleCoverage(copies, false, true);

    // 21: the regions.
    RegionPair pair;
    if (bleedOutline) {
      // One cache serves all targets, so those under the same ancestors can share a resolved clip
      // region.
      ClipRegionCache cache;
      for (size_t i = 0; i < targets.size(); ++i) {
        // The parent comes from the source object, since the copy sits in the new layer and no
        // longer has the original clipping groups above it.
        AIArtHandle parent = nullptr;
        ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtParent, targets[i], &parent), "读取出血线源对象父级");
        const ClipRegion& clipRegion = ResolveAncestorClip(engine, parent, cache, 0);
        clip::PathsD paint = engine.CollectArtRegions(copyList[i], 0).paint;
        // The flag is tested rather than the paths: a clip that leaves nothing has empty paths and
        // must give empty paint, not unclipped paint.
        if (clipRegion.clipped) paint = IntersectPaths(paint, clipRegion.paths);
        // Only paint is gathered here, so the pair's other regions stay empty for a bleed outline.
        for (clip::PathD& contour : paint) pair.paint.push_back(std::move(contour));
      }
    } else if (params.hasUvQuality && engine.PruneUvWorkingCopy(copies, copies, 0)) {
      // Remembered because the smoothing below applies only to outlines traced from pixels.
      engine.uvRasterUsed = true;
      // The sample is not asked to be graded, yet UV quality keeps the amounts, so the opacity
      // threshold can still act on them.
      pair.paint = engine.CoverageOutlines(engine.SampleCoverage(copies, false, false), false);
    } else {
      // Bottom-most first, so that each object's knockout clears only what lies beneath it.
      const std::vector<AIArtHandle> children = suites.ListChildArt(copies);
      RegionStack stack;
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.Push(engine.CollectArtRegions(*it, 0));
      pair = stack.Take();
    }

    // 22, 23: UV quality, reverse.
    const double k = kPointsPerMm / engine.Scale();
    if (params.hasUvQuality) {
      // Vector outlines get a smoothing of 0 and so keep their shape; the area filter applies to
      // both kinds.
      pair.paint = SimplifyContoursAndUnion(pair.paint, engine.uvRasterUsed ? params.uvSmoothing * k : 0,
                                            params.uvMinArea * k * k);
      // Tested before the reversal, which works from these regions, so a filter that removed
      // everything is reported as such.
      RequireOrThrow(!pair.paint.empty(), "没有符合 UV 条件的区域，请降低不透明度下限或杂点过滤面积");
    }
    if (frame) pair.paint = ReverseUvRegions(engine, *frame, pair.paint);

    // 24, 25: ink and outline.
    const AIColor ink = ResolveCraftInk(suites, params, made.createdSpot);
    const AIArtHandle outline = engine.WriteOutlines(pair, root, ink);
    run.count = suites.ListChildArt(outline).size();

    // 26: working art goes; the tone mask comes.
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::DisposeArt, copies), "清理铺底工作副本");
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::DisposeArt, workspace), "清理铺底展开工作区");
    // The group is gone, so the engine must not keep its handle.
    engine.workspace = nullptr;
    if (toneSample) {
      // The offset in whole pixels, rounded up, plus one: 0.1 mm at 300 dpi is 1.18 pixels, so the
      // radius is 3. The extra pixel covers the outline's edge where it falls between pixel
      // centres.
      if (params.offset > 0)
        ExtendCoverageGrid(toneSample->coverage,
                           static_cast<int32_t>(std::ceil(params.offset * params.dpi / kMmPerInch)) + 1);
      engine.ApplyInkAmountMask(outline, *toneSample);
    }

    // 27: selection back, source proved unchanged, outline in the new layer.
    suites.RestoreWorkflowSelection(saved, savedLayer);
    RequireOrThrow(SourceUnchanged(suites, document, snapshot, targets), "原稿校验失败，已取消本次铺底");
    AILayerHandle outlineLayer = nullptr;
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetLayerOfArt, outline, &outlineLayer), "检查铺底图层归属");
    // Checked inside the try block, so an outline that ended up elsewhere still leads to the
    // rollback.
    RequireOrThrow(outlineLayer == layer, "铺底没有留在指定新图层");
    run.excludedEffects = filter.ExcludedEffects();
  } catch (...) {
    // Each cleanup step is attempted even when an earlier one fails, and failures are collected as
    // text. Deleting the layer removes the copies, workspace and outline inside it; the spot
    // colour follows, once the outline that used it is gone.
    std::string note;
    if (made.layer != nullptr && HostCall(suites.Layer(), &AILayerSuite::DeleteLayer, made.layer) != kNoErr)
      note += "；输出图层清理失败";
    if (made.createdSpot != nullptr &&
        HostCall(suites.CustomColor(), &AICustomColorSuite::DeleteCustomColor, made.createdSpot) != kNoErr)
      note += "；新建专色清理失败";
    // A failure to restore must not leave the catch block, or it would replace the error that
    // caused the rollback.
    try {
      suites.RestoreWorkflowSelection(saved, savedLayer);
    } catch (const std::exception& e) {
      note += std::string("；") + e.what();
    }
    // After a clean rollback the original exception goes on with its type intact.
    if (note.empty()) throw;
    // Rethrown here only to reach its message. The cleanup notes are appended and the result is a
    // runtime error; something not derived from std::exception passes through without them.
    try {
      throw;
    } catch (const std::exception& e) {
      throw std::runtime_error(e.what() + note);
    }
  }
  return ResultData(params, input, bleedOutline, engine, run);
}

}  // namespace pexa
