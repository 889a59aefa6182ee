#include "artwork/geometry/host_geometry.h"

namespace pexa {

Vec2 Vec2FromPair(HostPoint p) { return PointFromHost<Vec2>(p); }

clip::RectD BoxFromHostRect(HostRect r) { return {r.left, MinY(r), r.right, MaxY(r)}; }

HostRect NormalizeHostRect(HostRect r) {
  return {MinOf(r.left, r.right), MaxOf(r.top, r.bottom), MaxOf(r.left, r.right),
          MinOf(r.top, r.bottom)};
}

HostRect UnionHostRects(HostRect a, HostRect b) {
  return {MinOf(a.left, b.left), MaxOf(MaxY(a), MaxY(b)), MaxOf(a.right, b.right),
          MinOf(MinY(a), MinY(b))};
}

bool HostRectContains(HostRect outer, HostRect inner) {
  return inner.left >= outer.left && outer.right >= inner.right && MaxY(outer) >= MaxY(inner) &&
         MinY(inner) >= MinY(outer);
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
