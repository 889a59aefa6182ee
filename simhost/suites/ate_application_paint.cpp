// "ATE ApplicationPaint Suite" 1: text paint handles (sdk/suites/ate_application_paint.h).
#include "sdk/suites/ate_application_paint.h"

#include "simhost/suites/served.h"
#include "simhost/suites/text_engine.h"

namespace simhost {

namespace {

// Serves paint handles of the text engine to plug-ins; reference counting comes from the shared
// text templates, so comparison is the one operation written here.
constexpr char kName[] = kATEApplicationPaintSuite;
constexpr auto K = TextRefKind::Paint;

// Compares the `paint` values behind the handles, not the handles themselves, so two separate
// handles with equal paints are equal. Both must be found as Paint handles first; on
// kATEBadParameter `*equal` is left unwritten.
ATEErr IsEqual(ATEApplicationPaintRef a, ATEApplicationPaintRef b, ATEBool8* equal) {
  TextObject* x = CurrentTextRefs().Find(a, K);
  TextObject* y = CurrentTextRefs().Find(b, K);
  if (x == nullptr || y == nullptr || equal == nullptr) return kATEBadParameter;
  *equal = x->paint == y->paint;
  return kATENoError;
}

}  // namespace

void InstallATEApplicationPaintSuite(Host& host) {
  constexpr int32_t V = kATEApplicationPaintSuiteVersion;
  host.Suites().Offer(kName, V,
                      ServedTable<kName, V, ATEApplicationPaintSuite>()
                          .Put<&ATEApplicationPaintSuite::AddRef, AddRefText<ATEApplicationPaintRef, K>>()
                          .Put<&ATEApplicationPaintSuite::Release, ReleaseText<ATEApplicationPaintRef, K>>()
                          .Put<&ATEApplicationPaintSuite::IsEqual, IsEqual>()
                          .Take());
}

}  // namespace simhost
