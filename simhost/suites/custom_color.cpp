// "AI Custom Color Suite" 8 (sdk/suites/ai_custom_color.h) over the document's custom colours.
#include "sdk/suites/ai_custom_color.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "simhost/render/display_color.h"
#include "simhost/render/lab_color.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/served.h"

namespace simhost {
namespace {

constexpr char kName[] = kAICustomColorSuite;
constexpr int32_t kVersion = kAICustomColorSuiteVersion;

CustomColor* Live(AICustomColorHandle h) {
  Document* doc = CurrentDocument();
  return doc == nullptr || h == nullptr ? nullptr : doc->customColor(CustomIdOf(h));
}

AICustomColor HostCustom(const CustomColor& c) {
  AICustomColor h{};
  h.kind = c.model == CustomColor::Model::Cmyk  ? kCustomFourColor
           : c.model == CustomColor::Model::Rgb ? kCustomThreeColor
                                                 : kCustomLabColor;
  for (int i = 0; i < 4; ++i) h.values[i] = c.values[static_cast<size_t>(i)];
  h.flag = static_cast<int16_t>((c.spot ? kCustomSpotColor : 0) | (c.registration ? kCustomRegistrationColor : 0));
  return h;
}

// Process and RGB values 0 to 1; Lab L 0 to 100, a and b -128 to 127 (its fourth is dropped).
bool InRange(const AICustomColor& in) {
  for (size_t i = 0; i < 4; ++i) {
    double v = in.values[i];
    bool ok = in.kind != kCustomLabColor ? v >= 0 && v <= 1
              : i == 0                   ? v >= 0 && v <= 100
              : i < 3                    ? v >= -128 && v <= 127
                                         : std::isfinite(v);
    if (!ok) return false;
  }
  return true;
}

bool Define(const AICustomColor& in, CustomColor* out) {
  if (in.kind != kCustomFourColor && in.kind != kCustomThreeColor && in.kind != kCustomLabColor) return false;
  if (!InRange(in)) return false;
  out->model = in.kind == kCustomFourColor    ? CustomColor::Model::Cmyk
               : in.kind == kCustomThreeColor ? CustomColor::Model::Rgb
                                              : CustomColor::Model::Lab;
  for (size_t i = 0; i < 4; ++i) out->values[i] = in.kind != kCustomFourColor && i == 3 ? 0 : in.values[i];
  out->spot = (in.flag & kCustomSpotColor) != 0;
  out->registration = (in.flag & kCustomRegistrationColor) != 0;
  return true;
}

ASErr NewCustomColor(const AICustomColor* color, AIUnicodeStringHandle name, AICustomColorHandle* custom) {
  Document* doc = CurrentDocument();
  CustomColor c;
  if (doc == nullptr || color == nullptr || custom == nullptr || !ReadHostString(name, &c.name) || c.name.empty() ||
      doc->FindCustomColor(c.name) != CustomColorId::None || !Define(*color, &c))
    return kBadParameterCode;
  *custom = CustomHandle(doc->AddCustomColor(std::move(c)));
  return kNoErr;
}

bool Used(const Document& doc, CustomColorId id) {
  for (const auto& [artId, a] : doc.state().arts)
    if ((a.style().fill.kind == Color::Kind::Custom && a.style().fill.custom == id) ||
        (a.style().stroke.kind == Color::Kind::Custom && a.style().stroke.custom == id))
      return true;
  return false;
}

ASErr DeleteCustomColor(AICustomColorHandle custom) {
  Document* doc = CurrentDocument();
  if (Live(custom) == nullptr || Used(*doc, CustomIdOf(custom))) return kBadParameterCode;
  doc->DeleteCustomColor(CustomIdOf(custom));
  return kNoErr;
}

ASErr GetCustomColor(AICustomColorHandle custom, AICustomColor* color) {
  const CustomColor* c = Live(custom);
  if (c == nullptr || color == nullptr) return kBadParameterCode;
  *color = HostCustom(*c);
  return kNoErr;
}

ASErr SetCustomColor(AICustomColorHandle custom, const AICustomColor* color) {
  CustomColor* c = Live(custom);
  CustomColor changed = c ? *c : CustomColor{};
  if (c == nullptr || color == nullptr || !Define(*color, &changed)) return kBadParameterCode;
  *c = changed;
  return kNoErr;
}

ASErr GetCustomColorName(AICustomColorHandle custom, AIUnicodeStringHandle name) {
  const CustomColor* c = Live(custom);
  return c != nullptr && AssignHostString(name, c->name) ? kNoErr : kBadParameterCode;
}

ASErr SetCustomColorName(AICustomColorHandle custom, AIUnicodeStringHandle name) {
  CustomColor* c = Live(custom);
  std::string text;
  if (c == nullptr || !ReadHostString(name, &text) || text.empty()) return kBadParameterCode;
  CustomColorId other = CurrentDocument()->FindCustomColor(text);
  if (other != CustomColorId::None && other != CustomIdOf(custom)) return kBadParameterCode;
  c->name = text;
  return kNoErr;
}

ASErr CountCustomColors(int32_t* count) {
  const Document* doc = CurrentDocument();
  if (doc == nullptr || count == nullptr) return kBadParameterCode;
  *count = static_cast<int32_t>(doc->customColors().size());
  return kNoErr;
}

ASErr GetNthCustomColor(int32_t n, AICustomColorHandle* custom) {
  const Document* doc = CurrentDocument();
  if (doc == nullptr || custom == nullptr || n < 0 || static_cast<size_t>(n) >= doc->customColors().size())
    return kBadParameterCode;
  *custom = CustomHandle(std::next(doc->customColors().begin(), n)->first);
  return kNoErr;
}

ASErr GetCustomColorByName(AIUnicodeStringHandle name, AICustomColorHandle* custom) {
  const Document* doc = CurrentDocument();
  std::string text;
  if (doc == nullptr || custom == nullptr || !ReadHostString(name, &text)) return kBadParameterCode;
  CustomColorId id = doc->FindCustomColor(text);
  // The host's answer for a name no custom colour has; the handle is left alone.
  if (id == CustomColorId::None) return PEXA_FOURCC('N', 'A', 'M', '?');
  *custom = CustomHandle(id);
  return kNoErr;
}

// A definition's values at the tint: inks fade toward none, RGB toward white paper, Lab toward
// paper white (100, 0, 0).
std::array<double, 4> Tinted(CustomColor::Model model, const std::array<double, 4>& v, double tint) {
  double strength = 1 - tint;
  std::array<double, 4> out{};
  for (size_t i = 0; i < 4; ++i) {
    switch (model) {
      case CustomColor::Model::Cmyk: out[i] = v[i] * strength; break;
      case CustomColor::Model::Rgb: out[i] = i < 3 ? 1 - (1 - v[i]) * strength : 0; break;
      case CustomColor::Model::Lab: out[i] = i == 0 ? 100 - (100 - v[i]) * strength : i < 3 ? v[i] * strength : 0; break;
    }
  }
  return out;
}

ASErr GetAppearance(AICustomColorHandle custom, double tint, int32_t* space, double values[4]) {
  const CustomColor* c = Live(custom);
  if (c == nullptr || space == nullptr || values == nullptr || !std::isfinite(tint) || tint < 0 || tint > 1)
    return kBadParameterCode;
  bool cmyk = c->model == CustomColor::Model::Cmyk;
  *space = cmyk ? kCustomFourColor : kCustomThreeColor;
  std::array<double, 4> own = c->values;
  if (c->model == CustomColor::Model::Lab) {  // shown through its screen colour
#ifdef _WIN32
    return kBadParameterCode;  // colour management is a Linux component
#else
    Rgb rgb = LabToScreen(own[0], own[1], own[2]);
    own = {rgb.r, rgb.g, rgb.b, 0};
#endif
  }
  own = Tinted(cmyk ? CustomColor::Model::Cmyk : CustomColor::Model::Rgb, own, tint);
  std::copy(own.begin(), own.end(), values);
  return kNoErr;
}

// The definition's own values at the tint, as the colour conversion suite takes them in.
ASErr GetSampleAppearance(AICustomColorHandle custom, double tint, int32_t* space, AISampleComponent values[4]) {
  const CustomColor* c = Live(custom);
  if (c == nullptr || space == nullptr || values == nullptr || !std::isfinite(tint) || tint < 0 || tint > 1)
    return kBadParameterCode;
  std::array<double, 4> own = Tinted(c->model, c->values, tint);
  for (size_t i = 0; i < 4; ++i) values[i] = static_cast<AISampleComponent>(own[i]);
  *space = c->model == CustomColor::Model::Cmyk  ? kAICMYKColorSpace
           : c->model == CustomColor::Model::Rgb ? kAIRGBColorSpace
                                                 : kAILabColorSpace;
  return kNoErr;
}

ASBoolean IsSpotColor(AICustomColorHandle custom) {
  const CustomColor* c = Live(custom);
  return c != nullptr && c->spot;
}

}  // namespace

void InstallCustomColorSuite(Host& host) {
  host.Suites().Offer(kAICustomColorSuite, kVersion,
                      ServedTable<kName, kVersion, AICustomColorSuite>()
                          .Put<&AICustomColorSuite::NewCustomColor, NewCustomColor>()
                          .Put<&AICustomColorSuite::DeleteCustomColor, DeleteCustomColor>()
                          .Put<&AICustomColorSuite::GetCustomColor, GetCustomColor>()
                          .Put<&AICustomColorSuite::SetCustomColor, SetCustomColor>()
                          .Put<&AICustomColorSuite::GetCustomColorName, GetCustomColorName>()
                          .Put<&AICustomColorSuite::SetCustomColorName, SetCustomColorName>()
                          .Put<&AICustomColorSuite::CountCustomColors, CountCustomColors>()
                          .Put<&AICustomColorSuite::GetNthCustomColor, GetNthCustomColor>()
                          .Put<&AICustomColorSuite::GetCustomColorByName, GetCustomColorByName>()
                          .Put<&AICustomColorSuite::GetCustomColorAppearance, GetAppearance>()
                          .Put<&AICustomColorSuite::IsSpotColor, IsSpotColor>()
                          .Put<&AICustomColorSuite::GetCustomColorSampleAppearance, GetSampleAppearance>()
                          .Take());
}

}  // namespace simhost
