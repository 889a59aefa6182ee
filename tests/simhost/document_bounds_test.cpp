#include <gtest/gtest.h>

#include "simhost/document/bounds.h"

namespace {
using namespace simhost;

void ExpectRect(const std::optional<Rect>& got, Rect want) {
  ASSERT_TRUE(got.has_value());
  EXPECT_NEAR(got->left, want.left, 1e-9);
  EXPECT_NEAR(got->top, want.top, 1e-9);
  EXPECT_NEAR(got->right, want.right, 1e-9);
  EXPECT_NEAR(got->bottom, want.bottom, 1e-9);
}

ArtId AddPath(Document& doc, std::vector<Segment> segments, bool closed, ArtId where = ArtId::None,
              Place place = Place::InsideBottom) {
  ArtId id = doc.NewArt(ArtKind::Path, place, where);
  Art& a = *doc.art(id);
  a.segments = std::move(segments);
  a.closed = closed;
  a.style().strokePaint = true;
  a.style().stroke = Color::Gray(1);
  a.style().strokeWidth = 6;
  return id;
}

Segment S(Point p, Point in, Point out) { return {p, in, out}; }

struct CubicCase {
  const char* what;
  std::vector<Segment> segments;
  bool closed;
  Rect exact;    // worked out by hand from the curve's derivative
  Rect control;  // the hull of the control points in use
};

TEST(DocumentBounds, CubicsWithTurnsBetweenTheirAnchors) {
  const CubicCase cases[] = {
      // y(t) = 270 t (1 - t)^2 peaks at t = 1/3 with 40; x rises monotonically.
      {"bulge up at t = 1/3",
       {S({0, 0}, {0, 0}, {0, 90}), S({100, 0}, {100, 0}, {100, 0})},
       false,
       {0, 40, 100, 0},
       {0, 90, 100, 0}},
      // The same curve turned a quarter: x(t) = -270 t (1 - t)^2 reaches -40.
      {"bulge left at t = 1/3",
       {S({0, 0}, {0, 0}, {-90, 0}), S({0, 100}, {0, 100}, {0, 100})},
       false,
       {-40, 100, 0, 0},
       {-90, 100, 0, 0}},
      // Only the closing curve bends: y(t) = -270 t (1 - t) has its low of -67.5 at t = 1/2.
      {"closing curve",
       {S({0, 0}, {0, -90}, {0, 0}), S({100, 0}, {100, 0}, {100, -90})},
       true,
       {0, 0, 100, -67.5},
       {0, 0, 100, -90}},
      {"same, left open",
       {S({0, 0}, {0, -90}, {0, 0}), S({100, 0}, {100, 0}, {100, -90})},
       false,
       {0, 0, 100, 0},
       {0, 0, 100, 0}},
      {"a lone anchor", {S({5, 7}, {1, 1}, {9, 9})}, false, {5, 7, 5, 7}, {5, 7, 5, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto doc = Document::New();
    ArtId id = AddPath(*doc, c.segments, c.closed);
    ExpectRect(ArtBounds(*doc, id), c.exact);
    ExpectRect(ArtBounds(*doc, id, {.stroke = true}), c.exact.Outset(3));
    ExpectRect(ArtBounds(*doc, id, {.controlPoints = true}), c.control);
    ExpectRect(ArtBounds(*doc, id, {.stroke = true, .controlPoints = true}), c.control.Outset(3));
  }
}

TEST(DocumentBounds, StrokeCountsOnlyWhenPaintedAndTransformMovesTheGeometry) {
  auto doc = Document::New();
  std::vector<Segment> bulge = {S({0, 0}, {0, 0}, {0, 90}), S({100, 0}, {100, 0}, {100, 0})};
  ArtId id = AddPath(*doc, bulge, false);
  Art& a = *doc->art(id);

  // A quarter turn, (x, y) -> (-y, x), then a shift by (10, 20).
  Matrix turn{0, 1, -1, 0, 10, 20};
  ExpectRect(ArtBounds(*doc, id, {.transform = &turn}), {-30, 120, 10, 20});

  a.style().stroke = Color::None();
  ExpectRect(ArtBounds(*doc, id, {.stroke = true}), {0, 40, 100, 0});
  a.style().stroke = Color::Gray(1);
  a.style().strokePaint = false;
  ExpectRect(ArtBounds(*doc, id, {.stroke = true}), {0, 40, 100, 0});
  a.style().strokePaint = true;
  a.clip = true;  // clipping paths are never painted
  ExpectRect(ArtBounds(*doc, id, {.stroke = true}), {0, 40, 100, 0});
}

std::vector<Segment> Box(double l, double b, double r, double t) {
  return {Segment::Corner({l, b}), Segment::Corner({r, b}), Segment::Corner({r, t}), Segment::Corner({l, t})};
}

TEST(DocumentBounds, ContainersUniteClipAndSkipHidden) {
  auto doc = Document::New();
  ArtId group = doc->NewArt(ArtKind::Group, Place::InsideTop);
  ArtId clip = AddPath(*doc, Box(10, 10, 20, 20), true, group);
  ArtId big = AddPath(*doc, Box(0, 0, 100, 50), true, group);
  ArtId far = AddPath(*doc, Box(200, 0, 210, 10), true, group);
  doc->art(clip)->clip = true;

  ExpectRect(ArtBounds(*doc, group), {0, 50, 210, 0});
  ExpectRect(ArtBounds(*doc, group, {.stroke = true}), {-3, 53, 213, -3});
  doc->art(far)->hidden = true;
  ExpectRect(ArtBounds(*doc, group, {.skipHidden = true}), {0, 50, 100, 0});

  // What a clip group shows lies inside its clipping path, which has no stroke.
  doc->art(group)->clipped = true;
  ExpectRect(ArtBounds(*doc, group, {.stroke = true}), {10, 20, 20, 10});

  // A compound path is stroked with its backmost path's style.
  ArtId compound = doc->NewArt(ArtKind::CompoundPath, Place::InsideTop);
  ArtId front = AddPath(*doc, Box(0, 0, 10, 10), true, compound);
  AddPath(*doc, Box(20, 0, 30, 10), true, compound);
  doc->art(front)->style().strokeWidth = 50;
  ExpectRect(ArtBounds(*doc, compound, {.stroke = true}), {-3, 13, 33, -3});

  EXPECT_FALSE(ArtBounds(*doc, doc->NewArt(ArtKind::Group, Place::InsideTop)).has_value());
  ASSERT_TRUE(doc->Delete(big));
  EXPECT_FALSE(ArtBounds(*doc, big).has_value());
}

}  // namespace
