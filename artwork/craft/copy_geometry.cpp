#include <cmath>
#include <vector>

#include "artwork/craft/craft_suites.h"
#include "artwork/craft/working_copy.h"
#include "core/errors.h"
#include "core/suites/host_call.h"

namespace pexa {
namespace {

constexpr double kCopyTolerance = 1e-7;

// Equal infinities (the bounds of empty art) agree as well.
bool Near(double a, double b) { return a == b || std::fabs(a - b) <= kCopyTolerance; }
bool Near(const AIRealPoint& a, const AIRealPoint& b) { return Near(a.h, b.h) && Near(a.v, b.v); }

}  // namespace

void CraftSuites::VerifyCopyGeometry(AIArtHandle copy, const ArtSnapshotItem& item) const {
  AIRealRect bounds{};
  ThrowIfSdkError(HostCall(Art(), &AIArtSuite::GetArtBoundsWithOptions, copy, nullptr, kNoStrokeBounds, &bounds),
                  "校验 UV 副本位置");
  const HostRect& was = item.bounds;
  RequireOrThrow(Near(bounds.left, was.left) && Near(bounds.top, was.top) && Near(bounds.right, was.right) &&
                     Near(bounds.bottom, was.bottom),
                 "UV 副本边界发生变化");
  if (item.kind != kPathKind && item.kind != kCompoundKind) return;
  const std::vector<AIArtHandle> members = CollectCopyMemberPaths(*this, copy);
  RequireOrThrow(members.size() == item.paths.size(), "UV 副本子路径数量不一致");
  std::vector<AIPathSegment> segments;
  for (size_t i = 0; i < members.size(); ++i) {
    const PathRecord& record = item.paths[i];
    uint16_t count = 0;
    ThrowIfSdkError(HostCall(Path(), &AIPathSuite::GetPathSegmentCount, members[i], &count), "校验 UV 副本锚点数");
    ASBoolean closed = false;
    ThrowIfSdkError(HostCall(Path(), &AIPathSuite::GetPathClosed, members[i], &closed), "校验 UV 副本闭合状态");
    RequireOrThrow(count == record.segments.size() && (closed != 0) == record.closed, "UV 副本路径结构不一致");
    if (count == 0) continue;
    segments.resize(count);
    ThrowIfSdkError(HostCall(Path(), &AIPathSuite::GetPathSegments, members[i], 0, count, segments.data()),
                    "校验 UV 副本曲线");
    for (size_t j = 0; j < segments.size(); ++j) {
      const AIPathSegment& a = segments[j];
      const AIPathSegment& b = record.segments[j];
      RequireOrThrow(Near(a.p, b.p) && Near(a.in, b.in) && Near(a.out, b.out),
                     "UV 副本锚点或贝塞尔手柄发生变化");
    }
  }
}

}  // namespace pexa
