/*
 * Gives a quick run its host suites and the means to read, set and verify a selection and to write
 * the reply. A QuickBatchContext is built first, and AcquireSuites must succeed before the
 * selection functions use it. ReadQuickSelection serves both to find the targets of a run and to
 * read back what ApplyQuickSelection selected, so both sides count objects by the same rule for
 * layer groups.
 */
#include "batch/quick_batch_context.h"

#include <unordered_set>

#include "artwork/selection/top_level_selection.h"
#include "artwork/selection/whole_editable.h"
#include "batch/quick_settings.h"
#include "core/errors.h"
#include "core/json/json_writer.h"
#include "core/suites/host_call.h"
#include "core/suites/suite_acquire.h"
#include "core/versioned_calls/document_calls.h"
#include "platform/win32.h"

namespace pexa {

// Also runs when AcquireSuites threw halfway, so some of these pointers may still be null; the
// suites go back in the reverse order of acquiring.
QuickBatchContext::~QuickBatchContext() {
  ReleaseSuite(basic_, kAILayerSuite, kAILayerSuiteVersion, &layer_);
  ReleaseSuite(basic_, kAIMdMemorySuite, kAIMdMemorySuiteVersion, &memory_);
  ReleaseSuite(basic_, kAIMatchingArtSuite, kAIMatchingArtSuiteVersion, &matching_);
  ReleaseHeldSuite(basic_, kAIArtSuite, kAIArtSuiteVersion19, &art_);
}

void QuickBatchContext::AcquireSuites() {
  ThrowIfSdkError(AcquireHeldSuite(basic_, kAIArtSuite, kAIArtSuiteVersion19, &art_), "读取对象接口失败");
  ThrowIfSdkError(AcquireSuite(basic_, kAIMatchingArtSuite, kAIMatchingArtSuiteVersion, &matching_), "读取选区接口失败");
  ThrowIfSdkError(AcquireSuite(basic_, kAIMdMemorySuite, kAIMdMemorySuiteVersion, &memory_), "读取内存接口失败");
  ThrowIfSdkError(AcquireSuite(basic_, kAILayerSuite, kAILayerSuiteVersion, &layer_), "读取图层接口失败");
}

// Adds the art itself unless IsContainerType flags it; a flagged one is not listed, and its fully
// selected children are visited in its place, at any depth.
void CollectLayerGroupObjects(const QuickBatchContext& context, AIArtHandle art, std::vector<AIArtHandle>* list) {
  ASBoolean layerGroup = 0;
  ThrowIfSdkError(HostCall(context.Art(), &AIArtSuite::IsContainerType, art, &layerGroup), "读取图层容器失败");
  if (!layerGroup) {
    list->push_back(art);
    return;
  }
  AIArtHandle child = nullptr;
  ThrowIfSdkError(HostCall(context.Art(), &AIArtSuite::GetArtFirstChild, art, &child), "读取图层对象失败");
  while (child != nullptr) {
    int32_t attributes = 0;
    ThrowIfSdkError(HostCall(context.Art(), &AIArtSuite::GetArtUserAttr, child, kArtFullySelected, &attributes),
                    "读取图层对象选区失败");
    // A child without the fully selected flag is skipped together with its contents.
    if ((attributes & kArtFullySelected) != 0) CollectLayerGroupObjects(context, child, list);
    ThrowIfSdkError(HostCall(context.Art(), &AIArtSuite::GetArtSibling, child, &child), "读取下一个图层对象失败");
  }
}

std::vector<AIArtHandle> ReadQuickSelection(const QuickBatchContext& context) {
  std::vector<AIArtHandle> selected;
  ThrowIfSdkError(CollectSelectedTopLevelArt(context.Art(), context.Matching(), context.Memory(), &selected),
                  "读取选区失败");
  std::vector<AIArtHandle> targets;
  for (AIArtHandle art : selected) CollectLayerGroupObjects(context, art, &targets);
  return targets;
}

void ApplyQuickSelection(const QuickBatchContext& context, const std::vector<AIArtHandle>& objects) {
  ThrowIfSdkError(SyncDocument(context.Documents()), "同步对象失败");
  // Without this, objects selected earlier could stay in the read-back and break the count.
  ThrowIfSdkError(HostCall(context.Matching(), &AIMatchingArtSuite::DeselectAll), "清除旧选区失败");
  // The batch twin of the selection tools' selecting: the same steps on this run's Art suite.
  for (AIArtHandle art : objects) SelectArtTree(context.Art(), art);
  ThrowIfSdkError(SyncDocument(context.Documents()), "同步选区失败");
  const std::vector<AIArtHandle> read = ReadQuickSelection(context);
  // Equal sizes and the membership test below prove the same set so long as neither list repeats a
  // handle; order is not compared.
  RequireOrThrow(read.size() == objects.size(), "选区数量不一致");
  const std::unordered_set<AIArtHandle> wanted(objects.begin(), objects.end());
  for (AIArtHandle art : read) RequireOrThrow(wanted.count(art) != 0, "选区对象不一致");
}

std::string MakeQuickResult(const QuickCloneSettings& settings, uint64_t sourceCount, uint32_t startTick,
                            const std::string& selectionError) {
  // A count of 0 marks a transform run. With 3 sources, a count of 4 reports 12 created and 0
  // transformed, while a count of 0 reports 0 created and 3 transformed.
  const uint64_t k = static_cast<uint64_t>(settings.count);
  const uint64_t n = sourceCount;
  std::string msg = k > 0 ? "已复制 " + std::to_string(k) + " 份（新增 " + std::to_string(n * k) + " 个对象）"
                          : "已变换 " + std::to_string(n) + " 个原对象，未创建副本";
  if (!selectionError.empty()) msg += "，但未能设置选区：" + selectionError;
  JsonValue data = MakeJsonObject();
  data.members["backend"] = MakeJsonString("rur");
  data.members["quickProtocol"] = MakeJsonNumber(1);
  data.members["count"] = MakeJsonNumber(static_cast<double>(k));
  data.members["sourceCount"] = MakeJsonNumber(static_cast<double>(n));
  data.members["created"] = MakeJsonNumber(static_cast<double>(n * k));
  data.members["transformed"] = MakeJsonNumber(static_cast<double>(k == 0 ? n : 0));
  data.members["selectionApplied"] = MakeJsonBool(selectionError.empty());
  data.members["durationMs"] = MakeJsonNumber(static_cast<double>(static_cast<uint32_t>(GetTickCount() - startTick)));
  JsonValue reply = MakeJsonObject();
  // The artwork was changed even if selecting failed, so the reply is a warning and not an error.
  reply.members["type"] = MakeJsonString(selectionError.empty() ? "success" : "warning");
  reply.members["msg"] = MakeJsonString(msg);
  reply.members["data"] = std::move(data);
  return SerializeJson(reply, 12);
}

}  // namespace pexa
