// SVG path data ("d") read into subpaths of cubic segments, in the SVG's own user space (y down):
// every command (M L H V C S Q T A Z, absolute and relative); quadratic pieces and arcs become
// cubics. Reading stops at the first malformed command, keeping what came before, as SVG
// renderers do; a point that does not stay finite stops it too, and an arc whose numbers would
// overflow draws its chord. Every number given back is finite.
#pragma once
#include <string_view>
#include <vector>

#include "simhost/document/art.h"

namespace simhost {

struct SvgSubpath {
  std::vector<Segment> segments;
  bool closed = false;
};

std::vector<SvgSubpath> ParseSvgPathData(std::string_view d);

// Reads the numbers of a list ("1,2 3e2 -4"); stops at the first text that is not one.
std::vector<double> ParseSvgNumbers(std::string_view text);

}  // namespace simhost
