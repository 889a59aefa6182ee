// "AI Hard Soft Suite" 5 and 6 (sdk/suites/ai_hard_soft.h), from the current document's ruler origin.
#include "sdk/suites/ai_hard_soft.h"

#include "simhost/document/frames.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/served.h"

namespace simhost {
namespace {

constexpr char kName[] = kAIHardSoftSuite;

// The conversion is a template argument, so each instantiation is a plain function that can fill a
// suite slot without carrying any state.
template <Point (*Convert)(Point, Point)>
ASErr ConvertPoint(const AIRealPoint* in, AIRealPoint* out) {
  const Document* doc = CurrentDocument();
  if (doc == nullptr || in == nullptr || out == nullptr) return kBadParameterCode;
  // The whole result is in p before out is written, so in and out may point to the same record.
  Point p = Convert({in->h, in->v}, doc->rulerOrigin());
  *out = {p.x, p.y};
  return kNoErr;
}

// Works in place: the caller's matrix is both the input and the result, and it is left untouched
// when the call is refused.
template <Matrix (*Convert)(const Matrix&, Point)>
ASErr ConvertMatrix(AIRealMatrix* matrix) {
  const Document* doc = CurrentDocument();
  if (doc == nullptr || matrix == nullptr) return kBadParameterCode;
  *matrix = ToHostMatrix(Convert(FromHostMatrix(*matrix), doc->rulerOrigin()));
  return kNoErr;
}

// Both versions serve the same four functions from the same struct; V only reaches ServedTable as
// the version number.
template <int32_t V>
std::vector<SPSuiteFn> HardSoftTable() {
  return ServedTable<kName, V, AIHardSoftSuite>()
      .template Put<&AIHardSoftSuite::AIRealPointHarden, ConvertPoint<Harden>>()
      .template Put<&AIHardSoftSuite::AIRealPointSoften, ConvertPoint<Soften>>()
      .template Put<&AIHardSoftSuite::AIRealMatrixHarden, ConvertMatrix<HardenMatrix>>()
      .template Put<&AIHardSoftSuite::AIRealMatrixSoften, ConvertMatrix<SoftenMatrix>>()
      .Take();
}

}  // namespace

void InstallHardSoftSuite(Host& host) {
  host.Suites().Offer(kAIHardSoftSuite, 5, HardSoftTable<5>());
  host.Suites().Offer(kAIHardSoftSuite, 6, HardSoftTable<6>());
}

}  // namespace simhost
