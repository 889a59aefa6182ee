// What sampling one rendered object gives: how strongly each pixel is covered and whether it is
// fully opaque, with where the raster lay. Both grids have the raster's size, row by row from
// the top.
#pragma once
#include "artwork/geometry/coverage_grid.h"
#include "artwork/geometry/host_geometry.h"

namespace pexa {

struct CoverageSample {
  CoverageGrid coverage;  // 0 to 255: covered amount, binary or graded
  CoverageGrid opaque;    // 255 where the pixel is opaque (and, for the white craft, got no coverage)
  HostMatrix rasterMatrix{};  // as the host reports it
  HostRect artBounds{};       // the raster's bounds in artwork coordinates (y up)
};

}  // namespace pexa
