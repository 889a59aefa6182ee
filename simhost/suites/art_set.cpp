// "AI Art Set Suite" 9 (sdk/suites/ai_art_set.h).
#include "sdk/suites/ai_art_set.h"

#include <algorithm>

#include "simhost/suites/art_sets.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/served.h"

namespace simhost {

AIArtSet ArtSets::New() {
  auto set = std::make_unique<std::vector<ArtId>>();
  auto handle = reinterpret_cast<AIArtSet>(set.get());
  sets_.emplace(handle, std::move(set));
  return handle;
}

std::vector<ArtId>* ArtSets::Find(AIArtSet set) {
  auto it = sets_.find(set);
  return it == sets_.end() ? nullptr : it->second.get();
}

namespace {

constexpr char kName[] = kAIArtSetSuite;

ArtSets& Sets() { return Host::Current().Service<ArtSets>(); }

ASErr NewArtSet(AIArtSet* set) {
  if (set == nullptr) return kBadParameterCode;
  *set = Sets().New();
  return kNoErr;
}

ASErr DisposeArtSet(AIArtSet* set) {
  if (set == nullptr || !Sets().Dispose(*set)) return kBadParameterCode;
  *set = nullptr;
  return kNoErr;
}

ASErr CountArtSet(AIArtSet set, size_t* count) {
  std::vector<ArtId>* s = Sets().Find(set);
  if (s == nullptr || count == nullptr) return kBadParameterCode;
  *count = s->size();
  return kNoErr;
}

ASErr IndexArtSet(AIArtSet set, size_t index, AIArtHandle* art) {
  std::vector<ArtId>* s = Sets().Find(set);
  if (s == nullptr || art == nullptr || index >= s->size()) return kBadParameterCode;
  *art = ArtHandle((*s)[index]);
  return kNoErr;
}

ASErr AddArtToArtSet(AIArtSet set, AIArtHandle art) {
  std::vector<ArtId>* s = Sets().Find(set);
  if (s == nullptr || LiveArt(art) == nullptr) return kBadParameterCode;
  if (std::find(s->begin(), s->end(), ArtIdOf(art)) == s->end()) s->push_back(ArtIdOf(art));
  return kNoErr;
}

ASErr RemoveArtFromArtSet(AIArtSet set, AIArtHandle art) {
  std::vector<ArtId>* s = Sets().Find(set);
  if (s == nullptr) return kBadParameterCode;
  std::erase(*s, ArtIdOf(art));
  return kNoErr;
}

ASErr ClearArtSet(AIArtSet set) {
  std::vector<ArtId>* s = Sets().Find(set);
  if (s == nullptr) return kBadParameterCode;
  s->clear();
  return kNoErr;
}

}  // namespace

void InstallArtSetSuite(Host& host) {
  constexpr int32_t V = kAIArtSetSuiteVersion;
  host.Suites().Offer(kName, V,
                      ServedTable<kName, V, AIArtSetSuite>()
                          .Put<&AIArtSetSuite::NewArtSet, NewArtSet>()
                          .Put<&AIArtSetSuite::DisposeArtSet, DisposeArtSet>()
                          .Put<&AIArtSetSuite::CountArtSet, CountArtSet>()
                          .Put<&AIArtSetSuite::IndexArtSet, IndexArtSet>()
                          .Put<&AIArtSetSuite::AddArtToArtSet, AddArtToArtSet>()
                          .Put<&AIArtSetSuite::RemoveArtFromArtSet, RemoveArtFromArtSet>()
                          .Put<&AIArtSetSuite::ClearArtSet, ClearArtSet>()
                          .Take());
}

}  // namespace simhost
