// "AI Isolation Mode" 5 and 6 (sdk/suites/ai_isolation_mode.h).
#include "sdk/suites/ai_isolation_mode.h"

#include "simhost/suites/handles.h"
#include "simhost/suites/served.h"

namespace simhost {
namespace {

constexpr char kName[] = kAIIsolationModeSuite;

const Art* Isolated() {
  Document* doc = CurrentDocument();
  return doc == nullptr ? nullptr : doc->art(doc->state().isolatedArt);
}

ASErr Enter(AIArtHandle art, ASBoolean invisibleOthers) {
  const Art* a = LiveArt(art);
  if (a == nullptr || a->kind() != ArtKind::Group || Isolated() != nullptr) return kBadParameterCode;
  DocumentState& s = CurrentDocument()->settings();
  s.isolatedArt = a->id();
  s.isolationHidesOthers = invisibleOthers != 0;
  return kNoErr;
}

ASErr Exit() {
  Document* doc = CurrentDocument();
  if (doc == nullptr) return kBadParameterCode;
  doc->settings().isolatedArt = ArtId::None;
  doc->settings().isolationHidesOthers = false;
  return kNoErr;
}

ASErr GetIsolatedArt(AIArtHandle* art) {
  if (CurrentDocument() == nullptr || art == nullptr) return kBadParameterCode;
  const Art* a = Isolated();
  *art = a ? ArtHandle(a->id()) : nullptr;
  return kNoErr;
}

ASBoolean IsInIsolationMode() { return Isolated() != nullptr; }

ASBoolean IsIsolatedLayer(AIArtHandle) {
  const Art* a = Isolated();
  return a != nullptr && a->layer() != LayerId::None;
}

ASBoolean IsInsideIsolatedArt(AIArtHandle art) {
  const Art* isolated = Isolated();
  const Document* doc = CurrentDocument();
  if (isolated == nullptr || LiveArt(art) == nullptr) return false;
  for (const Art* a = doc->art(doc->art(ArtIdOf(art))->parent()); a != nullptr; a = doc->art(a->parent()))
    if (a->id() == isolated->id()) return true;
  return false;
}

template <int32_t V>
std::vector<SPSuiteFn> IsolationTable() {
  ServedTable<kName, V> t(V == 6 ? kAIIsolationModeSuiteCount6 : kAIIsolationModeSuiteCount5);
  t.template Put<0, Enter>()
      .template Put<1, Exit>()
      .template Put<2, GetIsolatedArt>()
      .template Put<3, IsInIsolationMode>()
      .template Put<4, IsIsolatedLayer>();
  if constexpr (V == 6) t.template Put<5, IsInsideIsolatedArt>();
  return t.Take();
}

}  // namespace

void InstallIsolationModeSuite(Host& host) {
  host.Suites().Offer(kAIIsolationModeSuite, 5, IsolationTable<5>());
  host.Suites().Offer(kAIIsolationModeSuite, 6, IsolationTable<6>());
}

}  // namespace simhost
