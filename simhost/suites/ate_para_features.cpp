// "ATE ParaFeatures Suite" 101: features handles (sdk/suites/ate_para_features.h).
#include "sdk/suites/ate_para_features.h"

#include "simhost/suites/served.h"
#include "simhost/suites/text_features.h"

namespace simhost {

namespace {

// Offers the paragraph attributes of the text engine, built like the character attributes from
// shared templates: a plug-in's call runs an instance of FeatureAttribute bound to one
// ParaFeatures member. The only logic of its own is the range check for justification.
constexpr char kName[] = kATEParaFeaturesSuite;
// Shared by all the templates below; it has to match ATEParaFeaturesRef and ParaFeatures.
constexpr auto K = TextRefKind::ParaFeatures;

// Shortens the table entries to what varies, the member and its C type. Get and Clear need nothing
// more, while Set also takes a check function as a template argument.
template <auto Member, class E>
using A = FeatureAttribute<ATEParaFeaturesRef, K, ParaFeatures, Member, E>;

// Relies on the accepted justifications being consecutive numbers with kATELeftJustify lowest and
// kATECenterJustify highest, both included. A constant added outside that span is turned down
// until the bounds here change.
bool ValidJustification(int32_t v) { return v >= kATELeftJustify && v <= kATECenterJustify; }

}  // namespace

// Justification is an int32_t with its own check; the three indents and the two spacings are
// doubles that share FiniteValue.
void InstallATEParaFeaturesSuite(Host& host) {
  // Used for both the offer and the table, so that the two versions agree.
  constexpr int32_t V = kATEParaFeaturesSuiteVersion;
  // The five double attributes have the same value type, so a slot paired with the wrong member
  // may well compile; check that the slot and the member pointer name the same attribute when
  // adding or moving a line.
  host.Suites().Offer(kName, V,
                      ServedTable<kName, V, ATEParaFeaturesSuite>()
                          .Put<&ATEParaFeaturesSuite::AddRef, AddRefText<ATEParaFeaturesRef, K>>()
                          .Put<&ATEParaFeaturesSuite::Release, ReleaseText<ATEParaFeaturesRef, K>>()
                          .Put<&ATEParaFeaturesSuite::Initialize, InitializeFeatures<ATEParaFeaturesRef, K, ParaFeatures>>()
                          .Put<&ATEParaFeaturesSuite::Clone, CloneFeatures<ATEParaFeaturesRef, K, ParaFeatures>>()
                          .Put<&ATEParaFeaturesSuite::GetJustification, A<&ParaFeatures::justification, int32_t>::Get>()
                          .Put<&ATEParaFeaturesSuite::SetJustification, A<&ParaFeatures::justification, int32_t>::Set<ValidJustification>>()
                          .Put<&ATEParaFeaturesSuite::ClearJustification, A<&ParaFeatures::justification, int32_t>::Clear>()
                          .Put<&ATEParaFeaturesSuite::GetFirstLineIndent, A<&ParaFeatures::firstLineIndent, double>::Get>()
                          .Put<&ATEParaFeaturesSuite::SetFirstLineIndent, A<&ParaFeatures::firstLineIndent, double>::Set<FiniteValue>>()
                          .Put<&ATEParaFeaturesSuite::ClearFirstLineIndent, A<&ParaFeatures::firstLineIndent, double>::Clear>()
                          .Put<&ATEParaFeaturesSuite::GetStartIndent, A<&ParaFeatures::startIndent, double>::Get>()
                          .Put<&ATEParaFeaturesSuite::SetStartIndent, A<&ParaFeatures::startIndent, double>::Set<FiniteValue>>()
                          .Put<&ATEParaFeaturesSuite::ClearStartIndent, A<&ParaFeatures::startIndent, double>::Clear>()
                          .Put<&ATEParaFeaturesSuite::GetEndIndent, A<&ParaFeatures::endIndent, double>::Get>()
                          .Put<&ATEParaFeaturesSuite::SetEndIndent, A<&ParaFeatures::endIndent, double>::Set<FiniteValue>>()
                          .Put<&ATEParaFeaturesSuite::ClearEndIndent, A<&ParaFeatures::endIndent, double>::Clear>()
                          .Put<&ATEParaFeaturesSuite::GetSpaceBefore, A<&ParaFeatures::spaceBefore, double>::Get>()
                          .Put<&ATEParaFeaturesSuite::SetSpaceBefore, A<&ParaFeatures::spaceBefore, double>::Set<FiniteValue>>()
                          .Put<&ATEParaFeaturesSuite::ClearSpaceBefore, A<&ParaFeatures::spaceBefore, double>::Clear>()
                          .Put<&ATEParaFeaturesSuite::GetSpaceAfter, A<&ParaFeatures::spaceAfter, double>::Get>()
                          .Put<&ATEParaFeaturesSuite::SetSpaceAfter, A<&ParaFeatures::spaceAfter, double>::Set<FiniteValue>>()
                          .Put<&ATEParaFeaturesSuite::ClearSpaceAfter, A<&ParaFeatures::spaceAfter, double>::Clear>()
                          .Take());
}

}  // namespace simhost
