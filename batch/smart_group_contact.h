// Whether two members of a Smart Group request touch: their tolerance-grown boxes, their plain
// bounds when the tolerance is not positive, then simplified outlines (closed polylines through
// path anchors, built once per member when first needed). Coordinates are artwork points, y up.
#pragma once
#include <cstdint>
#include <vector>

#include "sdk/ai_geometry.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_path.h"

namespace pexa {

struct SmartPoint {
  double x = 0, y = 0;
};
using SmartOutline = std::vector<SmartPoint>;

struct SmartGroupOptions {
  double tolerancePt = 0;
  bool fast = false;
  bool precise = false;
  int32_t samples = 64;
  bool clipMask = false;
  bool retainCutline = false;
  bool ignoreGuides = false;
};

struct SmartGroupMember {
  AIArtHandle art = nullptr;
  int32_t index = 0;
  AIRealRect bounds{};
  AIRealRect grownBounds{};
  std::vector<SmartOutline> outlines;
  std::vector<AIRealRect> outlineBounds;
  bool outlinesReady = false;
};

ASErr MembersTouch(const AIArtSuite* art, const AIPathSuite* path, SmartGroupMember& a, SmartGroupMember& b,
                   const SmartGroupOptions& options, bool* touch);
ASErr EnsureOutlines(const AIArtSuite* art, const AIPathSuite* path, SmartGroupMember& member,
                     const SmartGroupOptions& options);

SmartOutline SubsampleOutline(const SmartOutline& points, int32_t n);
AIRealRect PointsBounds(const SmartOutline& points);

bool RectContainsRect(const AIRealRect& outer, const AIRealRect& inner, double margin);
bool RectsTouch(const AIRealRect& a, const AIRealRect& b);
bool RectsTouchWithin(const AIRealRect& a, const AIRealRect& b, double gap);
bool RectsOverlapBeyond(const AIRealRect& a, const AIRealRect& b, double tolerance);

bool PolygonsOverlap(const SmartOutline& p, const SmartOutline& q);
bool PolygonsWithin(const SmartOutline& p, const SmartOutline& q, double distance);
bool PointInPolygonEvenOdd(SmartPoint p, const SmartOutline& polygon);
bool PointInsidePolygonStrict(SmartPoint p, const SmartOutline& polygon);
double PointSegmentDistanceSquared(SmartPoint p, SmartPoint a, SmartPoint b);
bool PointNearSegment(SmartPoint p, SmartPoint a, SmartPoint b, double t);
bool SegmentsMeet(SmartPoint p1, SmartPoint p2, SmartPoint q1, SmartPoint q2, double t);
double SegmentGapSquared(SmartPoint p1, SmartPoint p2, SmartPoint q1, SmartPoint q2, double t);

}  // namespace pexa
