/*
 * Groups selected artwork whose pieces touch, directly or through a chain. The payload becomes
 * options, the selected top-level objects become members with bounds, and contact tests on a
 * coarse grid join members in a union-find structure. A further pass may join sets whose boxes lie
 * inside one another. Each resulting set of two or more is then moved into a new group and
 * optionally clipped. A member's index must equal its position in the vector, because the sets,
 * cell ranges and member lookups all use it as a subscript. Grouping comes last, after every
 * bounds read and contact test has succeeded.
 */
#include "batch/smart_group.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <locale>
#include <set>
#include <sstream>
#include <tuple>

#include "artwork/art/clip_bounds.h"
#include "artwork/selection/top_level_selection.h"
#include "batch/services.h"
#include "core/raw_json/raw_json.h"
#include "core/raw_json/text_utilities.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"
#include "core/suites/suite_acquire.h"
#include "core/suites/suite_holder.h"

namespace pexa {
namespace {

constexpr char kUnable[] = "Unable to smart group";
// A range of 64 by 64 cells is exactly 4096 and is still walked cell by cell; 65 by 64 goes over
// and is compared by range instead, so one huge object cannot flood the grid.
constexpr double kMaxCellsPerMember = 4096;
constexpr double kContainMargin = 0.5;

struct CellRange {
  int64_t kx0 = 0, kx1 = 0, ky0 = 0, ky1 = 0;
  // Both ends are inclusive, hence the +1. The arithmetic is in double because clamped indices can
  // span 2e15 on each axis, and that product would overflow int64_t.
  double Count() const { return (double(kx1) - double(kx0) + 1) * (double(ky1) - double(ky0) + 1); }
};

// Cell indices in double, clamped before converting.
int64_t CellIndex(double v, double cell) {
  // Converting an out-of-range double to int64_t is undefined, so the quotient is limited first;
  // 1e15 is still exactly representable in a double.
  constexpr double kLimit = 1e15;
  const double k = std::floor(v / cell);
  return static_cast<int64_t>(std::isnan(k) ? 0 : std::clamp(k, -kLimit, kLimit));
}

CellRange CellsOf(const AIRealRect& r, double cell) {
  // Artwork y grows upward, so top usually has the larger index; min and max put the row range in
  // ascending order for the loops.
  const int64_t top = CellIndex(r.top, cell), bottom = CellIndex(r.bottom, cell);
  return {CellIndex(r.left, cell), CellIndex(r.right, cell), std::min(top, bottom), std::max(top, bottom)};
}

// Zero width or height passes, but an inverted, NaN or infinite rectangle fails. This guards the
// grid arithmetic, which needs real extents.
bool FiniteRect(const AIRealRect& r) {
  return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom) &&
         r.left <= r.right && r.bottom <= r.top;
}

// A compound path is handled by recursing into its children. Any failed read ends the walk; for
// the sibling call this also matters because the handle might not have advanced, and the loop
// could then repeat.
void StripPaint(const AIArtSuite* art, const AIPathStyleSuite* styles, AIArtHandle at) {
  int16_t type = 0;
  if (HostCall(art, &AIArtSuite::GetArtType, at, &type) != kNoErr) return;
  if (type == kAICompoundPathArt) {
    AIArtHandle child = nullptr;
    if (HostCall(art, &AIArtSuite::GetArtFirstChild, at, &child) != kNoErr) return;
    while (child != nullptr) {
      StripPaint(art, styles, child);
      if (HostCall(art, &AIArtSuite::GetArtSibling, child, &child) != kNoErr) return;
    }
    return;
  }
  // The whole style is read and written back with only the two paint flags cleared, so its other
  // settings survive.
  AIPathStyle style{};
  ASBoolean first = 0, second = 0;
  if (HostCall(styles, &AIPathStyleSuite::GetPathStyle, at, &style, &first, &second) != kNoErr) return;
  style.fillPaint = 0;
  style.strokePaint = 0;
  (void)HostCall(styles, &AIPathStyleSuite::SetPathStyle, at, &style, int32_t{first}, int32_t{second});
}

bool CanBeClippingPath(const AIArtSuite* art, AIArtHandle at) {
  int16_t type = 0;
  if (HostCall(art, &AIArtSuite::GetArtType, at, &type) != kNoErr) return false;
  return type == kAIPathArt || type == kAICompoundPathArt || type == kAITextFrameArt;
}

bool MakeClipGroup(const AIArtSuite* art, const AIGroupSuite* groups, const AIPathStyleSuite* styles,
                   AIArtHandle group, bool retainCutline) {
  // The first child is the topmost one. The caller stacks members so that this is the one with the
  // lowest index.
  AIArtHandle top = nullptr;
  if (HostCall(art, &AIArtSuite::GetArtFirstChild, group, &top) != kNoErr || top == nullptr ||
      !CanBeClippingPath(art, top))
    return false;
  // The copy is taken before the paint is stripped, so it keeps the visible look. If duplication
  // fails, clipping carries on without a cutline.
  AIArtHandle copy = nullptr;
  if (retainCutline && HostCall(art, &AIArtSuite::DuplicateArt, top, kPlaceAbove, group, &copy) != kNoErr)
    copy = nullptr;
  auto dropCopy = [&] {
    if (copy != nullptr) (void)HostCall(art, &AIArtSuite::DisposeArt, copy);
  };
  if (HostCall(groups, &AIGroupSuite::SetGroupClipped, group, ASBoolean{1}) != kNoErr) {
    dropCopy();
    return false;
  }
  // The group flag and the mask attribute belong together; if the second fails, the first is taken
  // back and the copy is deleted.
  if (HostCall(art, &AIArtSuite::SetArtUserAttr, top, int32_t{kArtIsClipMask}, int32_t{kArtIsClipMask}) != kNoErr) {
    (void)HostCall(groups, &AIGroupSuite::SetGroupClipped, group, ASBoolean{0});
    dropCopy();
    return false;
  }
  // Paint is removed only once both clip settings have succeeded, so a failed clip leaves the top
  // member's look unchanged.
  StripPaint(art, styles, top);
  // An outer group is wrapped around the clip group and the cutline. The clip group goes in first
  // and the copy is then placed on top, leaving the copy outside the clipping but above it.
  if (copy != nullptr) {
    AIArtHandle outer = nullptr;
    if (HostCall(art, &AIArtSuite::NewArt, kAIGroupArt, kPlaceAbove, copy, &outer) == kNoErr && outer != nullptr &&
        HostCall(art, &AIArtSuite::ReorderArt, group, kPlaceInsideOnTop, outer) == kNoErr)
      (void)HostCall(art, &AIArtSuite::ReorderArt, copy, kPlaceInsideOnTop, outer);
  }
  return true;
}

void CreateSmartGroups(const AIArtSuite* art, const AIGroupSuite* groups, const AIPathStyleSuite* styles,
                       const std::vector<SmartGroupMember>& members, DisjointSets& sets, bool clipMask,
                       bool retainCutline, int32_t* groupCount, int32_t* clippedCount, int32_t* failed) {
  *groupCount = *clippedCount = *failed = 0;
  // Sets are keyed by their root, so the new groups are created in ascending root order.
  std::map<int32_t, std::vector<int32_t>> byRoot;
  for (const SmartGroupMember& m : members) byRoot[sets.Find(m.index)].push_back(m.index);
  for (auto& [root, set] : byRoot) {
    if (set.size() < 2) continue;
    std::stable_sort(set.begin(), set.end());
    AIArtHandle group = nullptr;
    if (HostCall(art, &AIArtSuite::NewArt, kAIGroupArt, kPlaceAbove, members[static_cast<size_t>(set.front())].art,
                 &group) != kNoErr ||
        group == nullptr) {
      *failed += static_cast<int32_t>(set.size());
      continue;
    }
    int32_t moved = 0;
    // Each move lands on top, so going backwards preserves the order: for indices 2, 5 and 9 the
    // moves are 9, 5, 2, and 2 ends up topmost.
    for (auto it = set.rbegin(); it != set.rend(); ++it) {
      if (HostCall(art, &AIArtSuite::ReorderArt, members[static_cast<size_t>(*it)].art, kPlaceInsideOnTop, group) ==
          kNoErr)
        ++moved;
      else
        ++*failed;
    }
    // Only a group that received at least two members counts. An empty one is deleted, while one
    // holding a single member stays, since disposing of it would delete that member too.
    if (moved >= 2) {
      ++*groupCount;
      if (clipMask && MakeClipGroup(art, groups, styles, group, retainCutline)) ++*clippedCount;
    } else if (moved == 0) {
      (void)HostCall(art, &AIArtSuite::DisposeArt, group);
    }
  }
}

}  // namespace

DisjointSets::DisjointSets(size_t count) : parent_(count), rank_(count, 0) {
  for (size_t i = 0; i < count; ++i) parent_[i] = static_cast<int32_t>(i);
}

// The first loop finds the root and the second points every node on the way straight at it. With
// parents 3 to 2 to 1, Find(3) returns 1 and leaves 3 directly under 1. Lookups therefore modify
// the structure.
int32_t DisjointSets::Find(int32_t a) {
  int32_t root = a;
  while (parent_[static_cast<size_t>(root)] != root) root = parent_[static_cast<size_t>(root)];
  while (parent_[static_cast<size_t>(a)] != root) {
    const int32_t next = parent_[static_cast<size_t>(a)];
    parent_[static_cast<size_t>(a)] = root;
    a = next;
  }
  return root;
}

// The root of lower rank goes under the other, and rank rises only on a tie. After Union(0, 1)
// root 0 has rank 1, so Union(2, 0) hangs 2 under 0 and the rank stays 1.
void DisjointSets::Union(int32_t a, int32_t b) {
  const int32_t ra = Find(a), rb = Find(b);
  if (ra == rb) return;
  int32_t& rankA = rank_[static_cast<size_t>(ra)];
  int32_t& rankB = rank_[static_cast<size_t>(rb)];
  if (rankA < rankB) {
    parent_[static_cast<size_t>(ra)] = rb;
  } else if (rankB < rankA) {
    parent_[static_cast<size_t>(rb)] = ra;
  } else {
    parent_[static_cast<size_t>(rb)] = ra;
    ++rankA;
  }
}

bool ReadSmartGroupOptions(const std::string& payload, SmartGroupOptions* o) {
  *o = SmartGroupOptions{};
  // A value strtod reads as NaN or infinity counts as absent.
  double v = 0;
  // "tolerancePt" wins over "tolerance". A negative value is accepted here and treated as zero
  // growth later.
  if (ReadRawJsonNumber(payload, "tolerancePt", &v) && std::isfinite(v))
    o->tolerancePt = v;
  else if (ReadRawJsonNumber(payload, "tolerance", &v) && std::isfinite(v))
    o->tolerancePt = v;
  std::string effort;
  if (ReadRawJsonString(payload, "effort", &effort)) {
    const std::string token = NormalizeToken(effort);
    o->fast = token == "fast";
    o->precise = token == "precise";
    // An unrecognised effort sets neither flag and gives 64 samples; a missing one keeps the
    // struct's defaults.
    o->samples = o->fast ? 32 : o->precise ? 128 : 64;
  }
  bool flag = false;
  if (ReadRawJsonBool(payload, "clipMask", &flag)) o->clipMask = flag;
  if (ReadRawJsonBool(payload, "retainCutline", &flag)) o->retainCutline = flag;
  if (ReadRawJsonBool(payload, "ignoreGuides", &flag)) o->ignoreGuides = flag;
  return true;
}

std::map<int32_t, AIRealRect> ComponentBounds(const std::vector<SmartGroupMember>& members, DisjointSets& sets) {
  std::map<int32_t, AIRealRect> out;
  for (const SmartGroupMember& m : members) {
    const int32_t root = sets.Find(m.index);
    // The first member of a set seeds its box, so no empty starting rectangle can distort the
    // union.
    auto [it, fresh] = out.emplace(root, m.bounds);
    if (fresh) continue;
    AIRealRect& r = it->second;
    r.left = std::min(r.left, m.bounds.left);
    r.bottom = std::min(r.bottom, m.bounds.bottom);
    r.top = std::max(r.top, m.bounds.top);
    r.right = std::max(r.right, m.bounds.right);
  }
  return out;
}

void MergeContainedComponents(const std::vector<SmartGroupMember>& members, DisjointSets& sets) {
  // The boxes are a snapshot and do not grow as sets merge. Their keys may stop being roots, but
  // each is still a member index, so SameSet stays correct. One container is enough, hence the
  // break below.
  const std::map<int32_t, AIRealRect> boxes = ComponentBounds(members, sets);
  for (const auto& [r, inner] : boxes)
    for (const auto& [s, outer] : boxes) {
      if (s == r || sets.SameSet(r, s) || !RectContainsRect(outer, inner, kContainMargin)) continue;
      sets.Union(r, s);
      break;
    }
}

// Tests only pairs whose grown bounds share a grid cell. Each member is compared with earlier ones
// before being recorded, so it never meets itself. A failed contact test stops the search with its
// code.
ASErr FindTouchingMembers(const AIArtSuite* art, const AIPathSuite* path, std::vector<SmartGroupMember>& members,
                          const SmartGroupOptions& options, DisjointSets& sets, bool uncapped) {
  std::vector<double> sides;
  for (const SmartGroupMember& m : members) {
    const AIRealRect& g = m.grownBounds;
    sides.push_back(std::sqrt(std::max(0.0, (g.right - g.left) * (g.top - g.bottom))));
  }
  std::sort(sides.begin(), sides.end());
  // For an even count this takes the upper of the two middle values. Sides 10, 40 and 100 give a
  // median of 40 and a cell of 60; a median of 20 would give 30, raised to the floor of 50.
  const double median = sides.empty() ? 50 : sides[sides.size() / 2];
  const double cell = std::max(1.5 * median, 50.0);

  std::map<std::pair<int64_t, int64_t>, std::vector<int32_t>> grid;
  std::set<std::pair<int32_t, int32_t>> tested;
  std::vector<CellRange> ranges;
  std::vector<int32_t> large;  // members not entered cell by cell, in index order
  for (const SmartGroupMember& m : members) ranges.push_back(CellsOf(m.grownBounds, cell));
  auto test = [&](int32_t a, int32_t b) -> ASErr {
    // Members already joined through a chain need no geometry test, and the ordered pair key stops
    // two members that share several cells from being tested again.
    if (sets.SameSet(a, b) || !tested.insert({std::min(a, b), std::max(a, b)}).second) return kNoErr;
    bool touch = false;
    if (ASErr code = MembersTouch(art, path, members[static_cast<size_t>(a)], members[static_cast<size_t>(b)],
                                  options, &touch))
      return code;
    if (touch) sets.Union(a, b);
    return kNoErr;
  };
  auto covers = [&](int32_t m, int64_t kx, int64_t ky) {
    const CellRange& c = ranges[static_cast<size_t>(m)];
    return kx >= c.kx0 && kx <= c.kx1 && ky >= c.ky0 && ky <= c.ky1;
  };
  for (const SmartGroupMember& member : members) {
    const int32_t a = member.index;
    const CellRange& c = ranges[static_cast<size_t>(a)];
    if (!uncapped && c.Count() > kMaxCellsPerMember) {
      // The earlier members it shares cells with, in the order its cell walk would meet them:
      // by their first shared cell (column, then row), then by index.
      struct Meet {
        int64_t kx, ky;
        int32_t b;
        bool operator<(const Meet& o) const { return std::tie(kx, ky, b) < std::tie(o.kx, o.ky, o.b); }
      };
      std::vector<Meet> meets;
      for (int32_t b = 0; b < a; ++b) {
        const CellRange& d = ranges[static_cast<size_t>(b)];
        // The first shared cell is the larger of the two lower corners. Ranges starting at (0, 0)
        // and (3, -2) meet first at (3, 0), provided neither range ends before it.
        const int64_t kx = std::max(c.kx0, d.kx0), ky = std::max(c.ky0, d.ky0);
        if (kx <= std::min(c.kx1, d.kx1) && ky <= std::min(c.ky1, d.ky1)) meets.push_back({kx, ky, b});
      }
      std::sort(meets.begin(), meets.end());
      for (const Meet& m : meets)
        if (ASErr code = test(a, m.b)) return code;
      // Later members find this one through the large list, since it never enters the grid.
      large.push_back(a);
      continue;
    }
    for (int64_t kx = c.kx0; kx <= c.kx1; ++kx)
      for (int64_t ky = c.ky0; ky <= c.ky1; ++ky) {
        std::vector<int32_t>& listed = grid[{kx, ky}];
        // The cell's own list and the large members over it, merged in index (entry) order.
        std::vector<int32_t> order = listed;
        // Inserting at the upper bound keeps the order ascending: cell list 1, 4, 7 with large
        // member 3 becomes 1, 3, 4, 7.
        for (int32_t b : large)
          if (covers(b, kx, ky)) order.insert(std::upper_bound(order.begin(), order.end(), b), b);
        for (int32_t b : order)
          if (ASErr code = test(a, b)) return code;
        listed.push_back(a);
      }
  }
  return kNoErr;
}

ASErr RunSmartGroup(const SPBasicSuite* basic, const std::string& payload, std::string& text, bool& success) {
  // Failure is the preset result, so every early return below already carries a text.
  success = false;
  text = kUnable;
  SmartGroupOptions options;
  ReadSmartGroupOptions(payload, &options);
  ArtSuiteHolder artHolder;
  PathSuiteHolder pathHolder;
  PathStyleSuiteHolder styleHolder;
  const AIMatchingArtSuite* matching = nullptr;
  const AIMdMemorySuite* memory = nullptr;
  const AIGroupSuite* groups = nullptr;
  // Given back as Path Style, Group, MdMemory, Matching Art, then (the holders) Path and Art.
  struct Release {
    const SPBasicSuite* basic;
    PathStyleSuiteHolder* styles;
    const AIMatchingArtSuite** matching;
    const AIMdMemorySuite** memory;
    const AIGroupSuite** groups;
    ~Release() {
      styles->Release();
      ReleaseSuite(basic, kAIGroupSuite, kAIGroupSuiteVersion, groups);
      ReleaseSuite(basic, kAIMdMemorySuite, kAIMdMemorySuiteVersion, memory);
      ReleaseSuite(basic, kAIMatchingArtSuite, kAIMatchingArtSuiteVersion, matching);
    }
  };
  if (ASErr code = AcquireHeldSuite(basic, kAIArtSuite, kAIArtSuiteVersion19, &artHolder)) return code;
  if (ASErr code = AcquireHeldSuite(basic, kAIPathSuite, kAIPathSuiteVersion12, &pathHolder)) return code;
  // It holds pointers to the locals, so it also sees suites acquired after this point. Being
  // declared after the holders, it is destroyed before them.
  Release release{basic, &styleHolder, &matching, &memory, &groups};
  if (ASErr code = AcquireSuite(basic, kAIMatchingArtSuite, kAIMatchingArtSuiteVersion, &matching)) return code;
  if (ASErr code = AcquireSuite(basic, kAIMdMemorySuite, kAIMdMemorySuiteVersion, &memory)) return code;
  if (ASErr code = AcquireSuite(basic, kAIGroupSuite, kAIGroupSuiteVersion, &groups)) return code;
  if (ASErr code = AcquireHeldSuite(basic, kAIPathStyleSuite, kAIPathStyleSuiteVersion13, &styleHolder)) return code;
  const AIArtSuite* art = artHolder.As<AIArtSuite>();
  const AIPathSuite* path = pathHolder.As<AIPathSuite>();

  std::vector<AIArtHandle> candidates;
  if (ASErr code = CollectSelectedTopLevelArt(art, matching, memory, &candidates)) return code;
  // Guides are dropped before the count check, so one object plus a guide is too few. If the type
  // or guide flag cannot be read, the object is kept.
  if (options.ignoreGuides) {
    std::vector<AIArtHandle> kept;
    for (AIArtHandle c : candidates) {
      int16_t type = 0;
      ASBoolean guide = 0;
      const bool isGuide = HostCall(art, &AIArtSuite::GetArtType, c, &type) == kNoErr && type == kAIPathArt &&
                           HostCall(path, &AIPathSuite::GetPathGuide, c, &guide) == kNoErr && guide;
      if (!isGuide) kept.push_back(c);
    }
    candidates = std::move(kept);
  }
  if (candidates.size() < 2) {
    text = "Please select at least two objects";
    return kNoErr;
  }
  std::vector<SmartGroupMember> members;
  const double grow = std::max(options.tolerancePt, 0.0);
  for (AIArtHandle c : candidates) {
    SmartGroupMember m;
    m.art = c;
    m.index = static_cast<int32_t>(members.size());
    // One unreadable or invalid rectangle ends the whole run, before any group is created.
    if (ASErr code = GetArtBoundsClipAware(art, c, &m.bounds)) return code;
    if (!FiniteRect(m.bounds)) return kBadParameterCode;
    // Top grows upward and bottom downward: left 10, top 50, right 30, bottom 20 with a tolerance
    // of 2 becomes 8, 52, 32, 18.
    m.grownBounds = {m.bounds.left - grow, m.bounds.top + grow, m.bounds.right + grow, m.bounds.bottom - grow};
    members.push_back(std::move(m));
  }
  DisjointSets sets(members.size());
  if (ASErr code = FindTouchingMembers(art, path, members, options, sets)) return code;
  // In precise mode, or without a positive tolerance, only contact joins objects; lying inside
  // another's box is not enough.
  if (!options.precise && options.tolerancePt > 0) MergeContainedComponents(members, sets);
  int32_t groupCount = 0, clippedCount = 0, failed = 0;
  CreateSmartGroups(art, groups, styleHolder.As<AIPathStyleSuite>(), members, sets, options.clipMask,
                    options.retainCutline, &groupCount, &clippedCount, &failed);
  // Groups already made stay in place. The host code is still kNoErr, and the failure shows only
  // in success and the text.
  if (failed != 0) {
    text = "Created " + std::to_string(groupCount) + " groups, " + std::to_string(failed) + " objects failed to move";
    return kNoErr;
  }
  std::ostringstream out;
  // The classic locale guarantees a decimal point; a comma would break the JSON number.
  out.imbue(std::locale::classic());
  out << R"({"type":"success","msg":"ok","data":{"groupCount":)" << groupCount << R"(,"clippedCount":)" << clippedCount
      << R"(,"selected":)" << members.size() << R"(,"tolerancePt":)" << options.tolerancePt << "}}";
  text = out.str();
  success = true;
  return kNoErr;
}

ASErr HandleSmartGroup(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success) {
  if (message == nullptr) return kBadParameterCode;
  std::string payload = HostString::ReadUtf8(message->input);
  // An empty payload is read as an empty object, so the run uses default options.
  if (payload.empty()) payload = "{}";
  return RunSmartGroup(basic, payload, text, success);
}

}  // namespace pexa
