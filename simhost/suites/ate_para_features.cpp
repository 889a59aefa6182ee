// "ATE ParaFeatures Suite" 101: features handles (sdk/suites/ate_para_features.h).
#include "sdk/suites/ate_para_features.h"

#include "simhost/suites/served.h"
#include "simhost/suites/text_features.h"

namespace simhost {

namespace {

constexpr char kName[] = kATEParaFeaturesSuite;
constexpr auto K = TextRefKind::ParaFeatures;

template <auto Member, class E>
using A = FeatureAttribute<ATEParaFeaturesRef, K, ParaFeatures, Member, E>;

bool ValidJustification(int32_t v) { return v >= kATELeftJustify && v <= kATECenterJustify; }

}  // namespace

void InstallATEParaFeaturesSuite(Host& host) {
  constexpr int32_t V = kATEParaFeaturesSuiteVersion;
  host.Suites().Offer(kName, V,
                      ServedTable<kName, V>(kATEParaFeaturesSuiteCount)
                          .Put<0, AddRefText<ATEParaFeaturesRef, K>>()
                          .Put<1, ReleaseText<ATEParaFeaturesRef, K>>()
                          .Put<2, InitializeFeatures<ATEParaFeaturesRef, K, ParaFeatures>>()
                          .Put<3, CloneFeatures<ATEParaFeaturesRef, K, ParaFeatures>>()
                          .Put<4, A<&ParaFeatures::justification, int32_t>::Get>()
                          .Put<5, A<&ParaFeatures::justification, int32_t>::Set<ValidJustification>>()
                          .Put<6, A<&ParaFeatures::justification, int32_t>::Clear>()
                          .Put<7, A<&ParaFeatures::firstLineIndent, double>::Get>()
                          .Put<8, A<&ParaFeatures::firstLineIndent, double>::Set<FiniteValue>>()
                          .Put<9, A<&ParaFeatures::firstLineIndent, double>::Clear>()
                          .Put<10, A<&ParaFeatures::startIndent, double>::Get>()
                          .Put<11, A<&ParaFeatures::startIndent, double>::Set<FiniteValue>>()
                          .Put<12, A<&ParaFeatures::startIndent, double>::Clear>()
                          .Put<13, A<&ParaFeatures::endIndent, double>::Get>()
                          .Put<14, A<&ParaFeatures::endIndent, double>::Set<FiniteValue>>()
                          .Put<15, A<&ParaFeatures::endIndent, double>::Clear>()
                          .Put<16, A<&ParaFeatures::spaceBefore, double>::Get>()
                          .Put<17, A<&ParaFeatures::spaceBefore, double>::Set<FiniteValue>>()
                          .Put<18, A<&ParaFeatures::spaceBefore, double>::Clear>()
                          .Put<19, A<&ParaFeatures::spaceAfter, double>::Get>()
                          .Put<20, A<&ParaFeatures::spaceAfter, double>::Set<FiniteValue>>()
                          .Put<21, A<&ParaFeatures::spaceAfter, double>::Clear>()
                          .Take());
}

}  // namespace simhost
