// Offsetting of integer paths: closed polygons grow or shrink, open paths become outlines.
// Raw offset loops are built per path (concave joins back-tracked through the vertex, or cut at
// the offset edges' crossing where the paths are apart and simple and the turn is gentle, convex
// joins shaped by the join type) and then cleaned by a union under the
// positive fill rule, or the negative one when the polygons of the first closed group run
// clockwise.
#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include "artwork/clip/types.h"

namespace clip {

// The offset width at vertex curr_idx, whose incoming edge starts at prev_idx (the two are equal
// at the caps of open paths). path_normals[i] is the unit normal of the edge from point i to
// point i + 1.
using DeltaCallback64 =
    std::function<double(const Path64& path, const PathD& path_normals, size_t curr_idx, size_t prev_idx)>;

class ClipperOffset {
 public:
  // miter_limit: the longest miter, in multiples of the offset, before a miter join is squared
  // off (1 squares every corner). arc_tolerance: the largest gap between a true arc and its
  // chords, in path units; 0 means 1/500 of the offset.
  explicit ClipperOffset(double miter_limit = 2.0, double arc_tolerance = 0.0)
      : miter_limit_(miter_limit), arc_tolerance_(arc_tolerance) {}

  // 0, or kRangeErrorCode when a path or a result does not fit the permitted range, or
  // kUndefinedErrorCode when the cleaning union failed; the solution is then empty.
  int ErrorCode() const { return error_code_; }

  void AddPath(const Path64& path, JoinType join, EndType end);
  void AddPaths(const Paths64& paths, JoinType join, EndType end);
  void Clear();

  double MiterLimit() const { return miter_limit_; }
  void MiterLimit(double miter_limit) { miter_limit_ = miter_limit; }
  double ArcTolerance() const { return arc_tolerance_; }
  void ArcTolerance(double arc_tolerance) { arc_tolerance_ = arc_tolerance; }

  void Execute(double delta, Paths64& solution);
  // Asks `width` for the offset at every vertex instead of using one delta.
  void Execute(DeltaCallback64 width, Paths64& solution);

 private:
  struct Group {
    Paths64 paths;
    JoinType join;
    EndType end;
    bool has_closed_path = false;  // a path with area, whose orientation the group follows
    bool reversed = false;  // the group's outer polygons run clockwise
  };
  class Engine;

  void Run(double delta, const DeltaCallback64* width, Paths64& solution);
  // Whether every group is a set of polygons of one orientation that neither touch, cross nor
  // cover each other or themselves, holes inside their outers: nothing but a path's own loops
  // then unwinds the region near one of its vertices.
  bool PathsApartAndSimple() const;

  double miter_limit_;
  double arc_tolerance_;
  std::vector<Group> groups_;
  int input_error_ = 0;
  int error_code_ = 0;
};

}  // namespace clip
