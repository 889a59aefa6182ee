// "AI Gradient Suite" 9 and 11: the current document's gradients (sdk/suites/ai_gradient.h).
#include "sdk/suites/ai_gradient.h"

#include <algorithm>
#include <cmath>

#include "simhost/suites/colors.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/served.h"

namespace simhost {

namespace {

constexpr char kName[] = kAIGradientSuite;

Gradient* Live(AIGradientHandle h) {
  Document* doc = CurrentDocument();
  return doc == nullptr || h == nullptr ? nullptr : doc->gradient(GradientIdOf(h));
}

void Sort(Gradient& g) {
  std::stable_sort(g.stops.begin(), g.stops.end(),
                   [](const GradientStop& a, const GradientStop& b) { return a.rampPoint < b.rampPoint; });
}

bool StopOf(const AIGradientStop& in, GradientStop* out) {
  Color c;
  if (!(in.rampPoint >= 0 && in.rampPoint <= 100) || !(in.midPoint >= 13 && in.midPoint <= 87) ||
      !(in.opacity >= 0 && in.opacity <= 1) || !ColorOf(*CurrentDocument(), in.color, &c) ||
      c.kind == Color::Kind::Gradient || c.kind == Color::Kind::None)
    return false;
  *out = {in.rampPoint, in.midPoint, c, in.opacity};
  return true;
}

ASErr NewGradient(AIGradientHandle* out) {
  Document* doc = CurrentDocument();
  if (doc == nullptr || out == nullptr) return kBadParameterCode;
  Gradient g;
  for (int n = 1;; ++n) {
    g.name = "Gradient " + std::to_string(n);
    if (doc->FindGradient(g.name) == GradientId::None) break;
  }
  g.stops = {{0, 50, Color::Gray(0), 1}, {100, 50, Color::Gray(1), 1}};
  *out = GradientHandle(doc->AddGradient(std::move(g)));
  return kNoErr;
}

bool Paints(const Color& c, GradientId id) { return c.kind == Color::Kind::Gradient && c.gradient == id; }

ASErr DeleteGradient(AIGradientHandle h) {
  if (Live(h) == nullptr) return kBadParameterCode;
  Document& doc = *CurrentDocument();
  GradientId id = GradientIdOf(h);
  bool used = false;
  doc.ForEachArt([&](const Art& a) { used = used || Paints(a.style().fill, id) || Paints(a.style().stroke, id); });
  if (used) return kBadParameterCode;
  doc.DeleteGradient(id);
  return kNoErr;
}

ASErr CountGradients(int32_t* count) {
  const Document* doc = CurrentDocument();
  if (doc == nullptr || count == nullptr) return kBadParameterCode;
  *count = static_cast<int32_t>(doc->gradients().size());
  return kNoErr;
}

ASErr GetNthGradient(int32_t n, AIGradientHandle* out) {
  const Document* doc = CurrentDocument();
  if (doc == nullptr || out == nullptr || n < 0 || static_cast<size_t>(n) >= doc->gradients().size())
    return kBadParameterCode;
  *out = GradientHandle(std::next(doc->gradients().begin(), n)->first);
  return kNoErr;
}

ASErr GetGradientByName(AIUnicodeStringHandle name, AIGradientHandle* out) {
  const Document* doc = CurrentDocument();
  std::string text;
  if (doc == nullptr || out == nullptr || !ReadHostString(name, &text)) return kBadParameterCode;
  GradientId id = doc->FindGradient(text);
  // The host's answer for a name no gradient has.
  if (id == GradientId::None) return PEXA_FOURCC('N', 'A', 'M', '?');
  *out = GradientHandle(id);
  return kNoErr;
}

ASErr GetGradientName(AIGradientHandle h, AIUnicodeStringHandle name) {
  Gradient* g = Live(h);
  return g != nullptr && AssignHostString(name, g->name) ? kNoErr : kBadParameterCode;
}

ASErr SetGradientName(AIGradientHandle h, AIUnicodeStringHandle name) {
  Gradient* g = Live(h);
  std::string text;
  if (g == nullptr || !ReadHostString(name, &text) || text.empty()) return kBadParameterCode;
  GradientId other = CurrentDocument()->FindGradient(text);
  if (other != GradientId::None && other != GradientIdOf(h)) return kBadParameterCode;
  g->name = text;
  return kNoErr;
}

ASErr GetGradientType(AIGradientHandle h, int16_t* type) {
  Gradient* g = Live(h);
  if (g == nullptr || type == nullptr) return kBadParameterCode;
  *type = static_cast<int16_t>(g->type);
  return kNoErr;
}

ASErr SetGradientType(AIGradientHandle h, int16_t type) {
  Gradient* g = Live(h);
  if (g == nullptr || (type != kLinearGradient && type != kRadialGradient)) return kBadParameterCode;
  g->type = static_cast<Gradient::Type>(type);
  return kNoErr;
}

ASErr GetGradientStopCount(AIGradientHandle h, int16_t* count) {
  Gradient* g = Live(h);
  if (g == nullptr || count == nullptr) return kBadParameterCode;
  *count = static_cast<int16_t>(g->stops.size());
  return kNoErr;
}

ASErr GetNthGradientStop(AIGradientHandle h, int16_t n, AIGradientStop* stop) {
  Gradient* g = Live(h);
  if (g == nullptr || stop == nullptr || n < 0 || static_cast<size_t>(n) >= g->stops.size()) return kBadParameterCode;
  const GradientStop& s = g->stops[static_cast<size_t>(n)];
  *stop = {s.midPoint, s.rampPoint, HostColor(s.color), s.opacity};
  return kNoErr;
}

ASErr SetNthGradientStop(AIGradientHandle h, int16_t n, const AIGradientStop* stop) {
  Gradient* g = Live(h);
  GradientStop s;
  if (g == nullptr || stop == nullptr || n < 0 || static_cast<size_t>(n) >= g->stops.size() || !StopOf(*stop, &s))
    return kBadParameterCode;
  g->stops[static_cast<size_t>(n)] = s;
  Sort(*g);
  return kNoErr;
}

ASErr InsertGradientStop(AIGradientHandle h, const AIGradientStop* stop) {
  Gradient* g = Live(h);
  GradientStop s;
  if (g == nullptr || stop == nullptr || g->stops.size() >= 32767 || !StopOf(*stop, &s)) return kBadParameterCode;
  g->stops.push_back(s);
  Sort(*g);
  return kNoErr;
}

ASErr DeleteGradientStop(AIGradientHandle h, int16_t n) {
  Gradient* g = Live(h);
  if (g == nullptr || n < 0 || static_cast<size_t>(n) >= g->stops.size() || g->stops.size() <= 2)
    return kBadParameterCode;
  g->stops.erase(g->stops.begin() + n);
  return kNoErr;
}

template <int32_t V>
std::vector<SPSuiteFn> GradientTable() {
  return ServedTable<kName, V, AIGradientSuite>()
      .template Put<&AIGradientSuite::NewGradient, NewGradient>()
      .template Put<&AIGradientSuite::DeleteGradient, DeleteGradient>()
      .template Put<&AIGradientSuite::CountGradients, CountGradients>()
      .template Put<&AIGradientSuite::GetNthGradient, GetNthGradient>()
      .template Put<&AIGradientSuite::GetGradientByName, GetGradientByName>()
      .template Put<&AIGradientSuite::GetGradientName, GetGradientName>()
      .template Put<&AIGradientSuite::SetGradientName, SetGradientName>()
      .template Put<&AIGradientSuite::GetGradientType, GetGradientType>()
      .template Put<&AIGradientSuite::SetGradientType, SetGradientType>()
      .template Put<&AIGradientSuite::GetGradientStopCount, GetGradientStopCount>()
      .template Put<&AIGradientSuite::GetNthGradientStop, GetNthGradientStop>()
      .template Put<&AIGradientSuite::SetNthGradientStop, SetNthGradientStop>()
      .template Put<&AIGradientSuite::InsertGradientStop, InsertGradientStop>()
      .template Put<&AIGradientSuite::DeleteGradientStop, DeleteGradientStop>()
      .Take();
}

}  // namespace

void InstallGradientSuite(Host& host) {
  host.Suites().Offer(kName, 9, GradientTable<9>());
  host.Suites().Offer(kName, 11, GradientTable<11>());
}

}  // namespace simhost
