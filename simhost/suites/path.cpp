// "AI Path Suite" 12 and 13 (sdk/suites/ai_path.h) over the current document's paths.
#include "sdk/suites/ai_path.h"

#include <algorithm>

#include "simhost/document/path_measure.h"
#include "simhost/suites/flag_functions.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/path_write_faults.h"
#include "simhost/suites/served.h"

namespace simhost {

Segment SegmentOf(const AIPathSegment& s) { return {{s.p.h, s.p.v}, {s.in.h, s.in.v}, {s.out.h, s.out.v}, s.corner != 0}; }
AIPathSegment HostSegment(const Segment& s) {
  return {{s.p.x, s.p.y}, {s.in.x, s.in.y}, {s.out.x, s.out.y}, static_cast<ASBoolean>(s.corner)};
}

namespace {

constexpr char kName[] = kAIPathSuite;

const Art* PathArt(AIArtHandle h) { return LiveArtOf(h, ArtKind::Path); }
Art* EditPathArt(AIArtHandle h) { return EditArtOf(h, ArtKind::Path); }

bool InRange(const Art& a, size_t first, size_t count) { return first <= a.segments.size() && count <= a.segments.size() - first; }

// A path is selected as a whole while all its anchors are.
void FollowAnchors(Art& a) {
  if (!a.segments.empty())
    a.selected = std::all_of(a.segments.begin(), a.segments.end(), [](const Segment& s) { return s.selection != 0; });
}

ASErr GetSegmentCount(AIArtHandle path, uint16_t* count) {
  const Art* a = PathArt(path);
  if (a == nullptr || count == nullptr) return kBadParameterCode;
  *count = static_cast<uint16_t>(a->segments.size());
  return kNoErr;
}

ASErr SetSegmentCount(AIArtHandle path, uint16_t count) {
  Art* a = EditPathArt(path);
  if (a == nullptr) return kBadParameterCode;
  a->segments.resize(count, Segment::Corner({0, 0}));
  return kNoErr;
}

ASErr GetSegments(AIArtHandle path, uint16_t first, uint16_t count, AIPathSegment* segments) {
  const Art* a = PathArt(path);
  if (a == nullptr || (count > 0 && segments == nullptr) || !InRange(*a, first, count)) return kBadParameterCode;
  for (size_t i = 0; i < count; ++i) segments[i] = HostSegment(a->segments[first + i]);
  return kNoErr;
}

ASErr SetSegments(AIArtHandle path, uint16_t first, uint16_t count, const AIPathSegment* segments) {
  Art* a = EditPathArt(path);
  if (a == nullptr || (count > 0 && segments == nullptr) || !InRange(*a, first, count)) return kBadParameterCode;
  for (size_t i = 0; i < count; ++i) {
    Segment& s = a->segments[first + i];
    uint16_t selection = s.selection;
    s = SegmentOf(segments[i]);
    s.selection = selection;
    if (const PathWriteFaults* faults = CurrentPathWriteFaults()) {
      for (Point* q : {&s.p, &s.in, &s.out}) *q = {faults->Round(q->x) + faults->shiftX, faults->Round(q->y)};
    }
  }
  return kNoErr;
}

ASErr InsertSegments(AIArtHandle path, uint16_t after, uint16_t count, const AIPathSegment* segments) {
  Art* a = EditPathArt(path);
  if (a == nullptr || (count > 0 && segments == nullptr) || after > a->segments.size() ||
      a->segments.size() + count > UINT16_MAX)
    return kBadParameterCode;
  std::vector<Segment> added;
  for (size_t i = 0; i < count; ++i) added.push_back(SegmentOf(segments[i]));
  a->segments.insert(a->segments.begin() + after, added.begin(), added.end());
  return kNoErr;
}

ASErr DeleteSegments(AIArtHandle path, uint16_t first, uint16_t count) {
  Art* a = EditPathArt(path);
  if (a == nullptr || !InRange(*a, first, count)) return kBadParameterCode;
  a->segments.erase(a->segments.begin() + first, a->segments.begin() + first + count);
  return kNoErr;
}

template <bool Art::*Field>
constexpr auto GetFlag = ReadFlag<PathArt, Field, AIArtHandle>;
template <bool Art::*Field>
constexpr auto SetFlag = WriteFlag<EditPathArt, Field, AIArtHandle>;

ASErr GetSegmentSelected(AIArtHandle path, uint16_t index, uint16_t* selection) {
  const Art* a = PathArt(path);
  if (a == nullptr || selection == nullptr || index >= a->segments.size()) return kBadParameterCode;
  *selection = a->segments[index].selection;
  return kNoErr;
}

ASErr SetSegmentSelected(AIArtHandle path, uint16_t index, uint16_t selection) {
  Art* a = EditPathArt(path);
  if (a == nullptr || index >= a->segments.size() || selection > kSegmentInAndOutSelected) return kBadParameterCode;
  a->segments[index].selection = selection;
  FollowAnchors(*a);
  return kNoErr;
}

ASErr Reverse(AIArtHandle path) {
  Art* a = EditPathArt(path);
  if (a == nullptr) return kBadParameterCode;
  std::reverse(a->segments.begin(), a->segments.end());
  for (Segment& s : a->segments) std::swap(s.in, s.out);
  return kNoErr;
}

ASErr Length(AIArtHandle path, double* length) {
  const Art* a = PathArt(path);
  if (a == nullptr || length == nullptr) return kBadParameterCode;
  *length = PathLength(a->segments, a->closed);
  return kNoErr;
}

ASErr Area(AIArtHandle path, double* area) {
  const Art* a = PathArt(path);
  if (a == nullptr || area == nullptr) return kBadParameterCode;
  *area = PathArea(a->segments, a->closed);
  return kNoErr;
}

// The version-12 layout; version 13 inserts functions at 11 and 14, moving 11 and 12 one further
// and the rest from 13 on two.
template <int32_t V>
using PathLayout = std::conditional_t<V == 13, Inserts<11, 14>, Inserts<>>;
static_assert(kAIPathSuiteCount12 + PathLayout<13>::kCount == kAIPathSuiteCount13);

template <int32_t V>
std::vector<SPSuiteFn> PathTable() {
  return ServedTable<kName, V, AIPathSuite, PathLayout<V>>()
      .template Put<&AIPathSuite::GetPathSegmentCount, GetSegmentCount>()
      .template Put<&AIPathSuite::SetPathSegmentCount, SetSegmentCount>()
      .template Put<&AIPathSuite::GetPathSegments, GetSegments>()
      .template Put<&AIPathSuite::SetPathSegments, SetSegments>()
      .template Put<&AIPathSuite::InsertPathSegments, InsertSegments>()
      .template Put<&AIPathSuite::DeletePathSegments, DeleteSegments>()
      .template Put<&AIPathSuite::GetPathClosed, GetFlag<&Art::closed>>()
      .template Put<&AIPathSuite::SetPathClosed, SetFlag<&Art::closed>>()
      .template Put<&AIPathSuite::GetPathGuide, GetFlag<&Art::guide>>()
      .template Put<&AIPathSuite::SetPathGuide, SetFlag<&Art::guide>>()
      .template Put<&AIPathSuite::GetPathSegmentSelected, GetSegmentSelected>()
      .template Put<&AIPathSuite::SetPathSegmentSelected, SetSegmentSelected>()
      .template Put<&AIPathSuite::ReversePathSegments, Reverse>()
      .template Put<&AIPathSuite::GetPathLength, Length>()
      .template Put<&AIPathSuite::GetPathArea, Area>()
      .Take();
}

}  // namespace

void InstallPathSuite(Host& host) {
  host.Suites().Offer(kAIPathSuite, 12, PathTable<12>());
  host.Suites().Offer(kAIPathSuite, 13, PathTable<13>());
}

}  // namespace simhost
