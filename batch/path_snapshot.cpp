/*
 * Reads the points of the selected paths that a request describes by shape. The selection is first
 * flattened to a list of paths, then each path is filed in a grid by its left and top edges, then
 * all items are matched, and only then are points read, so a stale or ambiguous item fails before
 * any point is fetched. Records, taken flags and the grid all refer to a path by its position in
 * that one list.
 */
#include "batch/path_snapshot.h"

#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "artwork/selection/top_level_selection.h"
#include "batch/path_suites.h"
#include "core/errors.h"
#include "core/json/json_request.h"
#include "core/suites/host_call.h"
#include "core/versioned_calls/path_calls.h"

namespace pexa {
namespace {

constexpr double kIdentityTolerance = 0.05;
// Dividing by the tolerance keeps cell numbers below 200,000,000 in magnitude, far inside int64_t,
// so the neighbour offsets cannot overflow.
constexpr double kMaxCoordinate = 10000000;
constexpr int kMaxDepth = 128;
constexpr size_t kMaxVisited = 50000;
constexpr uint16_t kMaxPointState = 7;

struct SnapshotLimits {
  size_t paths;
  size_t points;
};
constexpr SnapshotLimits kPlain{5000, 30000};
constexpr SnapshotLimits kExact{10000, 150000};

struct PathIdentityRecord {
  AIArtHandle art = nullptr;
  double bounds[4] = {0, 0, 0, 0};  // left, top, right, bottom as the host answers them
  uint16_t segments = 0;
  ASBoolean closed = 0;
};

struct CellKey {
  int64_t x;
  int64_t y;
  bool operator==(const CellKey&) const = default;
};
// The multiplier makes the two halves unequal. With a plain exclusive or, every cell whose x
// equals its y would hash to 0.
struct CellHash {
  size_t operator()(const CellKey& k) const {
    return std::hash<int64_t>()(k.x) ^ (std::hash<int64_t>()(k.y) * 0x9E3779B97F4A7C15ULL);
  }
};
using IdentityIndex = std::unordered_map<CellKey, std::vector<size_t>, CellHash>;

// Walks depth first and appends paths in the order met. The visited set is shared by all roots, so
// a path reached both directly and through its group is listed once.
void CollectSelectedPaths(const PathSuites& suites, AIArtHandle art, std::vector<AIArtHandle>* paths,
                          std::unordered_set<AIArtHandle>* visited, int depth, size_t pathLimit) {
  // The visited set also counts containers and objects of other types, so this bound can stop a
  // selection that holds few paths.
  RequireOrThrow(depth <= kMaxDepth && visited->size() < kMaxVisited, "Path selection exceeds traversal limit");
  if (!visited->insert(art).second) return;
  int16_t type = 0;
  ThrowIfSdkError(HostCall(suites.Art(), &AIArtSuite::GetArtType, art, &type), "Read path type");
  if (type == kAIPathArt) {
    RequireOrThrow(paths->size() < pathLimit, "Path selection exceeds path limit");
    paths->push_back(art);
    return;
  }
  // Objects of other types are passed over without an error; they only use up a place in the
  // visited set.
  if (type != kAIGroupArt && type != kAICompoundPathArt) return;
  AIArtHandle child = nullptr;
  ThrowIfSdkError(HostCall(suites.Art(), &AIArtSuite::GetArtFirstChild, art, &child), "Read path container");
  while (child != nullptr) {
    CollectSelectedPaths(suites, child, paths, visited, depth + 1, pathLimit);
    ThrowIfSdkError(HostCall(suites.Art(), &AIArtSuite::GetArtSibling, child, &child), "Read path sibling");
  }
}

// Compares one gathered path with one item. The first difference returns false, so the point count
// and closure are read only for a path whose four sides agree. The count must be equal, with no
// tolerance.
bool PathIdentityMatches(const PathIdentityRecord& record, const JsonValue& item) {
  RequireOnlyKeys(item, "bounds|pointCount|closed");
  const JsonValue& bounds = RequireMember(item, "bounds");
  RequireOrThrow(bounds.kind == JsonKind::kArray && bounds.items.size() == 4, "Invalid path bounds");
  for (size_t side = 0; side < 4; ++side)
    if (std::fabs(record.bounds[side] - AsJsonNumber(bounds.items[side])) > kIdentityTolerance) return false;
  if (AsJsonNumber(RequireMember(item, "pointCount")) != record.segments) return false;
  return AsJsonBool(RequireMember(item, "closed")) == (record.closed != 0);
}

// The gathered path an item names; throws when it names none, several, or one already taken.
size_t MatchItem(const std::vector<PathIdentityRecord>& records, const IdentityIndex& index, const JsonValue& item,
                 const std::vector<bool>& taken) {
  RequireOrThrow(HasMember(item, "bounds"), "Invalid path identity bounds");
  const JsonValue& bounds = RequireMember(item, "bounds");
  RequireOrThrow(bounds.kind == JsonKind::kArray && bounds.items.size() == 4, "Invalid path identity bounds");
  const int64_t cx = PathIdentityCell(AsJsonNumber(bounds.items[0]));
  const int64_t cy = PathIdentityCell(AsJsonNumber(bounds.items[1]));
  size_t found = SIZE_MAX;
  // A cell is as wide as the tolerance, so a value within 0.05 lies in the same cell or the next
  // one. A left edge of 0.04 is in cell 0 and 0.06 in cell 1, yet they differ by only 0.02;
  // looking in the home cell alone would miss that path.
  for (int64_t dx = -1; dx <= 1; ++dx) {
    for (int64_t dy = -1; dy <= 1; ++dy) {
      auto cell = index.find({cx + dx, cy + dy});
      if (cell == index.end()) continue;
      for (size_t position : cell->second) {
        if (!PathIdentityMatches(records[position], item)) continue;
        // The scan goes on after the first hit, so two paths that both fit the item cause an error
        // instead of one being picked by its place in the list.
        RequireOrThrow(found == SIZE_MAX, "Ambiguous path identity");
        found = position;
      }
    }
  }
  // Two items that fit the same path fail here on the second one, through its taken flag.
  RequireOrThrow(found != SIZE_MAX && !taken[found], "Path selection changed or duplicated");
  return found;
}

JsonValue ReadPoints(const PathSuites& suites, AIArtHandle path, size_t* total, size_t pointLimit) {
  uint16_t count = 0;
  ThrowIfSdkError(HostCall(suites.path.As<AIPathSuite>(), &AIPathSuite::GetPathSegmentCount, path, &count),
                  "Read path size");
  *total += count;
  // The total runs over all paths of the request and is checked before this path's buffer is
  // allocated.
  RequireOrThrow(*total <= pointLimit, "Path snapshot exceeds point limit");
  std::vector<AIPathSegment> segments(count);
  if (count > 0) ThrowIfSdkError(GetPathSegments(suites.path, path, 0, count, segments.data()), "Read path segments");
  JsonValue points = MakeJsonArray();
  points.items.reserve(count);
  for (uint16_t i = 0; i < count; ++i) {
    uint16_t state = 0;
    ThrowIfSdkError(GetPathSegmentSelected(suites.path, path, i, &state), "Read selected path points");
    RequireOrThrow(state <= kMaxPointState, "Invalid selected path point state");
    JsonValue point = MakeJsonObject();
    point.members["anchor"] = PathPointToJson(segments[i].p);
    point.members["leftDirection"] = PathPointToJson(segments[i].in);
    point.members["rightDirection"] = PathPointToJson(segments[i].out);
    point.members["selected"] = MakeJsonNumber(state);
    point.members["corner"] = MakeJsonBool(segments[i].corner != 0);
    points.items.push_back(std::move(point));
  }
  return points;
}

}  // namespace

// Rounding down keeps cells equally wide across zero: 0.01 gives 0 and -0.01 gives -1, where a
// plain cast would put both in 0. It is used for the document's bounds and the request's alike, so
// a selected path with a bound out of range fails the whole snapshot.
int64_t PathIdentityCell(double x) {
  RequireOrThrow(std::isfinite(x) && std::fabs(x) < kMaxCoordinate, "Invalid path identity bounds");
  return static_cast<int64_t>(std::floor(x / kIdentityTolerance));
}

JsonValue PathPointToJson(const AIRealPoint& point) {
  // JSON has no way to write infinity or NaN, so such a point fails the request.
  RequireOrThrow(std::isfinite(point.h) && std::isfinite(point.v), "Invalid path coordinate");
  JsonValue pair = MakeJsonArray();
  pair.items.push_back(MakeJsonNumber(point.h));
  pair.items.push_back(MakeJsonNumber(point.v));
  return pair;
}

AIRealPoint ParsePathPoint(const JsonValue& value) {
  RequireOrThrow(value.kind == JsonKind::kArray && value.items.size() == 2, "Expected path coordinate pair");
  const double x = AsJsonNumber(value.items[0]);
  const double y = AsJsonNumber(value.items[1]);
  RequireOrThrow(std::isfinite(x) && std::isfinite(y) && std::fabs(x) < kMaxCoordinate && std::fabs(y) < kMaxCoordinate,
                 "Invalid path coordinate");
  return {x, y};
}

JsonValue ReadPathSnapshot(const SPBasicSuite* basic, const JsonValue& request) {
  const bool exact = OptionalBool(request, "exact", false);
  const SnapshotLimits limits = exact ? kExact : kPlain;
  PathSuites suites(basic);
  std::vector<AIArtHandle> roots;
  ThrowIfSdkError(CollectSelectedTopLevelArt(suites.Art(), suites.Matching(), suites.Memory(), &roots),
                  "Read selected path roots");
  std::vector<AIArtHandle> paths;
  std::unordered_set<AIArtHandle> visited;
  for (AIArtHandle root : roots) CollectSelectedPaths(suites, root, &paths, &visited, 0, limits.paths);

  std::vector<PathIdentityRecord> records(paths.size());
  IdentityIndex index;
  for (size_t i = 0; i < paths.size(); ++i) {
    PathIdentityRecord& r = records[i];
    r.art = paths[i];
    AIRealRect b{};
    ThrowIfSdkError(HostCall(suites.Art(), &AIArtSuite::GetArtBounds, r.art, &b), "Read path bounds");
    r.bounds[0] = b.left;
    r.bounds[1] = b.top;
    r.bounds[2] = b.right;
    r.bounds[3] = b.bottom;
    ThrowIfSdkError(HostCall(suites.path.As<AIPathSuite>(), &AIPathSuite::GetPathSegmentCount, r.art, &r.segments),
                    "Read path size");
    ThrowIfSdkError(GetPathClosed(suites.path, r.art, &r.closed), "Read path closure");
    // Only left and top form the key. Paths sharing that corner share a cell, and
    // PathIdentityMatches tells them apart by the other values.
    index[{PathIdentityCell(b.left), PathIdentityCell(b.top)}].push_back(i);
  }

  const JsonValue& items = RequireMember(request, "items");
  RequireOrThrow(items.kind == JsonKind::kArray && !items.items.empty() && items.items.size() <= limits.paths,
                 "Invalid path request");
  // Equal counts, together with the rule that no path is taken twice, mean that every selected
  // path is named.
  RequireOrThrow(!exact || items.items.size() == paths.size(), "Exact snapshot requires the complete source selection");
  std::vector<bool> taken(records.size(), false);
  std::vector<size_t> chosen;
  chosen.reserve(items.items.size());
  for (const JsonValue& item : items.items) {
    const size_t position = MatchItem(records, index, item, taken);
    taken[position] = true;
    chosen.push_back(position);
  }

  JsonValue result = MakeJsonArray();
  size_t total = 0;
  // Paths are read in item order, not selection order, so entry i of the result answers item i.
  for (size_t position : chosen) {
    JsonValue path = MakeJsonObject();
    path.members["points"] = ReadPoints(suites, records[position].art, &total, limits.points);
    result.items.push_back(std::move(path));
  }
  return result;
}

}  // namespace pexa
