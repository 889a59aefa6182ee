// "AI Artboard Suite": offered at every version the plug-in asks for, all in the version-3 layout
// (sdk/suites/ai_artboard.h). A list is a snapshot of the current document's art boards; lists
// and properties are live handles of the host, refused once given back.
#include "sdk/suites/ai_artboard.h"

#include <map>
#include <memory>
#include <vector>

#include "simhost/host.h"
#include "simhost/suites/served.h"

namespace simhost {

namespace {

constexpr char kName[] = kAIArtboardSuite;

struct ArtboardHandles {
  std::map<const void*, std::unique_ptr<std::vector<Rect>>> lists;
  std::map<const void*, std::unique_ptr<std::optional<Rect>>> properties;
};

ArtboardHandles& Handles() { return Host::Current().Service<ArtboardHandles>(); }

ASErr Init(AIArtboardPropertiesRef* out) {
  if (out == nullptr) return kBadParameterCode;
  auto p = std::make_unique<std::optional<Rect>>();
  *out = static_cast<AIArtboardPropertiesRef>(static_cast<void*>(p.get()));
  Handles().properties.emplace(p.get(), std::move(p));
  return kNoErr;
}

ASErr Dispose(AIArtboardPropertiesRef properties) {
  return Handles().properties.erase(properties) == 1 ? kNoErr : kBadParameterCode;
}

ASErr GetPosition(AIArtboardPropertiesRef properties, AIRealRect* rect) {
  auto it = Handles().properties.find(properties);
  if (it == Handles().properties.end() || rect == nullptr || !it->second->has_value()) return kBadParameterCode;
  const Rect& r = **it->second;
  *rect = {r.left, r.top, r.right, r.bottom};
  return kNoErr;
}

ASErr GetArtboardList(AIArtboardListRef* out) {
  if (out == nullptr) return kBadParameterCode;
  *out = nullptr;
  if (!Host::Current().HasDocument()) return kBadParameterCode;
  auto list = std::make_unique<std::vector<Rect>>();
  for (const Artboard& a : Host::Current().CurrentDocument().artboards()) list->push_back(a.bounds);
  *out = static_cast<AIArtboardListRef>(static_cast<void*>(list.get()));
  Handles().lists.emplace(list.get(), std::move(list));
  return kNoErr;
}

ASErr ReleaseArtboardList(AIArtboardListRef list) { return Handles().lists.erase(list) == 1 ? kNoErr : kBadParameterCode; }

ASErr GetCount(AIArtboardListRef list, int32_t* count) {
  auto it = Handles().lists.find(list);
  if (it == Handles().lists.end() || count == nullptr) return kBadParameterCode;
  *count = static_cast<int32_t>(it->second->size());
  return kNoErr;
}

ASErr GetArtboardProperties(AIArtboardListRef list, int32_t index, AIArtboardPropertiesRef properties) {
  auto l = Handles().lists.find(list);
  auto p = Handles().properties.find(properties);
  if (l == Handles().lists.end() || p == Handles().properties.end() || index < 0 ||
      static_cast<size_t>(index) >= l->second->size())
    return kBadParameterCode;
  *p->second = (*l->second)[static_cast<size_t>(index)];
  return kNoErr;
}

template <int32_t V>
void Offer(Host& host) {
  host.Suites().Offer(kName, V,
                      ServedTable<kName, V, AIArtboardSuite>()
                          .template Put<&AIArtboardSuite::Init, Init>()
                          .template Put<&AIArtboardSuite::Dispose, Dispose>()
                          .template Put<&AIArtboardSuite::GetPosition, GetPosition>()
                          .template Put<&AIArtboardSuite::GetArtboardList, GetArtboardList>()
                          .template Put<&AIArtboardSuite::ReleaseArtboardList, ReleaseArtboardList>()
                          .template Put<&AIArtboardSuite::GetCount, GetCount>()
                          .template Put<&AIArtboardSuite::GetArtboardProperties, GetArtboardProperties>()
                          .Take());
}

}  // namespace

void InstallArtboardSuite(Host& host) {
  Offer<3>(host);
  Offer<4>(host);
  Offer<5>(host);
  Offer<6>(host);
  Offer<8>(host);
  Offer<9>(host);
}

}  // namespace simhost
