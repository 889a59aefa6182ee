// "AI Hit Test Suite" request 1: the parts of paths under a point, topmost path first; an
// anchor before a handle before the outline, each with its own point.
#include <gtest/gtest.h>

#include <string>

#include "sdk/suites/ai_hit_test.h"
#include "tests/simhost/artwork_fixture.h"

namespace pexa_test {
namespace {

using simhost::ArtKind;
using simhost::Place;

class HitTestPartsTest : public ArtworkTest {};

TEST_F(HitTestPartsTest, AnchorsHandlesAndOutlinesOfTheTopmostPath) {
  // Back: a line (0, 0) to (100, 0) whose end has an out handle at (100, 40); front: a hidden
  // path through (0, 0), then an open path (200, 0) to (200, 100) (in front of the line).
  const simhost::ArtId line = Add(ArtKind::Path, Place::InsideTop, LayerGroup(), "line");
  doc().art(line)->segments = {simhost::Segment::Corner({0, 0}), simhost::Segment::Corner({100, 0})};
  doc().art(line)->segments[1].out = {100, 40};
  const simhost::ArtId hidden = Add(ArtKind::Path, Place::InsideTop, LayerGroup(), "hidden");
  doc().art(hidden)->segments = {simhost::Segment::Corner({0, 1}), simhost::Segment::Corner({0, 50})};
  doc().art(hidden)->hidden = true;
  const simhost::ArtId front = Add(ArtKind::Path, Place::InsideTop, LayerGroup(), "front");
  doc().art(front)->segments = {simhost::Segment::Corner({98, -3}), simhost::Segment::Corner({200, 100})};

  pexa::ScopedSuite suite(basic(), kAIHitTestSuite, kAIHitTestSuiteVersion);
  const AIHitTestSuite& hits = *suite.As<AIHitTestSuite>();
  struct Case {
    AIRealPoint at;
    bool hit;
    simhost::ArtId art;
    int32_t type;
    AIRealPoint point;
  };
  const Case cases[] = {
      {{1, 2}, true, line, kAIHitAnchorType, {0, 0}},             // the hidden path's anchor is passed over
      {{99, 1}, true, front, kAIHitAnchorType, {98, -3}},         // the front path first
      {{101, 38}, true, line, kAIHitOutHandleType, {100, 40}},
      {{50, 3}, true, line, kAIHitSegmentType, {50, 0}},
      {{50, 6}, false, simhost::ArtId::None, 0, {50, 6}},         // beyond the tolerance
      {{150, 48}, true, front, kAIHitSegmentType, {149.245, 48.747}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.at.h) + "," + std::to_string(c.at.v));
    AIHitRef hit = nullptr;
    ASSERT_EQ(hits.HitTestEx(nullptr, &c.at, kAIHitRequestPathParts, 5, &hit), kNoErr);
    AIToolHitData data{};
    ASSERT_EQ(hits.GetHitData(hit, &data), kNoErr);
    EXPECT_EQ(data.hit != 0, c.hit);
    EXPECT_EQ(data.object, c.hit ? simhost::ArtHandle(c.art) : nullptr);
    if (c.hit) {
      EXPECT_EQ(data.type, c.type);
    }
    EXPECT_NEAR(data.point.h, c.point.h, 0.05);
    EXPECT_NEAR(data.point.v, c.point.v, 0.05);
    EXPECT_EQ(hits.ReleaseHit(hit), kNoErr);
  }
  AIHitRef hit = nullptr;
  const AIRealPoint at{0, 0};
  EXPECT_EQ(hits.HitTestEx(nullptr, &at, 2, 5, &hit), kBadParameterCode);
}

}  // namespace
}  // namespace pexa_test
