// An art's live effects: a first list applied before its fills and strokes, a second list applied
// after them, and the effects of its fill and of its stroke. The Art Style and Art Style Parser
// suites answer from it (simhost/suites/art_style.cpp, art_style_parser.cpp).
#pragma once
#include <string>
#include <vector>

#include "simhost/document/color.h"

namespace simhost {

// One live effect under its registered name (sdk/suites/ai_art_style_parser.h); an empty name is
// an effect the host cannot name. Distances are in points.
struct LiveEffect {
  std::string name;
  double dx = 0, dy = 0;  // drop shadow: its offset, y up
  double radius = 0;      // drop shadow: blur; outer glow: reach; feather: width
  double opacity = 1;     // drop shadow, outer glow
  Color color = Color::Gray(1);
  bool operator==(const LiveEffect&) const = default;

  static LiveEffect DropShadow(double dx, double dy, double blur, double opacity = 0.75, Color c = Color::Gray(1));
  static LiveEffect OuterGlow(double radius, double opacity = 0.75, Color c = Color::Gray(1));
  static LiveEffect Feather(double radius);
};

struct Appearance {
  std::vector<LiveEffect> first;   // before the fills and strokes
  std::vector<LiveEffect> second;  // after them
  std::vector<LiveEffect> fill;    // of the fill field
  std::vector<LiveEffect> stroke;  // of the stroke field
  // The parser cannot take this appearance apart without losing something.
  bool unsafe = false;
  bool operator==(const Appearance&) const = default;
  bool HasEffects() const { return !first.empty() || !second.empty() || !fill.empty() || !stroke.empty(); }
};

inline LiveEffect LiveEffect::DropShadow(double dx, double dy, double blur, double opacity, Color c) {
  return {"Adobe Drop Shadow", dx, dy, blur, opacity, c};
}
inline LiveEffect LiveEffect::OuterGlow(double radius, double opacity, Color c) {
  return {"Adobe Outer Glow", 0, 0, radius, opacity, c};
}
inline LiveEffect LiveEffect::Feather(double radius) { return {"Adobe Feather", 0, 0, radius, 1, Color::None()}; }

}  // namespace simhost
