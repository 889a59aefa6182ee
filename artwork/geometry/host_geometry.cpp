#include "artwork/geometry/host_geometry.h"

namespace pexa {

Vec2 Vec2FromPair(HostPoint p) { return {p.h, p.v}; }

clip::RectD BoxFromHostRect(HostRect r) { return {r.left, r.bottom, r.right, r.top}; }

HostRect NormalizeHostRect(HostRect r) {
  return {MinOf(r.left, r.right), MaxOf(r.top, r.bottom), MaxOf(r.left, r.right),
          MinOf(r.top, r.bottom)};
}

HostRect UnionHostRects(HostRect a, HostRect b) {
  return {MinOf(a.left, b.left), MaxOf(a.top, b.top), MaxOf(a.right, b.right),
          MinOf(a.bottom, b.bottom)};
}

bool HostRectContains(HostRect outer, HostRect inner) {
  return inner.left >= outer.left && outer.right >= inner.right && outer.top >= inner.top &&
         inner.bottom >= outer.bottom;
}

HostMatrix TranslateMatrixByPixelOffset(HostMatrix m, int32_t dx, int32_t dy) {
  const double x = dx;
  const double y = dy;
  HostMatrix moved = m;
  moved.tx = m.tx + (m.a * x + m.c * y);
  moved.ty = m.ty + (m.b * x + m.d * y);
  return moved;
}

}  // namespace pexa
