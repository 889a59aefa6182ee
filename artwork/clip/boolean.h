// Boolean operations on double-precision polygons: a clipper object with closed and open
// subjects, and the one-call forms. Coordinates are scaled to integers by the power of two
// above 10^precision, as Clipper2 scales them.
#pragma once
#include "artwork/clip/poly_tree.h"
#include "artwork/clip/range_error.h"
#include "artwork/clip/types.h"

namespace clip {

class ClipperD {
 public:
  // Throws kPrecisionError outside -8..8.
  explicit ClipperD(int precision = 2);

  // Each throws kRangeError for a coordinate that does not fit once scaled.
  void AddSubject(const PathsD& subjects);
  void AddOpenSubject(const PathsD& open_subjects);
  void AddClip(const PathsD& clips);
  void Clear();

  // False when the library fails; the outputs are then empty. Empty input, or input of points
  // and slivers only, succeeds with empty outputs. Outer polygons come out with positive area,
  // holes with negative area. Where the outline crosses itself, the path lists keep the filled
  // wedges apart (a hole touching its outer there is part of the outer's ring) except for a
  // pocket closed off there, as Clipper2 does; trees keep rings touching at a vertex apart.
  // The pieces of open subjects come out each in its subject's direction, as in Clipper2.
  bool Execute(ClipType type, FillRule rule, PathsD& closed);
  bool Execute(ClipType type, FillRule rule, PathsD& closed, PathsD& open);
  bool Execute(ClipType type, FillRule rule, PolyTreeD& tree);
  bool Execute(ClipType type, FillRule rule, PolyTreeD& tree, PathsD& open);

 private:
  // Runs the library on the given closed paths and the stored open ones into its path list or
  // tree, in its strictly simple mode if asked; false when it fails.
  template <typename LibrarySolution>
  bool RunLibrary(const Paths64& subjects, const Paths64& clips, ClipType type, FillRule rule, bool strictly_simple,
                  LibrarySolution& solution) const;

  double scale_;
  double inverse_scale_;
  Paths64 subjects_;
  Paths64 open_subjects_;
  Paths64 clips_;
};

// Each returns an empty set when the library fails and throws as ClipperD does.
PathsD Union(const PathsD& subjects, FillRule rule, int precision = 2);
PathsD Union(const PathsD& subjects, const PathsD& clips, FillRule rule, int precision = 2);
PathsD Intersect(const PathsD& subjects, const PathsD& clips, FillRule rule, int precision = 2);
PathsD Difference(const PathsD& subjects, const PathsD& clips, FillRule rule, int precision = 2);

}  // namespace clip
