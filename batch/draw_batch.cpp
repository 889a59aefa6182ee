/*
 * Turns a JSON request into stroked paths inside a target group. The whole request is parsed and
 * limited first, then the target is found and the current path style read, and only then is the
 * document written to. DrawOne creates, fills in, styles and reads back one path at a time, noting
 * each handle in a list shared with DrawPathBatch. If any of these steps throws, that list is what
 * gets disposed of before the error goes on.
 */
#include "batch/draw_batch.h"

#include <cmath>
#include <exception>

#include "batch/color_json.h"
#include "batch/draw_target.h"
#include "batch/path_snapshot.h"
#include "batch/path_suites.h"
#include "core/errors.h"
#include "core/json/json_request.h"
#include "core/suites/host_call.h"
#include "core/suites/palette_suite_bundle.h"
#include "core/versioned_calls/path_calls.h"

namespace pexa {
namespace {

constexpr double kPointTolerance = 0.001;
constexpr double kWidthTolerance = 0.001;
constexpr double kMaxStrokeWidth = 1000;
constexpr size_t kMinPathPoints = 2;
constexpr int16_t kInsideBottom = 4;

// A missing direction takes the anchor's position, so a point given as an anchor alone has no
// curve on either side; it is a corner unless the request says otherwise.
AIPathSegment ParsePoint(const JsonValue& point) {
  RequireOnlyKeys(point, "anchor|leftDirection|rightDirection|corner");
  AIPathSegment s{};
  s.p = ParsePathPoint(RequireMember(point, "anchor"));
  s.in = HasMember(point, "leftDirection") ? ParsePathPoint(RequireMember(point, "leftDirection")) : s.p;
  s.out = HasMember(point, "rightDirection") ? ParsePathPoint(RequireMember(point, "rightDirection")) : s.p;
  s.corner = OptionalBool(point, "corner", true) ? 1 : 0;
  return s;
}

// One created path checked against its spec.
void Verify(const PathSuites& suites, const PathStyleSuiteRef& styles, AIArtHandle path, const DrawPathSpec& spec) {
  AIPathStyle style{};
  ASBoolean first = 0, second = 0;
  ThrowIfSdkError(GetPathStyle(styles, path, &style, &first, &second), "Verify drawn style");
  // `second` is checked because DrawOne passes 1 in that place when it sets the style.
  RequireOrThrow(!style.fillPaint && style.strokePaint && second &&
                     std::fabs(style.stroke.width - spec.strokeWidth) <= kWidthTolerance,
                 "Created stroke style mismatch");
  uint16_t count = 0;
  ThrowIfSdkError(HostCall(suites.path.As<AIPathSuite>(), &AIPathSuite::GetPathSegmentCount, path, &count),
                  "Verify created point count");
  RequireOrThrow(count == spec.segments.size(), "Created path count mismatch");
  ASBoolean closed = 0;
  ThrowIfSdkError(GetPathClosed(suites.path, path, &closed), "Verify drawn path closure");
  RequireOrThrow((closed != 0) == spec.closed, "Created path closure mismatch");
  std::vector<AIPathSegment> read(count);
  ThrowIfSdkError(GetPathSegments(suites.path, path, 0, count, read.data()), "Verify drawn geometry");
  for (size_t i = 0; i < read.size(); ++i) {
    const AIPathSegment& a = read[i];
    const AIPathSegment& b = spec.segments[i];
    RequireOrThrow(PathPointsClose(a.p, b.p) && PathPointsClose(a.in, b.in) && PathPointsClose(a.out, b.out) &&
                       (a.corner != 0) == (b.corner != 0),
                   "Created path geometry mismatch");
  }
}

AIArtHandle DrawOne(const PathSuites& suites, const PathStyleSuiteRef& styles, AIArtHandle target,
                    const AIPathStyle& current, const DrawPathSpec& spec, std::vector<AIArtHandle>* created) {
  AIArtHandle path = nullptr;
  const ASErr code = HostCall(suites.Art(), &AIArtSuite::NewArt, kAIPathArt, kInsideBottom, target, &path);
  // The handle is recorded before the error code is looked at, so a path returned along with an
  // error is still disposed of. The target itself must not enter the list, or cleanup would delete
  // the group.
  RequireOrThrow(path == nullptr || path != target, "Invalid drawn path ownership");
  if (path != nullptr) created->push_back(path);
  ThrowIfSdkError(code, "Create batch path");
  RequireOrThrow(path != nullptr, "Missing created path");
  // ParseDrawPaths holds a path to 30000 points, which fits 16 bits.
  const auto count = static_cast<uint16_t>(spec.segments.size());
  ThrowIfSdkError(SetPathSegmentCount(suites.path, path, count), "Allocate path points");
  ThrowIfSdkError(SetPathSegments(suites.path, path, 0, count, spec.segments.data()), "Write path points");
  ThrowIfSdkError(SetPathClosed(suites.path, path, spec.closed ? 1 : 0), "Set path closure");
  // The copy keeps the current style's values for whatever is not set below, such as stroke
  // settings other than colour and width.
  AIPathStyle style = current;
  style.fillPaint = 0;
  style.strokePaint = 1;
  style.stroke.color = spec.strokeColor;
  style.stroke.width = spec.strokeWidth;
  ThrowIfSdkError(SetPathStyle(styles, path, &style, 0, 1), "Set drawn path style");
  ThrowIfSdkError(HostCall(suites.Art(), &AIArtSuite::SetArtUserAttr, path, kArtSelected, 0), "Deselect created path");
  Verify(suites, styles, path, spec);
  return path;
}

}  // namespace

// 10 and 10.0009 match, 10 and 10.002 do not; a NaN coordinate matches nothing, since its
// comparison is false.
bool PathPointsClose(const AIRealPoint& a, const AIRealPoint& b) {
  return std::fabs(a.h - b.h) <= kPointTolerance && std::fabs(a.v - b.v) <= kPointTolerance;
}

std::vector<DrawPathSpec> ParseDrawPaths(const SPBasicSuite* basic, const JsonValue& request) {
  RequireOrThrow(HasMember(request, "paths"), "Invalid draw path batch");
  const JsonValue& paths = RequireMember(request, "paths");
  RequireOrThrow(paths.kind == JsonKind::kArray && !paths.items.empty() && paths.items.size() <= kMaxDrawPaths,
                 "Invalid draw path batch");
  PaletteSuiteBundle bundle(basic);
  std::vector<DrawPathSpec> specs;
  specs.reserve(paths.items.size());
  size_t total = 0;
  for (const JsonValue& path : paths.items) {
    RequireOnlyKeys(path, "points|closed|strokeWidth|strokeColor");
    DrawPathSpec spec;
    spec.closed = OptionalBool(path, "closed", false);
    spec.strokeWidth = OptionalNumber(path, "strokeWidth", 1);
    RequireOrThrow(std::isfinite(spec.strokeWidth) && spec.strokeWidth >= 0 && spec.strokeWidth <= kMaxStrokeWidth,
                   "Invalid stroke width");
    spec.strokeColor = ParseColorJson(bundle, RequireMember(path, "strokeColor"));
    // A path here has no fill, so without a stroke colour it would not show.
    RequireOrThrow(spec.strokeColor.kind != kNoneColor, "Draw stroke requires a color");
    const bool listed = HasMember(path, "points") && RequireMember(path, "points").kind == JsonKind::kArray;
    const size_t count = listed ? RequireMember(path, "points").items.size() : 0;
    // The point limit holds for the batch, not only for a path: after 29999 points a path of 2 is
    // refused. A `points` member that is absent or not an array fails the same check.
    RequireOrThrow(listed && count >= kMinPathPoints && count <= kMaxDrawPoints && total + count <= kMaxDrawPoints,
                   "Draw batch exceeds 30000 points");
    total += count;
    for (const JsonValue& point : RequireMember(path, "points").items) spec.segments.push_back(ParsePoint(point));
    specs.push_back(std::move(spec));
  }
  return specs;
}

size_t DrawPathBatch(const SPBasicSuite* basic, const JsonValue& request, bool* writeAttempted, bool* cleaned) {
  PathSuites suites(basic);
  PathStyleSuiteRef styles(basic);
  // Parsing comes before the target search, so a malformed request throws with writeAttempted
  // untouched.
  const std::vector<DrawPathSpec> specs = ParseDrawPaths(basic, request);
  AIArtHandle target = FindDrawTarget(suites, basic, request);
  AIPathStyle current{};
  AIPathStyleMap map{};
  ASBoolean first = 0, second = 0;
  ThrowIfSdkError(GetCurrentPathStyle(styles, &current, &map, &first, &second), "Read current drawing style");
  std::vector<AIArtHandle> created;
  // Reserving room now means push_back in DrawOne cannot run out of memory after a path exists,
  // which would lose its handle.
  created.reserve(specs.size());
  try {
    for (const DrawPathSpec& spec : specs) {
      *writeAttempted = true;
      DrawOne(suites, styles, target, current, spec, &created);
    }
  } catch (...) {
    *cleaned = true;
    // One failed disposal clears the flag but the loop goes on, so as many paths as possible are
    // removed.
    for (AIArtHandle path : created)
      if (HostCall(suites.Art(), &AIArtSuite::DisposeArt, path) != kNoErr) *cleaned = false;
    // An incomplete cleanup replaces the original error; otherwise that error is rethrown.
    if (!*cleaned) throw std::runtime_error("Batch draw cleanup failed; inspect artwork and undo");
    throw;
  }
  return created.size();
}

}  // namespace pexa
