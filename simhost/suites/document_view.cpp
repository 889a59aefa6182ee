// "AI Document View Suite": offered at every version the plug-in asks for, each with its own table
// size. The view bounds, zoom, artwork-to-view conversion and view lookup work on the host's
// views at their version's positions; every other position answers '!IMP'.
#include <cmath>

#include "sdk/ai_geometry.h"
#include "sdk/suites/ai_document_view.h"
#include "simhost/host.h"
#include "simhost/suites/suite_calls.h"
#include "simhost/suites/unimplemented.h"
#include "simhost/suites/views.h"

namespace simhost {

Views::Views() { Add(); }

bool Views::Show(AIDocumentViewHandle view, const Document& doc, size_t artboard, double zoom) {
  AIDocumentViewHandle v = Resolve(view);
  if (v == nullptr || !(zoom > 0) || !std::isfinite(zoom)) return false;
  v->artboard = artboard;
  v->zoom = zoom;
  const auto& boards = doc.artboards();
  const Rect area = artboard < boards.size() ? boards[artboard].bounds : Rect{0, 800, 1200 / zoom, 800 - 800 / zoom};
  double w = std::ceil(area.Width() * zoom), h = std::ceil(area.Height() * zoom);
  if (!(w >= 1 && w < 1e9 && h >= 1 && h < 1e9)) return false;
  v->origin = {area.left, area.MaxY()};
  v->width = static_cast<int32_t>(w);
  v->height = static_cast<int32_t>(h);
  return true;
}

void Views::Follow(const Document& doc) {
  for (const auto& v : views_) Show(v.get(), doc, v->artboard, v->zoom);
}

AIDocumentViewHandle Views::Add() {
  views_.push_back(std::make_unique<AIDocumentViewOpaque>());
  AIDocumentViewHandle view = views_.back().get();
  if (Host::HasCurrent() && Host::Current().HasDocument()) Show(view, Host::Current().CurrentDocument(), 0, 1);
  return view;
}

AIDocumentViewHandle Views::Nth(int32_t index) const {
  return index >= 0 && static_cast<size_t>(index) < views_.size() ? views_[static_cast<size_t>(index)].get() : nullptr;
}

AIDocumentViewHandle Views::Resolve(AIDocumentViewHandle view) const {
  if (view == nullptr) return Nth(0);
  for (const auto& v : views_)
    if (v.get() == view) return view;
  return nullptr;
}

namespace {

constexpr char kName[] = kAIDocumentViewSuite;

AIDocumentViewHandle Resolve(AIDocumentViewHandle view) { return Host::Current().Service<Views>().Resolve(view); }

// Half away from zero; false when the pixel is outside the 32-bit range or not a number.
bool ToPixel(double c, int32_t* out) {
  const double rounded = c > 0 ? std::floor(c + 0.5) : std::ceil(c - 0.5);
  if (!(std::fabs(rounded) < 2147483648.0)) return false;
  *out = static_cast<int32_t>(rounded);
  return true;
}

template <int32_t V, size_t Position>
ASErr GetBounds(AIDocumentViewHandle view, AIRealRect* bounds) {
  CurrentSuiteCalls().Record(kName, V, Position, ArgumentWords(view, bounds));
  AIDocumentViewHandle v = Resolve(view);
  if (v == nullptr || bounds == nullptr) return kBadParameterCode;
  bounds->left = v->origin.h;
  bounds->top = v->origin.v;
  bounds->right = v->origin.h + v->width / v->zoom;
  bounds->bottom = v->origin.v - v->height / v->zoom;
  return kNoErr;
}

template <int32_t V, size_t Position>
ASErr GetZoom(AIDocumentViewHandle view, double* zoom) {
  CurrentSuiteCalls().Record(kName, V, Position, ArgumentWords(view, zoom));
  AIDocumentViewHandle v = Resolve(view);
  if (v == nullptr || zoom == nullptr) return kBadParameterCode;
  *zoom = v->zoom;
  return kNoErr;
}

template <int32_t V, size_t Position>
ASErr ArtworkToView(AIDocumentViewHandle view, const AIRealPoint* artwork, AIPoint* out) {
  CurrentSuiteCalls().Record(kName, V, Position, ArgumentWords(view, artwork, out));
  AIDocumentViewHandle v = Resolve(view);
  if (v == nullptr || artwork == nullptr || out == nullptr) return kBadParameterCode;
  AIPoint pixel{};
  if (!ToPixel((artwork->h - v->origin.h) * v->zoom, &pixel.h) ||
      !ToPixel((v->origin.v - artwork->v) * v->zoom, &pixel.v))
    return kBadParameterCode;
  *out = pixel;
  return kNoErr;
}

template <int32_t V, size_t Position>
ASErr GetNth(int32_t index, AIDocumentViewHandle* view) {
  CurrentSuiteCalls().Record(kName, V, Position, ArgumentWords(index, view));
  AIDocumentViewHandle v = Host::Current().Service<Views>().Nth(index);
  if (v == nullptr || view == nullptr) return kBadParameterCode;
  *view = v;
  return kNoErr;
}

template <int32_t V>
std::vector<SPSuiteFn> DocumentViewTable() {
  constexpr bool kOld = V == 13;
  constexpr size_t kBounds = kAIDocumentViewGetBoundsPosition;
  constexpr size_t kZoom = kOld ? kAIDocumentViewGetZoomPosition13 : kAIDocumentViewGetZoomPosition14;
  constexpr size_t kToView = kOld ? kAIDocumentViewArtworkToViewPosition13 : kAIDocumentViewArtworkToViewPosition14;
  constexpr size_t kNth = kOld ? kAIDocumentViewGetNthPosition13 : kAIDocumentViewGetNthPosition14;
  std::vector<SPSuiteFn> table(kOld ? kAIDocumentViewSuiteCount13 : kAIDocumentViewSuiteCount14, Unimplemented());
  table[kBounds] = SlotOf(&GetBounds<V, kBounds>);
  table[kZoom] = SlotOf(&GetZoom<V, kZoom>);
  table[kToView] = SlotOf(&ArtworkToView<V, kToView>);
  table[kNth] = SlotOf(&GetNth<V, kNth>);
  return table;
}

}  // namespace

void InstallDocumentViewSuite(Host& host) {
  host.Suites().Offer(kAIDocumentViewSuite, 13, DocumentViewTable<13>());
  host.Suites().Offer(kAIDocumentViewSuite, 14, DocumentViewTable<14>());
  host.Suites().Offer(kAIDocumentViewSuite, 15, DocumentViewTable<15>());
  host.Suites().Offer(kAIDocumentViewSuite, 16, DocumentViewTable<16>());
}

}  // namespace simhost
