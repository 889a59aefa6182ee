// "AI Art Style Suite" 8 (sdk/suites/ai_art_style.h): style handles standing for appearances,
// one per distinct appearance of the host's run.
#include "sdk/suites/ai_art_style.h"

#include <map>
#include <memory>
#include <vector>

#include "simhost/document/bounds.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/served.h"

struct AIArtStyleOpaque {
  int32_t features = 0;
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

AIArtStyleHandle StyleOf(const Document& doc, const Art& a) {
  int32_t features = 0;
  std::vector<double> key;
  if (const PathStyle* s = PaintStyle(doc, a)) {
    if (s->Fills()) features |= kArtStyleHasFill;
    if (s->Strokes()) features |= kArtStyleHasStroke;
    Push(key, s->fillPaint ? s->fill : Color::None());
    Push(key, s->strokePaint ? s->stroke : Color::None());
    key.insert(key.end(), {s->strokeWidth, static_cast<double>(s->cap), static_cast<double>(s->join), s->miterLimit,
                           s->dash.offset, static_cast<double>(s->evenOdd)});
    key.insert(key.end(), s->dash.values.begin(), s->dash.values.end());
  }
  if (a.opacity < 1) features |= kArtStyleHasOpacity;
  if (a.blendMode != 0) features |= kArtStyleHasBlend;
  if (a.mask) features |= kArtStyleHasMask;
  key.insert(key.begin(), {static_cast<double>(features), a.opacity, static_cast<double>(a.blendMode)});
  auto& styles = Host::Current().Service<ArtStyles>().styles;
  auto& slot = styles[key];
  if (!slot) slot = std::make_unique<AIArtStyleOpaque>(AIArtStyleOpaque{features});
  return slot.get();
}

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

ASBoolean ArtHasEffects(AIArtHandle) { return false; }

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
                          .Take());
}

}  // namespace simhost
