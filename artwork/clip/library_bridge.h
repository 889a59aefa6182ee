// Conversions between this interface and the Clipper 1 library; used inside artwork/clip only.
#pragma once
#include <clipper.hpp>

#include "artwork/clip/types.h"

namespace clip::bridge {

ClipperLib::Paths ToLibrary(const Paths64& paths);
Paths64 FromLibrary(const ClipperLib::Paths& paths);
Path64 FromLibrary(const ClipperLib::Path& path);
ClipperLib::PolyFillType ToLibrary(FillRule rule);

// Union of closed paths under `rule`, outer polygons positive unless `reverse`, as the library
// gives it: for the offsetter's loops under the positive or negative rule, whose rings it
// orients right (offsets of shapes that share edges and vertices, of all joins, included), so
// that no search for where they touch is spent on them. Returns false when the library fails.
bool UnionClosed(const Paths64& paths, FillRule rule, bool reverse, Paths64& solution);

}  // namespace clip::bridge
