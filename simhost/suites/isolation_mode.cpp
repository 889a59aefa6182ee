// "AI Isolation Mode" 5 and 6 (sdk/suites/ai_isolation_mode.h).
#include "sdk/suites/ai_isolation_mode.h"

#include "simhost/suites/handles.h"
#include "simhost/suites/served.h"

namespace simhost {
namespace {

constexpr char kName[] = kAIIsolationModeSuite;

// Isolation is worked out from the stored id at each call. If the isolated art has been deleted,
// the lookup finds nothing and the mode reads as off, although the id is still stored.
const Art* Isolated() {
  const Document* doc = CurrentDocument();
  return doc == nullptr ? nullptr : doc->art(doc->state().isolatedArt);
}

ASErr Enter(AIArtHandle art, ASBoolean invisibleOthers) {
  const Art* a = LiveArt(art);
  // Only a group can be isolated, and only while nothing else is: moving to another group takes an
  // Exit first.
  if (a == nullptr || a->kind() != ArtKind::Group || Isolated() != nullptr) return kBadParameterCode;
  DocumentSettings& s = CurrentDocument()->settings();
  s.isolatedArt = a->id();
  s.isolationHidesOthers = invisibleOthers != 0;
  return kNoErr;
}

// Leaving succeeds even when nothing is isolated, since it only resets the two settings; the only
// failure is having no document.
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

// Whether the art given is the isolated art: a layer walk tests each layer's root with it.
ASBoolean IsIsolatedLayer(AIArtHandle art) {
  const Art* a = Isolated();
  return a != nullptr && art != nullptr && a->id() == ArtIdOf(art);
}

ASBoolean IsInsideIsolatedArt(AIArtHandle art) {
  const Art* isolated = Isolated();
  const Document* doc = CurrentDocument();
  // A live isolated art implies an open document, and a live art makes the first parent lookup
  // below valid, so the loop needs no further null tests.
  if (isolated == nullptr || LiveArt(art) == nullptr) return false;
  // The climb starts at the parent, so the isolated art does not count as inside itself, but its
  // children and their descendants do.
  for (const Art* a = doc->art(doc->art(ArtIdOf(art))->parent()); a != nullptr; a = doc->art(a->parent()))
    if (a->id() == isolated->id()) return true;
  return false;
}

template <int32_t V>
std::vector<SPSuiteFn> IsolationTable() {
  // Version 6 adds position 5 after the version-5 layout.
  ServedTable<kName, V, AIIsolationModeSuite, std::conditional_t<V == 6, Inserts<5>, Inserts<>>> t;
  t.template Put<&AIIsolationModeSuite::EnterIsolationMode, Enter>()
      .template Put<&AIIsolationModeSuite::ExitIsolationMode, Exit>()
      .template Put<&AIIsolationModeSuite::GetIsolatedArt, GetIsolatedArt>()
      .template Put<&AIIsolationModeSuite::IsInIsolationMode, IsInIsolationMode>()
      .template Put<&AIIsolationModeSuite::IsIsolatedLayer, IsIsolatedLayer>();
  // if constexpr drops this call from the version 5 table, whose type has no inserted position 5
  // to fill.
  if constexpr (V == 6) t.template PutInserted<5, IsInsideIsolatedArt>();
  return t.Take();
}

}  // namespace

void InstallIsolationModeSuite(Host& host) {
  host.Suites().Offer(kAIIsolationModeSuite, 5, IsolationTable<5>());
  host.Suites().Offer(kAIIsolationModeSuite, 6, IsolationTable<6>());
}

}  // namespace simhost
