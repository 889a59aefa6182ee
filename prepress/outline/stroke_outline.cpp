// Stroke outlines: the band a stroked path covers, cut into its dashes, as a region.
#include "prepress/outline/stroke_outline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "artwork/clip/clipper.h"
#include "artwork/craft/craft_suites.h"
#include "artwork/geometry/contour_walk.h"
#include "artwork/geometry/polygon_ops.h"
#include "artwork/geometry/primitives.h"
#include "core/errors.h"
#include "core/suites/host_call.h"
#include "prepress/engine/craft_outline_engine.h"

namespace pexa {
namespace {

constexpr int kMaxStrokeDepth = 70;
constexpr double kTiny = 1e-10;
constexpr double kMinPatternLength = 1e-8;
constexpr double kSamePointSquared = 1e-16;

double PolylineLength(const clip::PathD& line, bool closed) {
  if (closed) return ClosedPolylineLength(line);
  double length = 0;
  for (size_t j = 1; j < line.size(); ++j) length += PointDistance(line[j - 1], line[j]);
  return length;
}

clip::JoinType JoinOf(int32_t join) {
  switch (join) {
    case kAIRoundJoin: return clip::JoinType::Round;
    case kAIBevelJoin: return clip::JoinType::Bevel;
    default: return clip::JoinType::Miter;
  }
}

clip::EndType CapOf(int32_t cap) {
  switch (cap) {
    case kAIRoundCap: return clip::EndType::Round;
    case kAIProjectingCap: return clip::EndType::Square;
    default: return clip::EndType::Butt;
  }
}

}  // namespace

DashedStroke WalkDashes(const clip::PathD& polyline, bool closed, std::span<const double> pattern, double offset,
                        bool dots) {
  std::vector<double> lengths(pattern.begin(), pattern.end());
  double total = 0;
  for (double length : lengths) {
    RequireOrThrow(std::isfinite(length) && length >= 0, "虚线长度无效");
    total += length;
  }
  if (lengths.size() % 2 == 1) {
    lengths.insert(lengths.end(), pattern.begin(), pattern.end());
    total *= 2;
  }
  RequireOrThrow(total > kMinPatternLength, "虚线的线段和间隔不能全为零");
  const size_t n = lengths.size();

  double phase = std::fmod(offset, total);
  if (phase < 0) phase += total;
  if (!std::isfinite(phase)) phase = 0;  // an offset of no value starts the pattern at its start
  // Every cycle of the pattern the path reaches lays all its dashes, drawn or not; counted
  // before the walk, so neither the pieces nor the time can grow without bound.
  const double cycles = std::floor((phase + PolylineLength(polyline, closed)) / total) + 1;
  RequireOrThrow(cycles * static_cast<double>(n / 2) <= kMaxDashPieces, "描边虚线过密，请先扩展描边后再生成");

  size_t i = 0;
  for (size_t guard = 0; guard < n && (phase > lengths[i] || (lengths[i] > 0 && phase >= lengths[i])); ++guard) {
    phase -= lengths[i];
    i = (i + 1) % n;
  }
  double remaining = lengths[i] - phase;

  clip::PathD points = polyline;
  if (closed && !points.empty()) points.push_back(points.front());
  DashedStroke result;
  clip::PathsD& pieces = result.pieces;
  clip::PathD piece;
  // Whether the walk is still in the dash it started in.
  bool firstDash = i % 2 == 0;
  for (size_t j = 1; j < points.size(); ++j) {
    const clip::PointD a = points[j - 1];
    const clip::PointD b = points[j];
    const double e = PointDistance(a, b);
    if (e < kTiny) continue;
    double s = 0;
    while (s < e - kTiny) {
      if (remaining > kTiny) {
        const double step = std::min(remaining, e - s);
        if (i % 2 == 0) {
          if (piece.empty()) piece.push_back(LerpPoint(a, b, s / e));
          piece.push_back(LerpPoint(a, b, (s + step) / e));
        }
        s += step;
        remaining -= step;
        continue;
      }
      firstDash = false;
      if (i % 2 == 0 && lengths[i] <= kTiny && dots) pieces.push_back({LerpPoint(a, b, s / e)});
      if (piece.size() > 1) pieces.push_back(piece);
      piece.clear();
      i = (i + 1) % n;
      remaining = lengths[i];
    }
  }
  if (piece.size() > 1) pieces.push_back(std::move(piece));

  if (!closed) {
    // A dot due right at the end of the path, where the walk stops before it.
    const size_t next = (i + 1) % n;
    if (remaining <= kTiny && next % 2 == 0 && lengths[next] <= kTiny && dots && !polyline.empty())
      pieces.push_back({polyline.back()});
    return result;
  }
  if (firstDash && pieces.size() == 1 && pieces[0].size() > 1) {
    pieces[0].pop_back();  // the start again
    result.ring = true;
    return result;
  }
  // A dash across the start of a closed path is one piece.
  if (pieces.size() >= 2 && pieces.front().size() > 1 && pieces.back().size() > 1 &&
      PointDistanceSquared(pieces.front().front(), pieces.back().back()) < kSamePointSquared) {
    clip::PathD joined = std::move(pieces.back());
    pieces.pop_back();
    joined.insert(joined.end(), pieces.front().begin() + 1, pieces.front().end());
    pieces.front() = std::move(joined);
  }
  return result;
}

clip::PathsD CraftOutlineEngine::OutlineStroke(AIArtHandle art, const AIStrokeStyle& stroke, int depth) {
  RequireOrThrow(depth < kMaxStrokeDepth, "描边轮廓层级过深");
  if (!(stroke.width > 0)) return {};
  int16_t type = 0;
  ThrowIfSdkError(HostCall(suites_->Art(), &AIArtSuite::GetArtType, art, &type), "读取描边路径类型");
  if (type != kAIPathArt) {
    clip::PathsD region;
    for (AIArtHandle child : suites_->ListChildArt(art)) region = UnionPathSets(region, OutlineStroke(child, stroke, depth + 1));
    return region;
  }
  ASBoolean closedFlag = 0;
  ThrowIfSdkError(HostCall(suites_->Path(), &AIPathSuite::GetPathClosed, art, &closedFlag), "读取描边闭合状态");
  const bool closed = closedFlag != 0;
  clip::PathD line = ReadPathPolygon(art, closed);
  if (line.size() < 2) return {};

  const clip::JoinType join = JoinOf(stroke.join);
  const clip::EndType cap = CapOf(stroke.cap);
  const double miterLimit = std::max(1.0, stroke.miterLimit);
  const double delta = stroke.width / 2;
  const int16_t count = stroke.dash.length;
  if (count == 0)
    return clip::InflatePaths({line}, delta, join, closed ? clip::EndType::Joined : cap, miterLimit, kClipperPrecision,
                              arcTolerance_);
  RequireOrThrow(count > 0 && count <= kMaxDashComponents, "虚线长度无效");
  const DashedStroke dashed = WalkDashes(line, closed, std::span<const double>(stroke.dash.array, count),
                                         stroke.dash.offset, cap != clip::EndType::Butt);
  if (dashed.pieces.empty()) return {};
  return clip::InflatePaths(dashed.pieces, delta, join, dashed.ring ? clip::EndType::Joined : cap, miterLimit,
                            kClipperPrecision, arcTolerance_);
}

}  // namespace pexa
