// Regions, inks and measures shared by the trap geometry tests: rectangles in y-up coordinates,
// flat process inks as the ink model would give them, and areas and widths of results.
#pragma once
#include <cmath>
#include <utility>
#include <vector>

#include "artwork/clip/clipper.h"
#include "artwork/geometry/polygon_ops.h"
#include "prepress/trap/trap_run_context.h"

namespace pexa_trap_test {

// Counter-clockwise (positive area) from the lower left corner.
inline clip::PathD Rect(double left, double bottom, double right, double top) {
  return {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
}

inline clip::PathD Reversed(clip::PathD path) { return clip::PathD(path.rbegin(), path.rend()); }

// The outer rectangle with the inner one as its hole.
inline clip::PathsD Frame(const clip::PathD& outer, const clip::PathD& inner) { return {outer, Reversed(inner)}; }

using clip::Area;

// How wide the band is across the vertical line x: its area in a strip 1e-4 wide around it.
inline double WidthAcrossX(const clip::PathsD& band, double x) {
  constexpr double half = 5e-5;
  return Area(pexa::IntersectPaths(band, {Rect(x - half, -1e6, x + half, 1e6)})) / (2 * half);
}

// A flat process colour with the ink model's density and black flag (CMS off).
inline pexa::Ink ProcessInk(double c, double m, double y, double k) {
  pexa::Ink ink;
  const double amounts[4] = {c, m, y, k};
  for (uint64_t plate = 0; plate < 4; ++plate) ink.inks[plate] = amounts[plate];
  ink.density = 0.61 * c + 0.76 * m + 0.16 * y + 1.7 * k;
  ink.dark = k + 1e-7 >= 0.85;
  return ink;
}

inline pexa::Ink Cyan(double amount = 1) { return ProcessInk(amount, 0, 0, 0); }
inline pexa::Ink Magenta() { return ProcessInk(0, 1, 0, 0); }
inline pexa::Ink Yellow() { return ProcessInk(0, 0, 1, 0); }
inline pexa::Ink Black() { return ProcessInk(0, 0, 0, 1); }

inline pexa::Ink Measured(pexa::Ink ink, double L, double a = 0, double b = 0) {
  ink.hasLab = 1;
  ink.lab = {L, a, b};
  return ink;
}

inline pexa::TrapRegion Region(clip::PathsD outline, pexa::Ink ink, int64_t colorIndex, bool overprint = false) {
  pexa::TrapRegion region;
  region.outline = std::move(outline);
  region.ink = std::move(ink);
  region.colorIndex = colorIndex;
  region.overprint = overprint;
  return region;
}

}  // namespace pexa_trap_test
