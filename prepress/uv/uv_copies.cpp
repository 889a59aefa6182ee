/*
 * Walks copied art from parent to child and stops with an exception at the first host failure. One
 * walk clears locks; the other deletes hidden art and guides, then passes up to the parent whether
 * what remains needs coverage sampling. Both bound the nesting depth, so a malformed tree ends in
 * an error instead of endless recursion.
 */
#include "prepress/uv/uv_copies.h"

#include <string>

#include "artwork/craft/craft_host_context.h"
#include "artwork/craft/craft_limits.h"
#include "core/errors.h"
#include "core/suites/host_call.h"
#include "prepress/engine/craft_outline_engine.h"

namespace pexa {

void UnlockUvCopy(const CraftSuites& suites, AIArtHandle art, int depth) {
  RequireOrThrow(depth <= kMaxCraftNesting, "UV 副本层级过深");
  const AIArtSuite* arts = suites.Art();
  int32_t attributes = 0;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtUserAttr, art, kArtLocked, &attributes), "读取 UV 副本锁定状态");
  if ((attributes & kArtLocked) != 0)
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::SetArtUserAttr, art, kArtLocked, 0), "解除 UV 副本的锁定状态");
  for (AIArtHandle child : suites.ListChildArt(art)) UnlockUvCopy(suites, child, depth + 1);
}

// False covers both a deleted copy and a kept one that needs no sampling, so the result does not
// tell whether `art` still exists.
bool CraftOutlineEngine::PruneUvWorkingCopy(AIArtHandle art, AIArtHandle root, int depth) {
  RequireOrThrow(depth < kMaxCraftNesting && IsWithinContainer(*suites_, art, root), "UV 工作副本层级无效");
  const AIArtSuite* arts = suites_->Art();
  int16_t type = 0;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtType, art, &type), "读取 UV 采样类型");
  int32_t attributes = 0;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtUserAttr, art, kArtHidden, &attributes), "读取 UV 可见性");
  ASBoolean guide = 0;
  if (type == kAIPathArt)
    ThrowIfSdkError(HostCall(suites_->Path(), &AIPathSuite::GetPathGuide, art, &guide), "读取 UV 参考线");
  // A hidden container goes with its whole subtree and adds one to skipped, however much it held.
  if ((attributes & kArtHidden) != 0 || guide != 0) {
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::DisposeArt, art), "清理 UV 非印刷副本");
    ++skipped;
    return false;
  }
  bool sample = NeedsCoverageSampling(art, type);
  if (type == kAIRasterArt || type == kAIPlacedArt) ++imagesSampled;
  if (type == kAIPathArt) {
    std::string scratch;
    const AIPathStyle style = suites_->FingerprintPathStyle(art, nullptr, scratch);
    if ((style.fillPaint != 0 && style.fill.color.kind == kGradient) ||
        (style.strokePaint != 0 && style.stroke.color.kind == kGradient))
      sample = true;
  }
  if (type == kAIGroupArt || type == kAICompoundPathArt)
    for (AIArtHandle child : suites_->ListChildArt(art))
      if (PruneUvWorkingCopy(child, root, depth + 1)) sample = true;
  return sample;
}

}  // namespace pexa
