// Open subjects cut by clips: each piece runs the way its subject runs, whatever way the library
// underneath hands it out (it reverses horizontal pieces, and some pieces of a clockwise
// outline).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "artwork/clip/clipper.h"
#include "clip_shapes.h"

namespace {

using clip::PathD;
using clip::PathsD;
using clip_test::Rect;

// The pieces as "(x,y)(x,y) | ...", each rounded to 1e-6, the pieces in sorted order (the library
// lists them in an order of its own).
std::string Pieces(const PathsD& open) {
  std::vector<std::string> pieces;
  for (const PathD& piece : open) {
    std::ostringstream text;
    for (const clip::PointD& p : piece) text << "(" << std::round(p.x * 1e6) / 1e6 << "," << std::round(p.y * 1e6) / 1e6 << ")";
    pieces.push_back(text.str());
  }
  std::sort(pieces.begin(), pieces.end());
  std::string all;
  for (const std::string& piece : pieces) all += (all.empty() ? "" : " | ") + piece;
  return all;
}

TEST(ClipOpenDirection, EachPieceRunsAsItsSubjectRuns) {
  struct Case {
    const char* name;
    PathsD subjects;
    PathsD clips;
    const char* pieces;
  };
  const PathD unit_clockwise{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};
  const Case cases[] = {
      {"rightward horizontal", {{{-5, 5}, {15, 5}}}, {Rect(0, 0, 10, 10)}, "(0,5)(10,5)"},
      {"leftward horizontal", {{{15, 5}, {-5, 5}}}, {Rect(0, 0, 10, 10)}, "(10,5)(0,5)"},
      {"upward vertical", {{{5, -5}, {5, 15}}}, {Rect(0, 0, 10, 10)}, "(5,0)(5,10)"},
      {"downward vertical", {{{5, 15}, {5, -5}}}, {Rect(0, 0, 10, 10)}, "(5,10)(5,0)"},
      {"leftward diagonal", {{{15, 15}, {-5, -5}}}, {Rect(0, 0, 10, 10)}, "(10,10)(0,0)"},
      // The right half of a clockwise unit square, opened at (0, 0): down its side x = 1.
      {"clockwise square", {unit_clockwise}, {Rect(0.5, -1, 2, 2)}, "(0.5,1)(1,1)(1,0)(0.5,0)"},
      {"counter-clockwise square",
       {PathD(unit_clockwise.rbegin(), unit_clockwise.rend())},
       {Rect(0.5, -1, 2, 2)},
       "(0.5,0)(1,0)(1,1)(0.5,1)"},
      // A hook through the clip twice: both pieces keep the hook's way round.
      {"two pieces of one hook", {{{-5, 2}, {15, 2}, {15, 8}, {-5, 8}}}, {Rect(0, 0, 10, 10)}, "(0,2)(10,2) | (10,8)(0,8)"},
      {"two subjects, opposite ways",
       {{{-5, 2}, {15, 2}}, {{15, 8}, {-5, 8}}},
       {Rect(0, 0, 10, 10)},
       "(0,2)(10,2) | (10,8)(0,8)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clip::ClipperD clipper(6);
    clipper.AddOpenSubject(c.subjects);
    clipper.AddClip(c.clips);
    PathsD closed, open;
    ASSERT_TRUE(clipper.Execute(clip::ClipType::Intersection, clip::FillRule::NonZero, closed, open));
    EXPECT_TRUE(closed.empty());
    EXPECT_EQ(Pieces(open), c.pieces);
  }
}

TEST(ClipOpenDirection, PiecesOutsideTheClipKeepTheirDirectionToo) {
  clip::ClipperD clipper(6);
  clipper.AddOpenSubject({{{15, 5}, {-5, 5}}});
  clipper.AddClip({Rect(0, 0, 10, 10)});
  clip::PolyTreeD tree;
  PathsD open;
  ASSERT_TRUE(clipper.Execute(clip::ClipType::Difference, clip::FillRule::NonZero, tree, open));
  EXPECT_EQ(Pieces(open), "(0,5)(-5,5) | (15,5)(10,5)");
}

}  // namespace
