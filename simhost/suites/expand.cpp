// "AI Expand Suite" 4 (sdk/suites/ai_expand.h).
#include "sdk/suites/ai_expand.h"

#include "simhost/document/outline_art.h"
#include "simhost/document/plugin_arts.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/served.h"

namespace simhost {

namespace {

constexpr char kName[] = kAIExpandSuite;

ASErr Expand(AIArtHandle art, int32_t flags, int32_t) {
  Document* doc = CurrentDocument();
  if (LiveArt(art) == nullptr || doc->IsLayerGroup(ArtIdOf(art))) return kBadParameterCode;
  // Plugin art leaves its result group in its place.
  if (LiveArt(art)->IsPluginArt()) {
    if ((flags & kExpandPluginArt) == 0) return kNoErr;
    return ExpandPluginArt(*doc, ArtIdOf(art)) != ArtId::None ? kNoErr : kBadParameterCode;
  }
  int parts = (flags & kExpandText ? kOutlineText : 0) | (flags & kExpandStroke ? kOutlineStrokes | kOutlineFills : 0);
  if (parts == 0) return kNoErr;  // nothing of it is expanded
  return OutlineInPlace(*doc, ArtIdOf(art), parts) != ArtId::None ? kNoErr : kBadParameterCode;
}

}  // namespace

void InstallExpandSuite(Host& host) {
  constexpr int32_t V = kAIExpandSuiteVersion;
  host.Suites().Offer(kName, V, ServedTable<kName, V, AIExpandSuite>().Put<&AIExpandSuite::Expand, Expand>().Take());
}

}  // namespace simhost
