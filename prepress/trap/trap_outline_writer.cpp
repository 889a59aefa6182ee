#include "prepress/trap/trap_outline_writer.h"

#include <vector>

#include "artwork/craft/craft_host_context.h"
#include "artwork/craft/craft_suites.h"
#include "artwork/geometry/primitives.h"
#include "core/errors.h"
#include "core/suites/host_call.h"
#include "prepress/engine/craft_outline_engine.h"
#include "prepress/engine/outline_path_style.h"

namespace pexa {
namespace {

AIArtHandle NewArtInside(const CraftSuites& suites, int16_t type, AIArtHandle container, const char* stage) {
  AIArtHandle made = nullptr;
  ThrowIfSdkError(HostCall(suites.Art(), &AIArtSuite::NewArt, type, kPlaceInsideOnBottom, container, &made), stage);
  return made;
}

// Fill painted with the colour, the overprint as asked, no stroke, every other field zero.
AIPathStyle TrapStyle(const AIColor& color, bool overprint) {
  AIPathStyle style{};
  style.fillPaint = 1;
  style.fill.color = color;
  style.fill.overprint = overprint ? 1 : 0;
  return style;
}

void WriteMember(CraftSuites& suites, AIArtHandle path, const clip::PathD& points, const AIPathStyle& style) {
  std::vector<AIPathSegment> segments;
  segments.reserve(points.size());
  for (const clip::PointD& p : points) {
    const AIRealPoint anchor{p.x, p.y};
    segments.push_back({anchor, anchor, anchor, 1});
  }
  const auto count = static_cast<uint16_t>(points.size());
  const AIPathSuite* pathSuite = suites.Path();
  ThrowIfSdkError(HostCall(pathSuite, &AIPathSuite::SetPathSegmentCount, path, count), "设置陷印锚点数");
  ThrowIfSdkError(HostCall(pathSuite, &AIPathSuite::SetPathSegments, path, 0, count, segments.data()), "写入陷印轮廓");
  ThrowIfSdkError(HostCall(pathSuite, &AIPathSuite::SetPathClosed, path, 1), "闭合陷印轮廓");
  ThrowIfSdkError(HostCall(suites.PathStyle(), &AIPathStyleSuite::SetArtStyle, path, &style), "设置陷印／回拉油墨");
}

void VerifyMember(CraftSuites& suites, CraftOutlineEngine& engine, AIArtHandle path, const clip::PathD& points,
                  const AIColor& color, bool overprint) {
  const AIPathStyle read = ReadOutlinePathStyle(suites, path);
  RequireOrThrow(read.fillPaint != 0 && (read.fill.overprint != 0) == overprint && read.strokePaint == 0 &&
                     suites.SameInkColor(color, read.fill.color),
                 "陷印油墨或回拉挖空设置未生效");
  const clip::PathD written = engine.ReadPathPolygon(path, true);
  RequireOrThrow(written.size() == points.size(), "陷印路径写入数量不完整");
  for (size_t i = 0; i < points.size(); ++i)
    RequireOrThrow(PointDistanceSquared(written[i], points[i]) < 1e-12, "陷印路径写入坐标不一致");
}

}  // namespace

uint64_t WriteTrapOutlines(CraftSuites& suites, CraftOutlineEngine& engine, AIArtHandle container,
                           const clip::PathsD& paths, const AIColor& color, bool overprint,
                           const TrapDeadline* deadline, AIArtHandle* compoundOut) {
  const AIArtHandle compound = NewArtInside(suites, kAICompoundPathArt, container, "创建陷印复合路径");
  RequireOrThrow(compound != nullptr && IsWithinContainer(suites, compound, container), "陷印输出归属无效");
  const AIPathStyle style = TrapStyle(color, overprint);
  uint64_t count = 0;
  for (const clip::PathD& points : paths) {
    CheckTrapDeadline(deadline);
    if (points.size() < 3) continue;
    RequireOrThrow(points.size() <= kMaxTrapOutlinePoints, "单条陷印轮廓锚点过多，请分区处理");
    const AIArtHandle path = NewArtInside(suites, kAIPathArt, compound, "创建陷印轮廓");
    RequireOrThrow(path != nullptr && IsWithinContainer(suites, path, compound), "陷印路径归属无效");
    WriteMember(suites, path, points, style);
    VerifyMember(suites, engine, path, points, color, overprint);
    ++count;
  }
  RequireOrThrow(count > 0, "陷印轮廓为空");
  if (compoundOut != nullptr) *compoundOut = compound;
  return count;
}

}  // namespace pexa
