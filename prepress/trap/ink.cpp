#include "prepress/trap/ink.h"

#include <cstring>

namespace pexa {
namespace {

// Whether `a` has a plate that `b` lacks by more than the threshold.
bool HasPlateBeyond(const Ink& a, const Ink& b, double threshold) {
  for (const auto& [id, amount] : a.inks)
    if (amount - InkAmount(b, id) > threshold) return true;
  return false;
}

}  // namespace

uint64_t SpotPlate(AICustomColorHandle custom) {
  // The host handle's value names the plate, numbered past the four process plates.
  return reinterpret_cast<uintptr_t>(custom) + 4;  // a host handle read as its number
}

double InkAmount(const Ink& ink, uint64_t id) {
  auto it = ink.inks.find(id);
  return it == ink.inks.end() ? 0 : it->second;
}

bool InksDiffer(const Ink& a, const Ink& b, double threshold) {
  return HasPlateBeyond(a, b, threshold) && HasPlateBeyond(b, a, threshold);
}

bool RegionHasNoInk(const Ink& ink) {
  if (ink.image || ink.unsupported) return false;
  for (const auto& [id, amount] : ink.inks)
    if (amount > 1e-8) return false;
  return true;
}

AIColor FourColorOf(double cyan, double magenta, double yellow, double black) {
  AIColor color;
  std::memset(&color, 0, sizeof color);
  color.kind = kFourColor;
  color.c.f = {cyan, magenta, yellow, black};
  return color;
}

AIColor SampleBytesToColor(const uint8_t bytes[5]) {
  return FourColorOf(bytes[1] / 255.0, bytes[2] / 255.0, bytes[3] / 255.0, bytes[4] / 255.0);
}

}  // namespace pexa
