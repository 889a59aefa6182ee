// "AI Matching Art Suite" 7 (sdk/suites/ai_matching_art.h): queries over a walk of the current
// document, answered in counted MdMemory handles.
#include "sdk/suites/ai_matching_art.h"

#include <cstring>

#include "simhost/document/attributes.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/memory_handles.h"
#include "simhost/suites/served.h"

namespace simhost {
namespace {

constexpr char kName[] = kAIMatchingArtSuite;
constexpr int32_t kVersion = kAIMatchingArtSuiteVersion;

int16_t TypeOf(const Art& a) {
  switch (a.kind()) {
    case ArtKind::Group: return a.IsPluginArt() ? kAIPluginArt : kAIGroupArt;
    case ArtKind::Path: return kAIPathArt;
    case ArtKind::CompoundPath: return kAICompoundPathArt;
    case ArtKind::TextFrame: return kAITextFrameArt;
    case ArtKind::Raster: return kAIRasterArt;
    case ArtKind::Placed: return kAIPlacedArt;
  }
  return kAIAnyArt;
}

// Hands `found` out: a null handle for none, else a block of art handles.
ASErr Answer(const std::vector<ArtId>& found, AIArtHandle*** matches, int32_t* count) {
  *count = static_cast<int32_t>(found.size());
  *matches = nullptr;
  if (found.empty()) return kNoErr;
  AIMdMemoryHandle h = Host::Current().Service<MemoryHandles>().New(found.size() * sizeof(AIArtHandle));
  auto* arts = static_cast<AIArtHandle*>(*h);
  for (size_t i = 0; i < found.size(); ++i) arts[i] = ArtHandle(found[i]);
  *matches = reinterpret_cast<AIArtHandle**>(h);
  return kNoErr;
}

bool Matches(const Document& doc, const Art& a, const AIMatchingArtSpec* specs, int16_t numSpecs,
             SelectionCache* cache) {
  for (int16_t i = 0; i < numSpecs; ++i) {
    const AIMatchingArtSpec& s = specs[i];
    if (s.type != kAIAnyArt && s.type != TypeOf(a)) continue;
    auto mask = static_cast<uint32_t>(s.whichAttr);
    if (UserAttributes(doc, a, mask, cache) == (static_cast<uint32_t>(s.attr) & mask)) return true;
  }
  return false;
}

ASErr Query(AIArtHandle inside, const AIMatchingArtSpec* specs, int16_t numSpecs, AIArtHandle*** matches,
            int32_t* count) {
  const Document* doc = CurrentDocument();
  if (doc == nullptr || matches == nullptr || count == nullptr || numSpecs < 0 || (numSpecs > 0 && specs == nullptr))
    return kBadParameterCode;
  std::vector<ArtId> found;
  SelectionCache cache;
  auto visit = [&](const Art& a) {
    if (a.id() != ArtIdOf(inside) && Matches(*doc, a, specs, numSpecs, &cache)) found.push_back(a.id());
  };
  if (inside == nullptr) {
    doc->ForEachArtAndLayerGroup(visit);
  } else {
    const Art* group = LiveArt(inside);
    if (group == nullptr) return kBadParameterCode;
    std::function<void(const Art&)> walk = [&](const Art& a) {
      visit(a);
      for (ArtId c : a.children()) walk(*doc->art(c));
    };
    walk(*group);
  }
  return Answer(found, matches, count);
}

ASErr GetSelectedArt(AIArtHandle*** matches, int32_t* count) {
  const AIMatchingArtSpec selected{kAIAnyArt, kArtSelected, kArtSelected};
  return Query(nullptr, &selected, 1, matches, count);
}

ASErr GetMatchingArt(const AIMatchingArtSpec* specs, int16_t numSpecs, AIArtHandle*** matches, int32_t* count) {
  return Query(nullptr, specs, numSpecs, matches, count);
}

ASErr GetMatchingArtFromArt(AIArtHandle group, const AIMatchingArtSpec* specs, int16_t numSpecs,
                            AIArtHandle*** matches, int32_t* count) {
  if (group == nullptr) return kBadParameterCode;
  return Query(group, specs, numSpecs, matches, count);
}

ASBoolean IsSomeArtSelected() {
  const Document* doc = CurrentDocument();
  if (doc == nullptr) return false;
  bool any = false;
  doc->ForEachArt([&](const Art& a) { any = any || IsSelected(*doc, a); });
  return any;
}

ASErr DeselectAll() {
  Document* doc = CurrentDocument();
  if (doc == nullptr) return kBadParameterCode;
  doc->DeselectAll();
  doc->settings().keyArt = ArtId::None;
  return kNoErr;
}

}  // namespace

void InstallMatchingArtSuite(Host& host) {
  host.Suites().Offer(kAIMatchingArtSuite, kVersion,
                      ServedTable<kName, kVersion, AIMatchingArtSuite>()
                          .Put<&AIMatchingArtSuite::GetSelectedArt, GetSelectedArt>()
                          .Put<&AIMatchingArtSuite::GetMatchingArt, GetMatchingArt>()
                          .Put<&AIMatchingArtSuite::IsSomeArtSelected, IsSomeArtSelected>()
                          .Put<&AIMatchingArtSuite::DeselectAll, DeselectAll>()
                          .Put<&AIMatchingArtSuite::GetMatchingArtFromArt, GetMatchingArtFromArt>()
                          .Take());
}

}  // namespace simhost
