// "ATE CharFeatures Suite" 101: features handles (sdk/suites/ate_char_features.h).
#include "sdk/suites/ate_char_features.h"

#include "simhost/suites/served.h"
#include "simhost/suites/text_features.h"

namespace simhost {

namespace {

// Offers the character attributes of the text engine as a table of Get, Set and Clear entries,
// next to the calls that count, create and clone the handles. Hardly any logic lives here: each
// entry is an instance of a shared template, picked by the CharFeatures member it works on, the C
// type of the value and, for Set, a check on that value. A plug-in's call goes through the served
// table into that instance, with no code per attribute in between. A further attribute therefore
// needs a CharFeatures member, its slots in the SDK table and Put lines that agree on member and
// type.
constexpr char kName[] = kATECharFeaturesSuite;
// The counting, Initialize, Clone and attribute templates all receive this one constant, which
// keeps the table on a single handle kind. It has to stay paired with ATECharFeaturesRef and
// CharFeatures.
constexpr auto K = TextRefKind::CharFeatures;

// Binds the arguments that are the same for all attributes, leaving the member and its C type to
// name. For example, A<&CharFeatures::tracking, int32_t> stands for
// FeatureAttribute<ATECharFeaturesRef, K, CharFeatures, &CharFeatures::tracking, int32_t>. E is
// also the type the check given to Set is written for, as AnyValue<ATEFontRef> shows for the font.
template <auto Member, class E>
using A = FeatureAttribute<ATECharFeaturesRef, K, CharFeatures, Member, E>;

// Check for attributes whose value is an option number counted from 0. The last option is a
// template parameter so that each bound gives a plain function of its own, which Set can take as a
// template argument. Last is inclusive: OptionValue<3> accepts 0, 1, 2 and 3 and turns down -1 and
// 4.
template <int32_t Last>
bool OptionValue(int32_t v) {
  // The value is signed, so the lower bound needs its own test; with the upper one alone, -1 would
  // pass.
  return v >= 0 && v <= Last;
}

}  // namespace

// The checks given to Set are the choice to watch when editing. Font size and both scales use
// PositiveValue, leading and line width NonNegativeValue, baseline shift and character rotation
// FiniteValue. Tracking, the ATEBool8 flags, the font and the two colors use AnyValue. Capitals,
// baseline position and OpenType position use OptionValue with last options 3, 2 and 4, so 3 is
// accepted for capitals but not for baseline position. A new option at the end of one of these
// lists needs its bound raised here too.
void InstallATECharFeaturesSuite(Host& host) {
  // One constant feeds both Offer and ServedTable, so the version the suite is offered under
  // cannot drift from the one its table is built with. It must be constexpr to serve as a template
  // argument.
  constexpr int32_t V = kATECharFeaturesSuiteVersion;
  // Each Put pairs a slot, named by member pointer, with the function that fills it, and both
  // halves must mean the same attribute. Fill and stroke are both ATEBool8, for instance, so the
  // types cannot be counted on to catch a mix-up between them. kName works as a template argument
  // because it is a named array with static storage; the string literal itself would not compile
  // there.
  host.Suites().Offer(kName, V,
                      ServedTable<kName, V, ATECharFeaturesSuite>()
                          .Put<&ATECharFeaturesSuite::AddRef, AddRefText<ATECharFeaturesRef, K>>()
                          .Put<&ATECharFeaturesSuite::Release, ReleaseText<ATECharFeaturesRef, K>>()
                          .Put<&ATECharFeaturesSuite::Initialize, InitializeFeatures<ATECharFeaturesRef, K, CharFeatures>>()
                          .Put<&ATECharFeaturesSuite::Clone, CloneFeatures<ATECharFeaturesRef, K, CharFeatures>>()
                          .Put<&ATECharFeaturesSuite::GetFont, A<&CharFeatures::font, ATEFontRef>::Get>()
                          .Put<&ATECharFeaturesSuite::SetFont, A<&CharFeatures::font, ATEFontRef>::Set<AnyValue<ATEFontRef>>>()
                          .Put<&ATECharFeaturesSuite::ClearFont, A<&CharFeatures::font, ATEFontRef>::Clear>()
                          .Put<&ATECharFeaturesSuite::GetFontSize, A<&CharFeatures::fontSize, double>::Get>()
                          .Put<&ATECharFeaturesSuite::SetFontSize, A<&CharFeatures::fontSize, double>::Set<PositiveValue>>()
                          .Put<&ATECharFeaturesSuite::ClearFontSize, A<&CharFeatures::fontSize, double>::Clear>()
                          .Put<&ATECharFeaturesSuite::GetHorizontalScale, A<&CharFeatures::horizontalScale, double>::Get>()
                          .Put<&ATECharFeaturesSuite::SetHorizontalScale, A<&CharFeatures::horizontalScale, double>::Set<PositiveValue>>()
                          .Put<&ATECharFeaturesSuite::ClearHorizontalScale, A<&CharFeatures::horizontalScale, double>::Clear>()
                          .Put<&ATECharFeaturesSuite::GetVerticalScale, A<&CharFeatures::verticalScale, double>::Get>()
                          .Put<&ATECharFeaturesSuite::SetVerticalScale, A<&CharFeatures::verticalScale, double>::Set<PositiveValue>>()
                          .Put<&ATECharFeaturesSuite::ClearVerticalScale, A<&CharFeatures::verticalScale, double>::Clear>()
                          .Put<&ATECharFeaturesSuite::GetTracking, A<&CharFeatures::tracking, int32_t>::Get>()
                          .Put<&ATECharFeaturesSuite::SetTracking, A<&CharFeatures::tracking, int32_t>::Set<AnyValue<int32_t>>>()
                          .Put<&ATECharFeaturesSuite::ClearTracking, A<&CharFeatures::tracking, int32_t>::Clear>()
                          .Put<&ATECharFeaturesSuite::GetBaselineShift, A<&CharFeatures::baselineShift, double>::Get>()
                          .Put<&ATECharFeaturesSuite::SetBaselineShift, A<&CharFeatures::baselineShift, double>::Set<FiniteValue>>()
                          .Put<&ATECharFeaturesSuite::ClearBaselineShift, A<&CharFeatures::baselineShift, double>::Clear>()
                          .Put<&ATECharFeaturesSuite::GetAutoLeading, A<&CharFeatures::autoLeading, ATEBool8>::Get>()
                          .Put<&ATECharFeaturesSuite::SetAutoLeading, A<&CharFeatures::autoLeading, ATEBool8>::Set<AnyValue<ATEBool8>>>()
                          .Put<&ATECharFeaturesSuite::ClearAutoLeading, A<&CharFeatures::autoLeading, ATEBool8>::Clear>()
                          .Put<&ATECharFeaturesSuite::GetLeading, A<&CharFeatures::leading, double>::Get>()
                          .Put<&ATECharFeaturesSuite::SetLeading, A<&CharFeatures::leading, double>::Set<NonNegativeValue>>()
                          .Put<&ATECharFeaturesSuite::ClearLeading, A<&CharFeatures::leading, double>::Clear>()
                          .Put<&ATECharFeaturesSuite::GetFillColor, A<&CharFeatures::fillColor, ATEApplicationPaintRef>::Get>()
                          .Put<&ATECharFeaturesSuite::SetFillColor, A<&CharFeatures::fillColor, ATEApplicationPaintRef>::Set<AnyValue<ATEApplicationPaintRef>>>()
                          .Put<&ATECharFeaturesSuite::ClearFillColor, A<&CharFeatures::fillColor, ATEApplicationPaintRef>::Clear>()
                          .Put<&ATECharFeaturesSuite::GetFill, A<&CharFeatures::fill, ATEBool8>::Get>()
                          .Put<&ATECharFeaturesSuite::SetFill, A<&CharFeatures::fill, ATEBool8>::Set<AnyValue<ATEBool8>>>()
                          .Put<&ATECharFeaturesSuite::ClearFill, A<&CharFeatures::fill, ATEBool8>::Clear>()
                          .Put<&ATECharFeaturesSuite::GetStrokeColor, A<&CharFeatures::strokeColor, ATEApplicationPaintRef>::Get>()
                          .Put<&ATECharFeaturesSuite::SetStrokeColor, A<&CharFeatures::strokeColor, ATEApplicationPaintRef>::Set<AnyValue<ATEApplicationPaintRef>>>()
                          .Put<&ATECharFeaturesSuite::ClearStrokeColor, A<&CharFeatures::strokeColor, ATEApplicationPaintRef>::Clear>()
                          .Put<&ATECharFeaturesSuite::GetStroke, A<&CharFeatures::stroke, ATEBool8>::Get>()
                          .Put<&ATECharFeaturesSuite::SetStroke, A<&CharFeatures::stroke, ATEBool8>::Set<AnyValue<ATEBool8>>>()
                          .Put<&ATECharFeaturesSuite::ClearStroke, A<&CharFeatures::stroke, ATEBool8>::Clear>()
                          .Put<&ATECharFeaturesSuite::GetFillOverprint, A<&CharFeatures::fillOverprint, ATEBool8>::Get>()
                          .Put<&ATECharFeaturesSuite::SetFillOverprint, A<&CharFeatures::fillOverprint, ATEBool8>::Set<AnyValue<ATEBool8>>>()
                          .Put<&ATECharFeaturesSuite::ClearFillOverprint, A<&CharFeatures::fillOverprint, ATEBool8>::Clear>()
                          .Put<&ATECharFeaturesSuite::GetStrokeOverprint, A<&CharFeatures::strokeOverprint, ATEBool8>::Get>()
                          .Put<&ATECharFeaturesSuite::SetStrokeOverprint, A<&CharFeatures::strokeOverprint, ATEBool8>::Set<AnyValue<ATEBool8>>>()
                          .Put<&ATECharFeaturesSuite::ClearStrokeOverprint, A<&CharFeatures::strokeOverprint, ATEBool8>::Clear>()
                          .Put<&ATECharFeaturesSuite::GetLineWidth, A<&CharFeatures::lineWidth, double>::Get>()
                          .Put<&ATECharFeaturesSuite::SetLineWidth, A<&CharFeatures::lineWidth, double>::Set<NonNegativeValue>>()
                          .Put<&ATECharFeaturesSuite::ClearLineWidth, A<&CharFeatures::lineWidth, double>::Clear>()
                          .Put<&ATECharFeaturesSuite::GetUnderline, A<&CharFeatures::underline, ATEBool8>::Get>()
                          .Put<&ATECharFeaturesSuite::SetUnderline, A<&CharFeatures::underline, ATEBool8>::Set<AnyValue<ATEBool8>>>()
                          .Put<&ATECharFeaturesSuite::ClearUnderline, A<&CharFeatures::underline, ATEBool8>::Clear>()
                          .Put<&ATECharFeaturesSuite::GetStrikethrough, A<&CharFeatures::strikethrough, ATEBool8>::Get>()
                          .Put<&ATECharFeaturesSuite::SetStrikethrough, A<&CharFeatures::strikethrough, ATEBool8>::Set<AnyValue<ATEBool8>>>()
                          .Put<&ATECharFeaturesSuite::ClearStrikethrough, A<&CharFeatures::strikethrough, ATEBool8>::Clear>()
                          .Put<&ATECharFeaturesSuite::GetCharacterRotation, A<&CharFeatures::characterRotation, double>::Get>()
                          .Put<&ATECharFeaturesSuite::SetCharacterRotation, A<&CharFeatures::characterRotation, double>::Set<FiniteValue>>()
                          .Put<&ATECharFeaturesSuite::ClearCharacterRotation, A<&CharFeatures::characterRotation, double>::Clear>()
                          .Put<&ATECharFeaturesSuite::GetCapitals, A<&CharFeatures::capitals, int32_t>::Get>()
                          .Put<&ATECharFeaturesSuite::SetCapitals, A<&CharFeatures::capitals, int32_t>::Set<OptionValue<3>>>()
                          .Put<&ATECharFeaturesSuite::ClearCapitals, A<&CharFeatures::capitals, int32_t>::Clear>()
                          .Put<&ATECharFeaturesSuite::GetBaselinePosition, A<&CharFeatures::baselinePosition, int32_t>::Get>()
                          .Put<&ATECharFeaturesSuite::SetBaselinePosition, A<&CharFeatures::baselinePosition, int32_t>::Set<OptionValue<2>>>()
                          .Put<&ATECharFeaturesSuite::ClearBaselinePosition, A<&CharFeatures::baselinePosition, int32_t>::Clear>()
                          .Put<&ATECharFeaturesSuite::GetOpenTypePosition, A<&CharFeatures::openTypePosition, int32_t>::Get>()
                          .Put<&ATECharFeaturesSuite::SetOpenTypePosition, A<&CharFeatures::openTypePosition, int32_t>::Set<OptionValue<4>>>()
                          .Put<&ATECharFeaturesSuite::ClearOpenTypePosition, A<&CharFeatures::openTypePosition, int32_t>::Clear>()
                          .Take());
}

}  // namespace simhost
