#include "artwork/clip/boolean.h"

#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

#include "artwork/clip/crossing_rings.h"
#include "artwork/clip/library_bridge.h"
#include "artwork/clip/open_direction.h"
#include "artwork/clip/strips.h"
#include "artwork/clip/touching_edges.h"
#include "artwork/clip/winding_repair.h"

namespace clip {
namespace {

ClipperLib::ClipType ToLibrary(ClipType type) {
  switch (type) {
    case ClipType::Intersection: return ClipperLib::ctIntersection;
    case ClipType::Union: return ClipperLib::ctUnion;
    case ClipType::Difference: return ClipperLib::ctDifference;
  }
  return ClipperLib::ctUnion;
}

void Append(Paths64& to, Paths64 from) {
  for (Path64& path : from) to.push_back(std::move(path));
}

PathD ToDouble(const ClipperLib::Path& path, double inverse_scale) {
  PathD out;
  out.reserve(path.size());
  for (const ClipperLib::IntPoint& p : path)
    out.emplace_back(static_cast<double>(p.X) * inverse_scale, static_cast<double>(p.Y) * inverse_scale);
  return out;
}

// Copies the library's tree below `from` under `to`, without recursion.
void CopyTree(const ClipperLib::PolyNode& from, PolyPathD& to, double inverse_scale) {
  std::vector<std::pair<const ClipperLib::PolyNode*, PolyPathD*>> pending{{&from, &to}};
  while (!pending.empty()) {
    auto [source, target] = pending.back();
    pending.pop_back();
    for (const ClipperLib::PolyNode* child : source->Childs) {
      if (child->IsOpen()) continue;
      // A ring without area is left out; what it holds moves up to its parent.
      if (child->Contour.size() < 3)
        pending.emplace_back(child, target);
      else
        pending.emplace_back(child, target->AddChild(ToDouble(child->Contour, inverse_scale)));
    }
  }
}

// Whether some closed rings of the library's answer touch: a vertex of one on another, or on
// an edge. Only then does its strictly simple mode change anything.
bool RingsTouch(const ClipperLib::PolyTree& tree) {
  Paths64 rings;
  for (const ClipperLib::PolyNode* node = tree.GetFirst(); node; node = node->GetNext())
    if (!node->IsOpen()) rings.push_back(bridge::FromLibrary(node->Contour));
  return !bridge::TouchingEdges(rings, nullptr).empty();
}

}  // namespace

ClipperD::ClipperD(int precision)
    : scale_(BooleanScaleForPrecision(precision)), inverse_scale_(1.0 / scale_) {}

void ClipperD::AddSubject(const PathsD& subjects) { Append(subjects_, ScalePathsToInt(subjects, scale_)); }

void ClipperD::AddOpenSubject(const PathsD& open_subjects) {
  Append(open_subjects_, ScalePathsToInt(open_subjects, scale_));
}

void ClipperD::AddClip(const PathsD& clips) { Append(clips_, ScalePathsToInt(clips, scale_)); }

template <typename LibrarySolution>
bool ClipperD::RunLibrary(const Paths64& subjects, const Paths64& clips, ClipType type, FillRule rule,
                          bool strictly_simple, LibrarySolution& solution) const {
  try {
    ClipperLib::Clipper clipper;
    // Rings that touch at a vertex come out apart, so that no ring passes through itself. The
    // mode compares every pair of a ring's vertices, so it is asked for only where the answer
    // without it has rings that touch.
    clipper.StrictlySimple(strictly_simple);
    bool added = clipper.AddPaths(bridge::ToLibrary(subjects), ClipperLib::ptSubject, true);
    added = clipper.AddPaths(bridge::ToLibrary(open_subjects_), ClipperLib::ptSubject, false) || added;
    added = clipper.AddPaths(bridge::ToLibrary(clips), ClipperLib::ptClip, true) || added;
    // The library refuses to run on nothing: empty input, or only points and slivers, which
    // it leaves out, has the empty result.
    if (!added) {
      if constexpr (std::is_same_v<LibrarySolution, ClipperLib::PolyTree>)
        solution.Clear();
      else
        solution.clear();
      return true;
    }
    const ClipperLib::PolyFillType fill = bridge::ToLibrary(rule);
    return clipper.Execute(ToLibrary(type), solution, fill, fill);
  } catch (const ClipperLib::clipperException&) {
    return false;
  }
}

void ClipperD::Clear() {
  subjects_.clear();
  open_subjects_.clear();
  clips_.clear();
}

bool ClipperD::Execute(ClipType type, FillRule rule, PathsD& closed) {
  PathsD open;
  return Execute(type, rule, closed, open);
}

bool ClipperD::Execute(ClipType type, FillRule rule, PathsD& closed, PathsD& open) {
  closed.clear();
  open.clear();
  if (!open_subjects_.empty()) {
    // The library hands open results out through a tree only.
    PolyTreeD tree;
    if (!Execute(type, rule, tree, open)) return false;
    std::vector<const PolyPathD*> pending;
    for (auto it = tree.end(); it != tree.begin();) pending.push_back((--it)->get());
    while (!pending.empty()) {
      const PolyPathD* node = pending.back();
      pending.pop_back();
      closed.push_back(node->Polygon());
      for (auto it = node->end(); it != node->begin();) pending.push_back((--it)->get());
    }
    return true;
  }
  // Paths that meet nowhere (a dense outline, say) need no sweep: each bounds the result or not.
  if (std::optional<Paths64> apart = bridge::BooleanOfApartPaths(subjects_, &clips_, type, rule)) {
    closed = ScalePathsToDouble(*apart, inverse_scale_);
    return true;
  }
  // A long sweep (many short edges across the page) goes faster in strips, whose answers the
  // arrangement joins along the lines between them.
  // (Under the even-odd rule the paths' cuts running along each other on a line cancel, which
  // the library gets wrong.)
  const std::vector<int64_t> cuts = rule == FillRule::EvenOdd ? std::vector<int64_t>{} : bridge::StripCuts(subjects_, clips_);
  Paths64 rings;
  if (cuts.empty()) {
    ClipperLib::Paths result;
    if (!RunLibrary(subjects_, clips_, type, rule, false, result)) return false;
    rings = bridge::FromLibrary(result);
  } else {
    for (size_t s = 0; s <= cuts.size(); ++s) {
      const int64_t left = s == 0 ? std::numeric_limits<int64_t>::min() : cuts[s - 1];
      const int64_t right = s == cuts.size() ? std::numeric_limits<int64_t>::max() : cuts[s];
      const Paths64 subjects = bridge::PathsInStrip(subjects_, left, right), clips = bridge::PathsInStrip(clips_, left, right);
      ClipperLib::Paths result;
      if (!RunLibrary(subjects, clips, type, rule, false, result)) return false;
      // Along a line a strip's paths run on themselves where they leave and come back: the
      // library's mistakes there are mended against the strip's own paths.
      Paths64 strip = bridge::FromLibrary(result);
      bridge::RepairOrientation({&subjects, &clips, type, rule}, false, strip);
      for (Path64& ring : strip) rings.push_back(std::move(ring));
    }
  }
  // Where rings touch, a vertex of one on an edge of another becomes a vertex of both, so that
  // the arrangement sees every point where they meet.
  bridge::Touches touches = bridge::PutTouchesIntoEdges(rings);
  if (!cuts.empty()) {
    bridge::JoinAcrossCuts(rings, cuts);
    touches = bridge::PutTouchesIntoEdges(rings);
  }
  if (touches.any) bridge::SplitWhereRingsTouchThemselves(rings);
  if (cuts.empty()) bridge::RepairOrientation({&subjects_, &clips_, type, rule}, false, rings);
  // Rings that touch nowhere need no arranging: rings of fewer than three vertices are dropped.
  if (touches.any)
    rings = bridge::ArrangeRings(rings, {&subjects_, &clips_}, &touches);
  else
    std::erase_if(rings, [](const Path64& ring) { return ring.size() < 3; });
  bridge::RemoveCutPoints(rings, cuts);
  closed = ScalePathsToDouble(rings, inverse_scale_);
  return true;
}

bool ClipperD::Execute(ClipType type, FillRule rule, PolyTreeD& tree) {
  PathsD open;
  return Execute(type, rule, tree, open);
}

bool ClipperD::Execute(ClipType type, FillRule rule, PolyTreeD& tree, PathsD& open) {
  tree.Clear();
  open.clear();
  ClipperLib::PolyTree result;
  if (!RunLibrary(subjects_, clips_, type, rule, false, result)) return false;
  if (RingsTouch(result) && !RunLibrary(subjects_, clips_, type, rule, true, result)) return false;
  Paths64 pieces;
  for (const ClipperLib::PolyNode* child : result.Childs)
    if (child->IsOpen()) pieces.push_back(bridge::FromLibrary(child->Contour));
  bridge::OrientOpenPieces(open_subjects_, pieces);
  open = ScalePathsToDouble(pieces, inverse_scale_);
  // A ring that came out the wrong way round also sits at the wrong level: the tree is built
  // again from the mended rings, which overlap nowhere.
  Paths64 rings;
  for (const ClipperLib::PolyNode* node = result.GetFirst(); node; node = node->GetNext())
    if (!node->IsOpen()) rings.push_back(bridge::FromLibrary(node->Contour));
  if (!bridge::RepairOrientation({&subjects_, &clips_, type, rule}, false, rings)) {
    CopyTree(result, tree, inverse_scale_);
    return true;
  }
  try {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(bridge::ToLibrary(rings), ClipperLib::ptSubject, true);
    ClipperLib::PolyTree mended;
    if (!clipper.Execute(ClipperLib::ctUnion, mended, ClipperLib::pftPositive)) return false;
    CopyTree(mended, tree, inverse_scale_);
  } catch (const ClipperLib::clipperException&) {
    return false;
  }
  return true;
}

namespace {

PathsD BooleanOp(ClipType type, FillRule rule, const PathsD& subjects, const PathsD* clips, int precision) {
  ClipperD clipper(precision);
  clipper.AddSubject(subjects);
  if (clips) clipper.AddClip(*clips);
  PathsD result;
  clipper.Execute(type, rule, result);
  return result;
}

}  // namespace

PathsD Union(const PathsD& subjects, FillRule rule, int precision) {
  return BooleanOp(ClipType::Union, rule, subjects, nullptr, precision);
}

PathsD Union(const PathsD& subjects, const PathsD& clips, FillRule rule, int precision) {
  return BooleanOp(ClipType::Union, rule, subjects, &clips, precision);
}

PathsD Intersect(const PathsD& subjects, const PathsD& clips, FillRule rule, int precision) {
  return BooleanOp(ClipType::Intersection, rule, subjects, &clips, precision);
}

PathsD Difference(const PathsD& subjects, const PathsD& clips, FillRule rule, int precision) {
  return BooleanOp(ClipType::Difference, rule, subjects, &clips, precision);
}

}  // namespace clip

