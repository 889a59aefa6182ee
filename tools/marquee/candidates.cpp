// Which objects a drag may select, read once at the press: the visible, editable layers walked
// front to back with the tool settings and the preselected reference; each candidate's outline
// as cubics and its exact bounds. Also the press's hit test and its fully-selected rule.
#include <cmath>
#include <vector>

#include "artwork/art/clip_bounds.h"
#include "artwork/geometry/host_geometry.h"
#include "core/errors.h"
#include "core/suites/host_call.h"
#include "core/suites/scoped_suite.h"
#include "core/suites/suite_handles.h"
#include "core/suites/suite_ref.h"
#include "core/versioned_calls/path_calls.h"
#include "host_services/services.h"
#include "sdk/suites/ai_hit_test.h"
#include "sdk/suites/ai_isolation_mode.h"
#include "sdk/suites/ai_layer.h"
#include "sdk/suites/ai_matching_art.h"
#include "tools/hit_reference.h"
#include "tools/marquee/direct_marquee.h"

namespace pexa {
namespace {

constexpr int kMaxDepth = 128;
constexpr int16_t kGroupArt = 1;
constexpr int16_t kPathArt = 2;
constexpr int16_t kCompoundPathArt = 3;
constexpr int32_t kLockedOrHidden = 6;
constexpr int32_t kFullySelected = 8;
constexpr double kHitTolerance = 2.0;

const SPBasicSuite* Basic() { return NativeHostBasicSuite(); }

int16_t ArtType(const AIArtSuite* arts, AIArtHandle art, const char* stage) {
  int16_t type = 0;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtType, art, &type), stage);
  return type;
}

bool IsLayerGroup(const AIArtSuite* arts, AIArtHandle art, const char* stage) {
  ASBoolean yes = false;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::IsContainerType, art, &yes), stage);
  return yes != 0;
}

bool LayerFlag(const AILayerSuite* layers, ASErr (*const AILayerSuite::*member)(AILayerHandle, ASBoolean*),
               AILayerHandle layer, const char* stage) {
  ASBoolean value = false;
  ThrowIfSdkError(HostCall(layers, member, layer, &value), stage);
  return value != 0;
}

// The walk of one press: the suites, the session's settings and reference.
class CandidateWalk {
 public:
  CandidateWalk(DirectMarqueeSession& session, const AIArtSuite* arts, const PathSuiteRef& paths,
                const AILayerSuite* layers)
      : s_(session), arts_(arts), paths_(paths), layers_(layers) {}

  void Collect(AIArtHandle art, int depth, bool above) {
    RequireOrThrow(depth < kMaxDepth, "Marquee group nesting exceeds 128");
    const AIArtHandle reference = s_.referenceArt;
    if (reference != nullptr && !above) {
      if (art == reference) return;
      int16_t order = 0;
      ThrowIfSdkError(HostCall(arts_, &AIArtSuite::GetArtOrder, art, reference, &order),
                      "Compare marquee stacking order");
      RequireOrThrow(order != 0, "Cannot determine marquee reference stacking order");
      if (order == kFirstBeforeSecond) {
        above = true;
      } else if (order != kSecondInsideFirst) {
        return;
      }
    }
    if (!Eligible(art)) return;
    const bool isLayer = IsLayerGroup(arts_, art, "Read layer container");
    if (isLayer) {
      AILayerHandle layer = nullptr;
      ThrowIfSdkError(HostCall(arts_, &AIArtSuite::GetLayerOfArt, art, &layer), "Read nested layer");
      if (!LayerFlag(layers_, &AILayerSuite::GetLayerVisible, layer, "Read nested layer visibility") ||
          !LayerFlag(layers_, &AILayerSuite::GetLayerEditable, layer, "Read nested layer editability")) {
        return;
      }
    }
    const int16_t type = ArtType(arts_, art, "Read marquee container type");
    const AIArtHandle clip = type == kGroupArt && !isLayer ? ClippingPath(art) : nullptr;
    const bool enter = isLayer || (type == kGroupArt && clip == nullptr) ||
                       (clip != nullptr && s_.settings.clippingGroup) ||
                       (type == kCompoundPathArt && s_.settings.compoundPath);
    if (!enter) {
      if (reference != nullptr && !above) return;
      if (clip != nullptr && !ClippingGroupContents(art, 0)) return;
      MarqueeCandidate candidate;
      candidate.art = art;
      Outlines(art, candidate.outlines, 0);
      if (candidate.outlines.empty()) return;
      candidate.bounds = CubicListBounds(candidate.outlines);
      if (s_.settings.PassesSizeFilter(candidate.bounds)) s_.candidates.push_back(std::move(candidate));
      return;
    }
    const bool compare = reference != nullptr && !above;
    bool sawReferencePath = false;
    AIArtHandle child = nullptr;
    ThrowIfSdkError(HostCall(arts_, &AIArtSuite::GetArtFirstChild, art, &child), "Read grouped artwork");
    while (child != nullptr) {
      const bool onReferencePath = compare && OnReferencePath(child);
      Collect(child, depth + 1, above || (compare && !onReferencePath));
      if (onReferencePath) {
        sawReferencePath = true;
        break;
      }
      AIArtHandle next = nullptr;
      ThrowIfSdkError(HostCall(arts_, &AIArtSuite::GetArtSibling, child, &next), "Read next artwork");
      child = next;
    }
    RequireOrThrow(!compare || sawReferencePath, "Marquee reference is outside the current artwork tree");
  }

 private:
  bool OnReferencePath(AIArtHandle child) const {
    if (child == s_.referenceArt) return true;
    for (AIArtHandle ancestor : s_.referenceAncestry)
      if (ancestor == child) return true;
    return false;
  }

  bool Eligible(AIArtHandle art) const { return IsMarqueeEligible(arts_, paths_, art); }
  AIArtHandle ClippingPath(AIArtHandle art) const { return ReadClippingPath(arts_, art); }
  bool ClippingGroupContents(AIArtHandle art, int depth) const {
    return ReadClippingGroupContents(arts_, paths_, art, depth);
  }

  void Outlines(AIArtHandle art, std::vector<CubicBezierVec2>& out, int depth) const {
    ReadArtOutlines(arts_, paths_, art, out, depth);
  }

  DirectMarqueeSession& s_;
  const AIArtSuite* arts_;
  const PathSuiteRef& paths_;
  const AILayerSuite* layers_;
};

// A layer counts when it and every parent layer are visible and editable.
bool LayerCounts(const AILayerSuite* layers, AILayerHandle layer) {
  for (int level = 0; layer != nullptr; ++level) {
    RequireOrThrow(level < kMaxDepth, "Marquee group nesting exceeds 128");
    if (!LayerFlag(layers, &AILayerSuite::GetLayerVisible, layer, "Read layer visibility") ||
        !LayerFlag(layers, &AILayerSuite::GetLayerEditable, layer, "Read layer editability")) {
      return false;
    }
    AILayerHandle parent = nullptr;
    ThrowIfSdkError(HostCall(layers, &AILayerSuite::GetLayerParent, layer, &parent), "Read layer ancestry");
    layer = parent;
  }
  return true;
}

void PathOutline(const PathSuiteRef& paths_, AIArtHandle art, std::vector<CubicBezierVec2>& out) {
  uint16_t count = 0;
  ThrowIfSdkError(HostCall(paths_.As<AIPathSuite>(), &AIPathSuite::GetPathSegmentCount, art, &count),
                  "Read outline size");
  const size_t n = count;
  if (n == 0) return;
  std::vector<AIPathSegment> segments(n);
  ThrowIfSdkError(GetPathSegments(paths_, art, 0, count, segments.data()), "Read outline curves");
  for (const AIPathSegment& g : segments) {
    for (const AIRealPoint& p : {g.p, g.in, g.out}) {
      RequireOrThrow(std::isfinite(p.h) && std::isfinite(p.v), "Invalid marquee path coordinates");
    }
  }
  ASBoolean closed = false;
  ThrowIfSdkError(GetPathClosed(paths_, art, &closed), "Read outline closure");
  auto v = [](const AIRealPoint& p) { return Vec2(p.h, p.v); };
  if (n == 1) {
    const Vec2 a = v(segments[0].p);
    out.push_back({a, a, a, a});
    return;
  }
  const size_t pieces = closed ? n : n - 1;
  for (size_t i = 0; i < pieces; ++i) {
    const AIPathSegment& a = segments[i];
    const AIPathSegment& b = segments[(i + 1) % n];
    out.push_back({v(a.p), v(a.out), v(b.in), v(b.p)});
  }
}
}  // namespace

void ReadArtOutlines(const AIArtSuite* arts_, const PathSuiteRef& paths_, AIArtHandle art,
                   std::vector<CubicBezierVec2>& out, int depth) {
  RequireOrThrow(depth < kMaxDepth, "Marquee group nesting exceeds 128");
  if (!IsMarqueeEligible(arts_, paths_, art)) return;
  const int16_t type = ArtType(arts_, art, "Read outline type");
  if (type == kPathArt) {
    PathOutline(paths_, art, out);
    return;
  }
  if (type == kGroupArt || type == kCompoundPathArt) {
    if (type == kGroupArt) {
      if (const AIArtHandle clip = ReadClippingPath(arts_, art)) {
        ReadArtOutlines(arts_, paths_, clip, out, depth + 1);
        return;
      }
    }
    AIArtHandle child = nullptr;
    ThrowIfSdkError(HostCall(arts_, &AIArtSuite::GetArtFirstChild, art, &child), "Read outline children");
    while (child != nullptr) {
      ReadArtOutlines(arts_, paths_, child, out, depth + 1);
      AIArtHandle next = nullptr;
      ThrowIfSdkError(HostCall(arts_, &AIArtSuite::GetArtSibling, child, &next), "Read next outline");
      child = next;
    }
    return;
  }
  AppendBoxEdgesAsCubics(ReadMarqueeBounds(arts_, art), out);
}

bool IsMarqueeEligible(const AIArtSuite* arts, const PathSuiteRef& paths, AIArtHandle art) {
  int32_t attributes = 0;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtUserAttr, art, kLockedOrHidden, &attributes),
                  "Read marquee object state");
  if ((attributes & kLockedOrHidden) != 0) return false;
  if (ArtType(arts, art, "Read marquee object type") != kPathArt) return true;
  ASBoolean guide = false;
  ThrowIfSdkError(GetPathGuide(paths, art, &guide), "Read guide state");
  return guide == 0;
}

AIArtHandle ReadClippingPath(const AIArtSuite* arts, AIArtHandle art) {
  bool isClip = false;
  ASErr code = kNoErr;
  const AIArtHandle path = GetClipPathOfGroup(arts, art, &isClip, &code);
  ThrowIfSdkError(code, "Read selection clipping mask");
  return isClip ? path : nullptr;
}

bool ReadClippingGroupContents(const AIArtSuite* arts, const PathSuiteRef& paths, AIArtHandle art, int depth) {
  RequireOrThrow(depth < kMaxDepth, "Clipping group nesting exceeds 128");
  if (!IsMarqueeEligible(arts, paths, art)) return false;
  const int16_t type = ArtType(arts, art, "Read clipping group content type");
  if (type != kGroupArt && type != kCompoundPathArt) return true;
  AIArtHandle child = nullptr;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtFirstChild, art, &child), "Read clipping group contents");
  while (child != nullptr) {
    if (!ReadClippingGroupContents(arts, paths, child, depth + 1)) return false;
    AIArtHandle next = nullptr;
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtSibling, child, &next), "Read next clipping group content");
    child = next;
  }
  return true;
}

void GatherMarqueeCandidates() {
  DirectMarqueeSession& s = MarqueeState().session;
  ArtSuiteRef arts(Basic());
  PathSuiteRef paths(Basic());
  ScopedSuite layerScope(Basic(), kAILayerSuite, kAILayerSuiteVersion);
  IsolationModeSuiteHandle isolation(Basic());
  const AILayerSuite* layers = layerScope.As<AILayerSuite>();
  const AIIsolationModeSuite* isolated = isolation.As<AIIsolationModeSuite>();
  const bool inIsolation = HostCall(isolated, &AIIsolationModeSuite::IsInIsolationMode) != 0;
  CandidateWalk walk(s, arts.art, paths, layers);
  AILayerHandle layer = nullptr;
  ThrowIfSdkError(HostCall(layers, &AILayerSuite::GetFirstLayer, &layer), "Read first layer");
  while (layer != nullptr) {
    const bool counts = LayerCounts(layers, layer);
    AIArtHandle root = nullptr;
    ThrowIfSdkError(HostCall(arts.art, &AIArtSuite::GetFirstArtOfLayer, layer, &root), "Read layer root");
    if (counts && root != nullptr &&
        (!inIsolation || HostCall(isolated, &AIIsolationModeSuite::IsIsolatedLayer, root) != 0)) {
      walk.Collect(root, 0, false);
    }
    AILayerHandle next = nullptr;
    ThrowIfSdkError(HostCall(layers, &AILayerSuite::GetNextLayer, layer, &next), "Read next layer");
    layer = next;
  }
}

clip::RectD ReadMarqueeBounds(const AIArtSuite* arts, AIArtHandle art) {
  AIRealRect rect{};
  ThrowIfSdkError(GetArtBoundsClipAware(arts, art, &rect), "Read marquee bounds");
  const clip::RectD box = BoxFromHostRect(rect);
  RequireOrThrow(std::isfinite(box.left) && std::isfinite(box.right) && std::isfinite(box.top) &&
                     std::isfinite(box.bottom) && box.right >= box.left && box.bottom >= box.top,
                 "Invalid marquee object bounds");
  return box;
}

AIArtHandle HitTestSelectionGesture(Vec2 point) {
  ScopedSuite suite(Basic(), kAIHitTestSuite, kAIHitTestSuiteVersion);
  const AIHitTestSuite* hits = suite.As<AIHitTestSuite>();
  HitReference reference(hits);
  const AIRealPoint at{point.x, point.y};
  ThrowIfSdkError(HostCall(hits, &AIHitTestSuite::HitTestEx, nullptr, &at, kAIHitRequestAllArt, kHitTolerance,
                           &reference.hit),
                  "Hit test selection gesture");
  if (reference.hit == nullptr) return nullptr;
  AIToolHitData data{};
  ThrowIfSdkError(HostCall(hits, &AIHitTestSuite::GetHitData, reference.hit, &data), "Read selection gesture hit");
  RequireOrThrow(!data.hit || data.object != nullptr, "Selection hit has no artwork object");
  return data.hit ? data.object : nullptr;
}

bool IsSomeArtSelected() {
  ScopedSuite matching(Basic(), kAIMatchingArtSuite, kAIMatchingArtSuiteVersion);
  return HostCall(matching.As<AIMatchingArtSuite>(), &AIMatchingArtSuite::IsSomeArtSelected) != 0;
}

bool IsInsideFullySelectedArt(const AIArtSuite* arts, AIArtHandle art) {
  for (int level = 0; art != nullptr; ++level) {
    RequireOrThrow(level <= kMaxDepth - 1, "Selection hit nesting exceeds 128");
    if (IsLayerGroup(arts, art, "Read hit container")) return false;
    int32_t attributes = 0;
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtUserAttr, art, kFullySelected, &attributes), "Read hit selection");
    if ((attributes & kFullySelected) != 0) return true;
    AIArtHandle parent = nullptr;
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtParent, art, &parent), "Read hit ancestry");
    art = parent;
  }
  return false;
}

}  // namespace pexa
