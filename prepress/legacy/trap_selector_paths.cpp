/*
 * Turns host paths into point lists and writes trap strokes back as new paths. A stroke goes
 * through NewPath, SetSegments and SetStyle in that order, and the caller stops at the first
 * failure because the writer has then tried to delete the path. The writer's list of new paths is
 * what TakeBack uses to undo a failed run.
 */
#include "prepress/legacy/trap_selector_paths.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "artwork/art/path_style.h"
#include "core/suites/host_call.h"

namespace pexa {
namespace {

constexpr double kStraightTolerance = 1e-4;
constexpr double kFlattenStep = 0.6;
constexpr int kMinCurvePoints = 2;
constexpr int kMaxCurvePoints = 48;
constexpr double kTrapMiterLimit = 4;

bool Within(TrapPoint a, TrapPoint b, double t) { return std::fabs(a.h - b.h) <= t && std::fabs(a.v - b.v) <= t; }

}  // namespace

// Turns the general runtime error into a type of its own, so that Run can answer with the timeout
// text; otherwise its last handler would return a plain host code.
void CheckTrapSelectorDeadline(const TrapDeadline* deadline) {
  try {
    CheckTrapDeadline(deadline);
  } catch (const std::runtime_error&) {
    throw TrapSelectorTimeout();
  }
}

// Gives an empty list when the path has fewer than two anchors or cannot be read. A closed path
// does not repeat its first point at the end.
std::vector<TrapPoint> FlattenPathToPolygon(const AIPathSuite* paths, AIArtHandle path) {
  std::vector<TrapPoint> points;
  uint16_t n = 0;
  if (HostCall(paths, &AIPathSuite::GetPathSegmentCount, path, &n) != kNoErr || n < 2) return points;
  std::vector<AIPathSegment> segments(n);
  if (HostCall(paths, &AIPathSuite::GetPathSegments, path, uint16_t{0}, n, segments.data()) != kNoErr) return points;
  ASBoolean closed = 0;
  if (HostCall(paths, &AIPathSuite::GetPathClosed, path, &closed) != kNoErr) closed = 0;
  const size_t edges = closed ? n : n - 1u;
  for (size_t i = 0; i < edges; ++i) {
    const AIPathSegment& from = segments[i];
    const AIPathSegment& to = segments[(i + 1) % n];
    points.push_back(from.p);
    // With both handles on their anchors the edge is straight and its start is enough, since the
    // next edge or the final push adds its end.
    if (Within(from.out, from.p, kStraightTolerance) && Within(to.in, to.p, kStraightTolerance)) continue;
    const double length = std::hypot(to.p.h - from.p.h, to.p.v - from.p.v);
    // Steps follow the straight distance between the anchors, not the curve's length. A distance
    // of 10 gives floor(11 / 0.6) = 18 steps and so 17 inner points; 0 is raised to 2 steps, and
    // long edges stop at 48.
    const int k = static_cast<int>(std::clamp(std::floor((length + 1) / kFlattenStep), double{kMinCurvePoints},
                                              double{kMaxCurvePoints}));
    for (int j = 1; j < k; ++j) points.push_back(CubicBezierPoint(from.p, from.out, to.in, to.p, double(j) / k));
  }
  if (!closed) points.push_back(segments[n - 1].p);
  return points;
}

AIArtHandle TrapStrokeWriter::NewPath() {
  // Checked before the path is made, so a timeout here leaves nothing extra behind.
  CheckTrapSelectorDeadline(deadline_);
  AIArtHandle path = nullptr;
  if (HostCall(suites_.art, &AIArtSuite::NewArt, int16_t{kAIPathArt}, int16_t{kPlaceAboveAll}, AIArtHandle{nullptr},
               &path) != kNoErr)
    return nullptr;
  // Listed at once, before it has segments or a style, so that TakeBack also finds a path left
  // half built.
  if (path != nullptr) written_.push_back(path);
  return path;
}

bool TrapStrokeWriter::SetSegments(AIArtHandle path, const std::vector<AIPathSegment>& segments, bool closed) {
  const uint16_t count = static_cast<uint16_t>(segments.size());
  if (HostCall(suites_.path, &AIPathSuite::SetPathSegmentCount, path, count) != kNoErr ||
      HostCall(suites_.path, &AIPathSuite::SetPathSegments, path, uint16_t{0}, count, segments.data()) != kNoErr) {
    Discard(path);
    return false;
  }
  // A path left open or closed against the request still shows the trap.
  (void)HostCall(suites_.path, &AIPathSuite::SetPathClosed, path, ASBoolean{closed});
  return true;
}

bool TrapStrokeWriter::SetStyle(AIArtHandle path, const AIPathStyle& style) {
  if (HostCall(suites_.style, &AIPathStyleSuite::SetPathStyle, path, &style, int32_t{0}, int32_t{0}) != kNoErr) {
    Discard(path);
    return false;
  }
  // Counted last, so Trapped() reports finished strokes and not paths that were begun.
  ++trapped_;
  return true;
}

void TrapStrokeWriter::Discard(AIArtHandle path) {
  // A path the host will not delete stays listed, so that TakeBack tries it once more.
  if (HostCall(suites_.art, &AIArtSuite::DisposeArt, path) != kNoErr) return;
  // A deleted path must leave the list, or TakeBack would hand its dead handle to the host again.
  written_.erase(std::remove(written_.begin(), written_.end(), path), written_.end());
}

void TrapStrokeWriter::TakeBack() {
  // Nothing is left to report to: each path is asked once.
  for (auto it = written_.rbegin(); it != written_.rend(); ++it) (void)HostCall(suites_.art, &AIArtSuite::DisposeArt, *it);
  written_.clear();
  trapped_ = 0;
}

AIPathStyle TrapStrokeStyle(const AIColor& color, double width, int32_t cap, int32_t join) {
  AIPathStyle style;
  // The reset comes first and gives the fields not set below a defined value.
  ResetPathStyle(style);
  style.fillPaint = 0;
  style.strokePaint = 1;
  style.stroke.color = color;
  // Overprinting lets the trap colour print on top of the neighbour instead of knocking it out.
  style.stroke.overprint = 1;
  style.stroke.width = width;
  style.stroke.cap = cap;
  style.stroke.join = join;
  style.stroke.miterLimit = kTrapMiterLimit;
  return style;
}

void WriteTrapStroke(TrapStrokeWriter& writer, const std::vector<TrapPoint>& points, bool closed,
                     const AIColor& color, double width, int32_t join) {
  // One point has no edge to stroke, and the upper limit keeps the 16-bit count in SetSegments
  // from wrapping.
  if (points.size() < 2 || points.size() > UINT16_MAX) return;
  AIArtHandle path = writer.NewPath();
  if (path == nullptr) return;
  std::vector<AIPathSegment> segments;
  segments.reserve(points.size());
  // Both handles sit on the anchor, so the stroke follows the points in straight lines.
  for (const TrapPoint& p : points) segments.push_back(AIPathSegment{p, p, p, 1});
  if (!writer.SetSegments(path, segments, closed)) return;
  (void)writer.SetStyle(path, TrapStrokeStyle(color, width, kAIRoundCap, join));
}

}  // namespace pexa
