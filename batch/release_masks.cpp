/*
 * Removes rectangular clip masks that hide nothing, or next to nothing, and keeps their groups.
 * Answer scans the document into a MaskScan and, unless it is a dry run, passes that to
 * ReleaseMaskCandidates. The walk judges inner groups before outer ones, so an outer mask is
 * tested against contents whose own masks are about to go. Text that seems to stick out takes two
 * passes: the first scan queues it, its glyphs are measured into the shared context, and a second
 * scan judges again. An error during the changes is answered with an undo.
 */
#include "batch/release_masks.h"

#include <exception>
#include <iomanip>
#include <locale>
#include <sstream>

#include "artwork/art/art_state.h"
#include "batch/services.h"
#include "core/errors.h"
#include "core/json/json_parser.h"
#include "core/json/json_request.h"
#include "core/json/json_writer.h"
#include "core/log.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"
#include "core/versioned_calls/document_calls.h"
#include "core/versioned_calls/undo_calls.h"
#include "platform/win32.h"
#include "sdk/suites/ai_art_style.h"
#include "sdk/suites/ai_group.h"
#include "sdk/suites/ai_isolation_mode.h"
#include "sdk/suites/ai_layer.h"
#include "sdk/suites/ai_mask.h"
#include "sdk/suites/ai_path_style.h"

namespace pexa {
namespace {

constexpr int kMaxDepth = 128;
constexpr int64_t kMaxVisited = 500000;
constexpr size_t kMaxChildren = 500000;
constexpr size_t kMaxDetails = 8;
// The protocol, revision and backend values are written out again in Answer's success reply, and
// the revision in its log line too; change them together.
constexpr char kProbe[] = R"({"type":"success","data":{"protocol":1,"revision":7,"backend":"rur"}})";

const AILayerSuite* Layers(const ReleaseMasksContext& c) { return c.layer.As<AILayerSuite>(); }
const AIGroupSuite* Groups(const ReleaseMasksContext& c) { return c.group.As<AIGroupSuite>(); }

// Visits one object and the groups below it, adding to `scan` as it goes. It reads the document
// without changing it.
void WalkMaskCandidates(ReleaseMasksContext& c, AIArtHandle art, MaskScan& scan, int depth, bool toleranceAllowed) {
  RequireOrThrow(depth <= kMaxDepth && ++scan.visited <= kMaxVisited, "文档层级或对象数量过多，未执行释放");
  // A locked or hidden object counts as one skip, however much it contains.
  if ((ReadArtStateFlags(c.Art(), art) & (kArtLocked | kArtHidden)) != 0) {
    ++scan.skipped;
    return;
  }
  ASBoolean layerGroup = 0;
  ThrowIfSdkError(HostCall(c.Art(), &AIArtSuite::IsContainerType, art, &layerGroup), "读取图层编组状态失败");
  // For a layer's own group the state sits on the layer, so its visibility and editability are
  // read from there in addition to the flags above.
  if (layerGroup) {
    AILayerHandle layer = nullptr;
    ThrowIfSdkError(HostCall(c.Art(), &AIArtSuite::GetLayerOfArt, art, &layer), "读取所属图层失败");
    ASBoolean visible = 0, editable = 0;
    ThrowIfSdkError(HostCall(Layers(c), &AILayerSuite::GetLayerVisible, layer, &visible), "读取图层可见性失败");
    ThrowIfSdkError(HostCall(Layers(c), &AILayerSuite::GetLayerEditable, layer, &editable), "读取图层编辑状态失败");
    if (!visible || !editable) {
      ++scan.skipped;
      return;
    }
  }
  if (ReadArtType(c.Art(), art) != kAIGroupArt) return;
  const std::vector<AIArtHandle> children = CollectGroupChildren(c, art);
  ASBoolean clips = 0;
  ThrowIfSdkError(HostCall(Groups(c), &AIGroupSuite::GetGroupClipped, art, &clips), "读取剪切组失败");
  MaskCandidate candidate;
  std::string reason, detail;
  // A clip group that fails the structure test is not entered, so clip groups nested in it are
  // left as they are and not counted.
  if (clips && !CheckClipGroup(c, art, children, candidate, reason, detail)) {
    scan.Reject(reason, detail);
    return;
  }
  // Tolerance is passed down only through plain groups; once lost, no deeper level gets it back. A
  // clip group that came this far has already passed the plain test in CheckClipGroup.
  const bool childTolerance = toleranceAllowed && (clips || IsAppearancePlain(c, art, nullptr));
  for (AIArtHandle child : children)
    if (ReadArtType(c.Art(), child) == kAIGroupArt) WalkMaskCandidates(c, child, scan, depth + 1, childTolerance);
  // Bounds depend on which inner groups are candidates, and the loop above may just have changed
  // that, so an entry for this group must not outlive it.
  scan.boundsCache.erase(art);
  if (!clips) return;
  if (AreContentsInsideMask(c, children, candidate, scan, reason, detail, toleranceAllowed)) {
    scan.candidates.push_back(candidate);
    // From here on ComputeContentBounds gives this group its unclipped extent, which is what the
    // enclosing groups must be judged by.
    scan.candidateGroups.insert(art);
    if (candidate.approximate) ++scan.approximateCount;
  } else {
    scan.Reject(reason, detail);
  }
}

// Clipping is turned off and the mask's flag cleared, and both are read back, before the path is
// deleted. A host that ignored either call is noticed while the mask still exists.
void ReleaseOne(ReleaseMasksContext& c, const MaskCandidate& m) {
  ThrowIfSdkError(HostCall(Groups(c), &AIGroupSuite::SetGroupClipped, m.group, ASBoolean{0}), "释放剪切组失败");
  ThrowIfSdkError(HostCall(c.Art(), &AIArtSuite::SetArtUserAttr, m.mask, int32_t{kArtIsClipMask}, int32_t{0}),
                  "清除剪切标记失败");
  // Starts at 1, so a call that reports success without filling it in fails the check below.
  ASBoolean clipped = 1;
  ThrowIfSdkError(HostCall(Groups(c), &AIGroupSuite::GetGroupClipped, m.group, &clipped), "校验释放状态失败");
  int32_t attributes = 0;
  ThrowIfSdkError(HostCall(c.Art(), &AIArtSuite::GetArtUserAttr, m.mask, int32_t{kArtIsClipMask}, &attributes),
                  "校验释放状态失败");
  RequireOrThrow(!clipped && (attributes & kArtIsClipMask) == 0, "宿主未解除剪切状态");
  ThrowIfSdkError(HostCall(c.Art(), &AIArtSuite::DisposeArt, m.mask), "移除冗余蒙版路径失败");
  AIArtHandle first = nullptr;
  ThrowIfSdkError(HostCall(c.Art(), &AIArtSuite::GetArtFirstChild, m.group, &first), "校验蒙版移除结果失败");
  // The former second child must now come first, or nothing if the mask was alone. Releasing an
  // inner mask leaves its group in place, so the handle noted during the scan still fits for outer
  // groups.
  RequireOrThrow(first == m.secondChild, "宿主未正确移除冗余蒙版路径");
}

// Fifteen digits print 0.1 as 0.1; seventeen would give 0.10000000000000001. The classic locale
// prevents decimal commas and digit grouping, which would break the JSON.
std::string Number(double v) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << std::setprecision(15) << v;
  return out.str();
}

std::string Answer(const SPBasicSuite* basic, AIScriptMessage* message, uint64_t start) {
  const std::string payload = HostString::ReadUtf8(message->input);
  const JsonValue request = JsonParser(payload, kDefaultJsonMaxBytes, kDefaultJsonMaxValues).Parse();
  RequireOnlyKeys(request, "protocol|probe|dryRun");
  RequireOrThrow(AsJsonNumber(RequireMember(request, "protocol")) == 1, "不支持的释放蒙版协议");
  // Answered before the context is built, so a probe needs neither the suites nor an open
  // document.
  if (OptionalBool(request, "probe", false)) return kProbe;
  ReleaseMasksContext context(basic);
  MaskScan scan = ScanDocumentMasks(context);
  const bool dryRun = OptionalBool(request, "dryRun", false);
  // May replace `scan` with the second one, so the numbers below describe the final state. A dry
  // run stops at frame bounds: pendingText then counts text that a real run would measure, and a
  // real run may release more than the dry run lists.
  if (!dryRun) ReleaseMaskCandidates(context, scan);
  JsonValue reasons = MakeJsonArray();
  for (const auto& [reason, count] : scan.reasons) {
    JsonValue r = MakeJsonObject();
    r.members["reason"] = MakeJsonString(reason);
    r.members["count"] = MakeJsonNumber(static_cast<double>(count));
    reasons.items.push_back(std::move(r));
  }
  JsonValue details = MakeJsonArray();
  for (const std::string& d : scan.details) {
    details.items.push_back(MakeJsonString(d));
    WriteLogLine(("Release Masks revision=7 retained: " + d).c_str());
  }
  const size_t count = scan.candidates.size();
  const std::string msg = dryRun       ? "只读检查完成"
                          : count == 0 ? "未找到可安全释放的冗余矩形蒙版"
                                       : "已释放 " + std::to_string(count) + " 个冗余蒙版，保留原编组";
  return R"({"type":"success","msg":)" + QuoteJsonString(msg) +
         R"(,"data":{"protocol":1,"revision":7,"backend":"rur","released":)" + Number(dryRun ? 0.0 : double(count)) +
         R"(,"candidates":)" + Number(double(count)) + R"(,"retained":)" + Number(double(scan.retained)) +
         R"(,"skipped":)" + Number(double(scan.skipped)) + R"(,"pendingText":)" +
         Number(double(scan.pendingText.size())) + R"(,"measuredText":)" +
         Number(double(context.measuredText.size())) + R"(,"approximateMasks":)" +
         Number(double(scan.approximateCount)) + R"(,"edgeToleranceMm":)" + Number(0.1) + R"(,"edgeTolerancePt":)" +
         Number(kMaskEdgeTolerancePt) + R"(,"edgeToleranceRatio":)" + Number(kMaskEdgeToleranceRatio) +
         R"(,"reasons":)" + SerializeJson(reasons, 12) + R"(,"details":)" + SerializeJson(details, 12) +
         R"(,"durationMs":)" + Number(double(GetTickCount64() - start)) + "}}";
}

}  // namespace

ReleaseMasksContext::ReleaseMasksContext(const SPBasicSuite* basic)
    : basic(basic),
      art(basic),
      path(basic),
      document(basic),
      undo(basic),
      isolation(basic),
      layer(basic, kAILayerSuite, kAILayerSuiteVersion),
      group(basic, kAIGroupSuite, kAIGroupSuiteVersion),
      pathStyle(basic, kAIPathStyleSuite, kAIPathStyleSuiteVersion13),
      artStyle(basic, kAIArtStyleSuite, kAIArtStyleSuiteVersion),
      mask(basic, kAIMaskSuite, kAIMaskSuiteVersion) {}

// Totals and reasons count each rejection, while detail lines stop after eight to keep the reply
// and the log short.
void MaskScan::Reject(const std::string& reason, const std::string& detail) {
  ++retained;
  ++reasons[reason];
  if (details.size() < kMaxDetails) details.push_back(reason + "; " + detail);
}

std::vector<AIArtHandle> CollectGroupChildren(const ReleaseMasksContext& c, AIArtHandle group) {
  std::vector<AIArtHandle> out;
  AIArtHandle child = nullptr;
  ThrowIfSdkError(HostCall(c.Art(), &AIArtSuite::GetArtFirstChild, group, &child), "读取编组失败");
  while (child != nullptr) {
    // Also ends the loop if the sibling chain should run in a circle.
    RequireOrThrow(out.size() < kMaxChildren, "编组对象过多，未执行释放");
    out.push_back(child);
    ThrowIfSdkError(HostCall(c.Art(), &AIArtSuite::GetArtSibling, child, &child), "读取编组成员失败");
  }
  return out;
}

// Starts from an empty MaskScan each time, so cached bounds and counts do not carry over. Measured
// glyphs do, because they live in the context.
MaskScan ScanDocumentMasks(ReleaseMasksContext& c) {
  RequireOrThrow(!HostCall(c.isolation.As<AIIsolationModeSuite>(), &AIIsolationModeSuite::IsInIsolationMode),
                 "请先退出隔离模式，再释放文档蒙版");
  AIDocumentHandle document = nullptr;
  ThrowIfSdkError(QueryCurrentDocument(c.document, &document), "读取当前文档失败");
  RequireOrThrow(document != nullptr, "请先打开一个文档");
  MaskScan scan;
  AILayerHandle layer = nullptr;
  ThrowIfSdkError(HostCall(Layers(c), &AILayerSuite::GetFirstLayer, &layer), "读取文档图层失败");
  while (layer != nullptr) {
    AIArtHandle group = nullptr;
    ThrowIfSdkError(HostCall(c.Art(), &AIArtSuite::GetFirstArtOfLayer, layer, &group), "读取图层对象失败");
    // Each layer starts at depth 0 with tolerance allowed; the groups on the way down may withdraw
    // it.
    if (group != nullptr) WalkMaskCandidates(c, group, scan, 0, true);
    ThrowIfSdkError(HostCall(Layers(c), &AILayerSuite::GetNextLayer, layer, &layer), "读取下一图层失败");
  }
  return scan;
}

void ReleaseMaskCandidates(ReleaseMasksContext& c, MaskScan& scan) {
  // With nothing to release or measure the undo text is not set and the document is left alone.
  if (scan.candidates.empty() && scan.pendingText.empty()) return;
  HostString undoText("释放蒙版"), redoText("重做释放蒙版");
  ThrowIfSdkError(HostCall(c.undo.As<AIUndoSuite>(), &AIUndoSuite::SetUndoText, undoText.get(), redoText.get()),
                  "设置撤销记录失败");
  try {
    if (!scan.pendingText.empty()) {
      for (AIArtHandle text : scan.pendingText) MeasureTextGlyphs(c, text);
      // Needed because the first scan judged this text by its frame. With the glyph bounds, groups
      // rejected before may become candidates, and so may the groups around them.
      scan = ScanDocumentMasks(c);
      if (scan.candidates.empty()) {
        // The measuring was the only change so far; undoing it keeps a run that releases nothing
        // from leaving an edit behind.
        ThrowIfSdkError(UndoTransaction(c.undo), "恢复字形测量状态失败");
        return;
      }
    }
    for (const MaskCandidate& m : scan.candidates) ReleaseOne(c, m);
    ThrowIfSdkError(SyncDocument(c.document), "刷新文档失败");
  } catch (const std::exception& e) {
    WriteLogLine(e.what());
    // The result of the undo chooses the message: if it failed, the user is told to undo by hand;
    // if it worked, the original error is passed on with a note that the batch was reverted.
    if (UndoTransaction(c.undo) != kNoErr) throw std::runtime_error("释放蒙版失败，自动恢复失败，请立即撤销并检查文档");
    throw std::runtime_error(std::string(e.what()) + "；本批修改已撤销");
  } catch (...) {
    if (UndoTransaction(c.undo) != kNoErr) throw std::runtime_error("释放蒙版失败，自动恢复失败，请立即撤销并检查文档");
    throw std::runtime_error("释放蒙版失败，本批修改已撤销；请查看原生日志");
  }
}

// Except for a null message, this returns kNoErr with success set to true, even after an error.
// Callers have to read the "type" field of the reply to tell the two apart.
ASErr HandleReleaseMasks(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success) {
  if (message == nullptr) return kBadParameterCode;
  const uint64_t start = GetTickCount64();
  try {
    text = Answer(basic, message, start);
  } catch (const std::exception& e) {
    const std::string message = std::string("RUR释放蒙版：") + e.what();
    WriteLogLine(message.c_str());
    text = R"({"type":"error","msg":)" + QuoteJsonString(message) + "}";
  } catch (...) {
    WriteLogLine("Release Masks unexpected error");
    text = R"({"type":"error","msg":"释放蒙版发生异常，请检查文档状态"})";
  }
  success = true;
  return kNoErr;
}

}  // namespace pexa
