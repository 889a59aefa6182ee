// The trap colour of a region: amounts per printing plate (process plates 0 cyan, 1 magenta,
// 2 yellow, 3 black; a spot plate is its custom-colour handle + 4), a darkness figure,
// classification flags and the measured Lab values; and the small plate queries the adjacency
// stage asks. Nothing here throws.
#pragma once
#include <cstdint>
#include <map>

#include "prepress/trap/lab_color.h"
#include "sdk/ai_art_types.h"

namespace pexapro_trap_geometry {

struct Ink {
  std::map<uint64_t, double> inks;  // only written plates; a missing one reads as 0
  double density = 0;
  uint8_t dark = 0;
  uint8_t spot = 0;
  uint8_t image = 0;
  uint8_t unsupported = 0;
  uint8_t hasLab = 0;
  uint8_t richBlack = 0;
  pexa::LabColor lab;
  pexa::LabColor blackLab;
};

struct Sample {
  Ink ink;
  int64_t colorIndex = 0;  // into the run's colours, signed as a region's is
};

}  // namespace pexapro_trap_geometry

namespace pexa {

using pexapro_trap_geometry::Ink;

constexpr uint64_t kCyanPlate = 0;
constexpr uint64_t kMagentaPlate = 1;
constexpr uint64_t kYellowPlate = 2;
constexpr uint64_t kBlackPlate = 3;

// The plate id of a spot colour.
[[nodiscard]] uint64_t SpotPlate(AICustomColorHandle custom);

[[nodiscard]] double InkAmount(const Ink& ink, uint64_t id);

// True when each side has a plate exceeding the other's by more than `threshold` (strict).
[[nodiscard]] bool InksDiffer(const Ink& a, const Ink& b, double threshold);

// True when no plate holds more than 1e-8 and the region is neither an image nor unsupported.
[[nodiscard]] bool RegionHasNoInk(const Ink& ink);

// A four-colour host colour of the given inks (0 to 1), every other byte of the record zero.
[[nodiscard]] AIColor FourColorOf(double cyan, double magenta, double yellow, double black);

// A four-colour host colour from ACMYK pixel bytes (alpha ignored, each ink / 255).
[[nodiscard]] AIColor SampleBytesToColor(const uint8_t bytes[5]);

}  // namespace pexa
