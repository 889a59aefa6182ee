// "AI Art Style Suite" 8 (sdk/suites/ai_art_style.h): style handles standing for appearances,
// one per distinct appearance of the host's run, live effects and their parameters included.
#include "sdk/suites/ai_art_style.h"

#include <map>
#include <memory>
#include <vector>

#include "simhost/document/bounds.h"
#include "simhost/suites/art_styles.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/served.h"

struct AIArtStyleOpaque {
  int32_t features = 0;
  simhost::StyleParts parts;
};

namespace simhost {
namespace {

constexpr char kName[] = kAIArtStyleSuite;
constexpr int32_t kVersion = kAIArtStyleSuiteVersion;
constexpr int32_t kComplexFeatures = kArtStyleHasOpacity | kArtStyleHasBlend | kArtStyleHasMask | kArtStyleHasEffects;

struct ArtStyles {
  std::map<std::vector<double>, std::unique_ptr<AIArtStyleOpaque>> styles;
  bool Live(AIArtStyleHandle h) const {
    for (const auto& [key, s] : styles)
      if (s.get() == h) return true;
    return false;
  }
};

void Push(std::vector<double>& key, const Color& c) {
  key.push_back(static_cast<double>(c.kind));
  key.insert(key.end(), c.values.begin(), c.values.end());
  key.push_back(static_cast<double>(c.custom));
  key.push_back(c.tint);
}

void Push(std::vector<double>& key, const std::vector<LiveEffect>& effects) {
  key.push_back(static_cast<double>(effects.size()));
  for (const LiveEffect& e : effects) {
    key.push_back(static_cast<double>(e.name.size()));
    for (unsigned char c : e.name) key.push_back(c);
    key.insert(key.end(), {e.dx, e.dy, e.radius, e.opacity});
    Push(key, e.color);
  }
}

}  // namespace

StyleParts PartsOf(const Document& doc, const Art& a) {
  StyleParts parts;
  if (const PathStyle* s = PaintStyle(doc, a)) {
    parts.painted = true;
    parts.paint = *s;
  }
  parts.opacity = a.opacity;
  parts.blendMode = a.blendMode;
  parts.mask = a.mask.has_value();
  parts.effects = a.appearance;
  return parts;
}

AIArtStyleHandle InternStyle(const StyleParts& parts) {
  int32_t features = 0;
  std::vector<double> key;
  if (parts.painted) {
    const PathStyle* s = &parts.paint;
    if (s->Fills()) features |= kArtStyleHasFill;
    if (s->Strokes()) features |= kArtStyleHasStroke;
    Push(key, s->fillPaint ? s->fill : Color::None());
    Push(key, s->strokePaint ? s->stroke : Color::None());
    key.insert(key.end(), {s->strokeWidth, static_cast<double>(s->cap), static_cast<double>(s->join), s->miterLimit,
                           s->dash.offset, static_cast<double>(s->evenOdd)});
    key.insert(key.end(), s->dash.values.begin(), s->dash.values.end());
  }
  if (parts.opacity < 1) features |= kArtStyleHasOpacity;
  if (parts.blendMode != 0) features |= kArtStyleHasBlend;
  if (parts.mask) features |= kArtStyleHasMask;
  const Appearance& fx = parts.effects;
  if (fx.HasEffects()) {
    features |= kArtStyleHasEffects;
    for (const auto* list : {&fx.first, &fx.second, &fx.fill, &fx.stroke}) Push(key, *list);
  }
  if (fx.unsafe) key.push_back(-1);
  key.insert(key.begin(), {static_cast<double>(features), parts.opacity, static_cast<double>(parts.blendMode)});
  auto& styles = Host::Current().Service<ArtStyles>().styles;
  auto& slot = styles[key];
  if (!slot) slot = std::make_unique<AIArtStyleOpaque>(AIArtStyleOpaque{features, parts});
  return slot.get();
}

const StyleParts* PartsOfStyle(AIArtStyleHandle h) {
  return h != nullptr && Host::Current().Service<ArtStyles>().Live(h) ? &h->parts : nullptr;
}

namespace {

AIArtStyleHandle StyleOf(const Document& doc, const Art& a) { return InternStyle(PartsOf(doc, a)); }

const AIArtStyleOpaque* Live(AIArtStyleHandle h) {
  return h != nullptr && Host::Current().Service<ArtStyles>().Live(h) ? h : nullptr;
}

ASErr GetArtStyle(AIArtHandle art, AIArtStyleHandle* style) {
  const Art* a = LiveArt(art);
  if (a == nullptr || style == nullptr) return kBadParameterCode;
  *style = StyleOf(*CurrentDocument(), *a);
  return kNoErr;
}

ASErr GetKind(AIArtStyleHandle style, int32_t* kind) {
  const AIArtStyleOpaque* s = Live(style);
  if (s == nullptr || kind == nullptr) return kBadParameterCode;
  *kind = (s->features & kComplexFeatures) ? kAIComplexStyle : kAISimpleStyle;
  return kNoErr;
}

ASErr GetFeatures(AIArtStyleHandle style, int32_t request, int32_t* features) {
  const AIArtStyleOpaque* s = Live(style);
  if (s == nullptr || features == nullptr) return kBadParameterCode;
  *features = s->features & request;
  return kNoErr;
}

ASBoolean IsSimple(AIArtStyleHandle style) {
  const AIArtStyleOpaque* s = Live(style);
  return s != nullptr && (s->features & kComplexFeatures) == 0;
}

ASErr HasFillOrStroke(AIArtStyleHandle style, ASBoolean* fill, ASBoolean* stroke) {
  const AIArtStyleOpaque* s = Live(style);
  if (s == nullptr) return kBadParameterCode;
  if (fill != nullptr) *fill = (s->features & kArtStyleHasFill) != 0;
  if (stroke != nullptr) *stroke = (s->features & kArtStyleHasStroke) != 0;
  return kNoErr;
}

ASBoolean ArtHasEffects(AIArtHandle art) {
  const Art* a = LiveArt(art);
  return a != nullptr && a->appearance.HasEffects();
}

// The paint stays the art's own: a style's path style is that of the first art it was made for,
// which may differ in what the handle does not tell apart (overprint).
ASErr SetArtStyle(AIArtHandle art, AIArtStyleHandle style) {
  Art* a = EditArt(art);
  const StyleParts* parts = PartsOfStyle(style);
  if (a == nullptr || parts == nullptr) return kBadParameterCode;
  if (Host::Current().Service<ArtStyleFaults>().applyKeepsStyle) return kNoErr;
  a->appearance = parts->effects;
  a->opacity = parts->opacity;
  a->blendMode = parts->blendMode;
  return kNoErr;
}

ASErr GetName(AIArtStyleHandle style, AIUnicodeStringHandle name) {
  if (Live(style) == nullptr || !AssignHostString(name, "")) return kBadParameterCode;
  return kNoErr;
}

}  // namespace

void InstallArtStyleSuite(Host& host) {
  host.Suites().Offer(kAIArtStyleSuite, kVersion,
                      ServedTable<kName, kVersion, AIArtStyleSuite>()
                          .Put<&AIArtStyleSuite::GetArtStyle, GetArtStyle>()
                          .Put<&AIArtStyleSuite::GetArtStyleKind, GetKind>()
                          .Put<&AIArtStyleSuite::GetArtStyleFeatures, GetFeatures>()
                          .Put<&AIArtStyleSuite::IsStyleSimple, IsSimple>()
                          .Put<&AIArtStyleSuite::HasFillOrStroke, HasFillOrStroke>()
                          .Put<&AIArtStyleSuite::ArtHasEffects, ArtHasEffects>()
                          .Put<&AIArtStyleSuite::GetArtStyleName, GetName>()
                          .Put<&AIArtStyleSuite::SetArtStyle, SetArtStyle>()
                          .Take());
}

}  // namespace simhost
