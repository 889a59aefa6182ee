// How a path is painted: fill and stroke paint and the stroke's geometry.
#pragma once
#include <vector>

#include "simhost/document/color.h"

namespace simhost {

enum class LineCap { Butt, Round, Projecting };
enum class LineJoin { Miter, Round, Bevel };

struct Dash {
  std::vector<double> values;  // dash, gap, dash, ...; none: a solid line
  double offset = 0;
  bool operator==(const Dash&) const = default;
};

// A side (fill or stroke) is painted when its paint flag is set and its colour is not none.
struct PathStyle {
  bool fillPaint = false;
  Color fill;
  bool fillOverprint = false;
  bool strokePaint = false;
  Color stroke;
  bool strokeOverprint = false;
  double strokeWidth = 1;
  LineCap cap = LineCap::Butt;
  LineJoin join = LineJoin::Miter;
  double miterLimit = 4;
  Dash dash;
  bool evenOdd = false;  // fill rule: even-odd, else non-zero winding

  bool Fills() const { return fillPaint && fill.kind != Color::Kind::None; }
  bool Strokes() const { return strokePaint && stroke.kind != Color::Kind::None; }
  bool operator==(const PathStyle&) const = default;
};

}  // namespace simhost
