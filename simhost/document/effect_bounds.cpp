#include "simhost/document/effect_bounds.h"

namespace simhost {

Rect EffectReach(const Rect& r, const std::vector<LiveEffect>& effects) {
  Rect out = r;
  for (const LiveEffect& e : effects) {
    if (e.name == LiveEffect::DropShadow(0, 0, 0).name) {
      const Rect moved{r.left + e.dx, r.top + e.dy, r.right + e.dx, r.bottom + e.dy};
      out.Include(moved.Outset(e.radius));
    } else if (e.name == LiveEffect::OuterGlow(0).name) {
      out.Include(r.Outset(e.radius));
    }
  }
  return out;
}

namespace {

void Reach(const Document& doc, const Art& a, const BoundsOptions& options, std::optional<Rect>& into) {
  if (options.skipHidden && a.hidden) return;
  for (ArtId child : a.children())
    if (const Art* c = doc.art(child)) Reach(doc, *c, options, into);
  const Appearance& fx = a.appearance;
  if (!fx.HasEffects()) return;
  const std::optional<Rect> own = ArtBounds(doc, a.id(), options);
  if (!own) return;
  Rect r = *own;
  for (const auto* list : {&fx.first, &fx.fill, &fx.stroke, &fx.second}) r = EffectReach(r, *list);
  Unite(into, r);
}

}  // namespace

std::optional<Rect> BoundsWithEffects(const Document& doc, ArtId id, const BoundsOptions& options) {
  std::optional<Rect> r = ArtBounds(doc, id, options);
  const Art* a = doc.art(id);
  if (!r || a == nullptr) return r;
  Reach(doc, *a, options, r);
  return r;
}

}  // namespace simhost
