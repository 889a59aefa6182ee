// "AI Blend Style Suite" 5 (sdk/suites/ai_blend_style.h).
#include "sdk/suites/ai_blend_style.h"

#include <cmath>

#include "simhost/suites/flag_functions.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/served.h"

namespace simhost {
namespace {

// Reads and writes how a piece of art blends: mode, opacity, and the isolated and knockout flags.
// Getters look the art up with LiveArt and have no error code, so the mode and opacity getters
// answer with normal blending and full opacity for art that isn't found. Setters go through
// Blendable, which also turns away layer groups.
constexpr char kName[] = kAIBlendStyleSuite;
constexpr int32_t kVersion = kAIBlendStyleSuiteVersion;

// Art whose blending may change: not a layer's group.
Art* Blendable(AIArtHandle h) {
  // The layer test uses the read-only lookup, so EditArt is reached only for art that may change.
  const Art* a = LiveArt(h);
  return a != nullptr && a->layer() == LayerId::None ? EditArt(h) : nullptr;
}

int32_t GetBlendingMode(AIArtHandle art) {
  const Art* a = LiveArt(art);
  return a ? a->blendMode : kAINormalBlendingMode;
}

ASErr SetBlendingMode(AIArtHandle art, int32_t mode) {
  Art* a = Blendable(art);
  // The mode must lie from 0 up to, but not including, the count.
  if (a == nullptr || mode < 0 || mode >= kAIBlendingModeCount) return kBadParameterCode;
  a->blendMode = mode;
  return kNoErr;
}

double GetOpacity(AIArtHandle art) {
  const Art* a = LiveArt(art);
  return a ? a->opacity : 1;
}

ASErr SetOpacity(AIArtHandle art, double opacity) {
  Art* a = Blendable(art);
  // Written as a negated range test so that NaN, which fails every comparison, is refused too; 0
  // and 1 themselves are accepted.
  if (a == nullptr || !(opacity >= 0 && opacity <= 1)) return kBadParameterCode;
  a->opacity = opacity;
  return kNoErr;
}

// The flag's member pointer is a template argument, so each flag gets its own function to put in
// the table.
template <bool Art::*Field>
constexpr auto GetFlag = AnswerFlag<LiveArt, Field, AIArtHandle>;
template <bool Art::*Field>
constexpr auto SetFlag = WriteFlag<Blendable, Field, AIArtHandle>;

}  // namespace

void InstallBlendStyleSuite(Host& host) {
  host.Suites().Offer(kAIBlendStyleSuite, kVersion,
                      ServedTable<kName, kVersion, AIBlendStyleSuite>()
                          .Put<&AIBlendStyleSuite::GetBlendingMode, GetBlendingMode>()
                          .Put<&AIBlendStyleSuite::SetBlendingMode, SetBlendingMode>()
                          .Put<&AIBlendStyleSuite::GetOpacity, GetOpacity>()
                          .Put<&AIBlendStyleSuite::SetOpacity, SetOpacity>()
                          .Put<&AIBlendStyleSuite::GetIsolated, GetFlag<&Art::isolatedBlending>>()
                          .Put<&AIBlendStyleSuite::SetIsolated, SetFlag<&Art::isolatedBlending>>()
                          .Put<&AIBlendStyleSuite::GetKnockout, GetFlag<&Art::knockout>>()
                          .Put<&AIBlendStyleSuite::SetKnockout, SetFlag<&Art::knockout>>()
                          .Take());
}

}  // namespace simhost
