// "ATE CharFeatures Suite" 101: features handles (sdk/suites/ate_char_features.h).
#include "sdk/suites/ate_char_features.h"

#include "simhost/suites/served.h"
#include "simhost/suites/text_features.h"

namespace simhost {

namespace {

constexpr char kName[] = kATECharFeaturesSuite;
constexpr auto K = TextRefKind::CharFeatures;

template <auto Member, class E>
using A = FeatureAttribute<ATECharFeaturesRef, K, CharFeatures, Member, E>;

}  // namespace

void InstallATECharFeaturesSuite(Host& host) {
  constexpr int32_t V = kATECharFeaturesSuiteVersion;
  host.Suites().Offer(kName, V,
                      ServedTable<kName, V>(kATECharFeaturesSuiteCount)
                          .Put<0, AddRefText<ATECharFeaturesRef, K>>()
                          .Put<1, ReleaseText<ATECharFeaturesRef, K>>()
                          .Put<2, InitializeFeatures<ATECharFeaturesRef, K, CharFeatures>>()
                          .Put<3, CloneFeatures<ATECharFeaturesRef, K, CharFeatures>>()
                          .Put<4, A<&CharFeatures::font, ATEFontRef>::Get>()
                          .Put<5, A<&CharFeatures::font, ATEFontRef>::Set<AnyValue<ATEFontRef>>>()
                          .Put<6, A<&CharFeatures::font, ATEFontRef>::Clear>()
                          .Put<7, A<&CharFeatures::fontSize, double>::Get>()
                          .Put<8, A<&CharFeatures::fontSize, double>::Set<PositiveValue>>()
                          .Put<9, A<&CharFeatures::fontSize, double>::Clear>()
                          .Put<10, A<&CharFeatures::horizontalScale, double>::Get>()
                          .Put<11, A<&CharFeatures::horizontalScale, double>::Set<PositiveValue>>()
                          .Put<12, A<&CharFeatures::horizontalScale, double>::Clear>()
                          .Put<13, A<&CharFeatures::verticalScale, double>::Get>()
                          .Put<14, A<&CharFeatures::verticalScale, double>::Set<PositiveValue>>()
                          .Put<15, A<&CharFeatures::verticalScale, double>::Clear>()
                          .Put<16, A<&CharFeatures::tracking, int32_t>::Get>()
                          .Put<17, A<&CharFeatures::tracking, int32_t>::Set<AnyValue<int32_t>>>()
                          .Put<18, A<&CharFeatures::tracking, int32_t>::Clear>()
                          .Put<19, A<&CharFeatures::baselineShift, double>::Get>()
                          .Put<20, A<&CharFeatures::baselineShift, double>::Set<FiniteValue>>()
                          .Put<21, A<&CharFeatures::baselineShift, double>::Clear>()
                          .Put<22, A<&CharFeatures::autoLeading, ATEBool8>::Get>()
                          .Put<23, A<&CharFeatures::autoLeading, ATEBool8>::Set<AnyValue<ATEBool8>>>()
                          .Put<24, A<&CharFeatures::autoLeading, ATEBool8>::Clear>()
                          .Put<25, A<&CharFeatures::leading, double>::Get>()
                          .Put<26, A<&CharFeatures::leading, double>::Set<NonNegativeValue>>()
                          .Put<27, A<&CharFeatures::leading, double>::Clear>()
                          .Put<28, A<&CharFeatures::fillColor, ATEApplicationPaintRef>::Get>()
                          .Put<29, A<&CharFeatures::fillColor, ATEApplicationPaintRef>::Set<AnyValue<ATEApplicationPaintRef>>>()
                          .Put<30, A<&CharFeatures::fillColor, ATEApplicationPaintRef>::Clear>()
                          .Put<31, A<&CharFeatures::fill, ATEBool8>::Get>()
                          .Put<32, A<&CharFeatures::fill, ATEBool8>::Set<AnyValue<ATEBool8>>>()
                          .Put<33, A<&CharFeatures::fill, ATEBool8>::Clear>()
                          .Put<34, A<&CharFeatures::strokeColor, ATEApplicationPaintRef>::Get>()
                          .Put<35, A<&CharFeatures::strokeColor, ATEApplicationPaintRef>::Set<AnyValue<ATEApplicationPaintRef>>>()
                          .Put<36, A<&CharFeatures::strokeColor, ATEApplicationPaintRef>::Clear>()
                          .Put<37, A<&CharFeatures::stroke, ATEBool8>::Get>()
                          .Put<38, A<&CharFeatures::stroke, ATEBool8>::Set<AnyValue<ATEBool8>>>()
                          .Put<39, A<&CharFeatures::stroke, ATEBool8>::Clear>()
                          .Put<40, A<&CharFeatures::fillOverprint, ATEBool8>::Get>()
                          .Put<41, A<&CharFeatures::fillOverprint, ATEBool8>::Set<AnyValue<ATEBool8>>>()
                          .Put<42, A<&CharFeatures::fillOverprint, ATEBool8>::Clear>()
                          .Put<43, A<&CharFeatures::strokeOverprint, ATEBool8>::Get>()
                          .Put<44, A<&CharFeatures::strokeOverprint, ATEBool8>::Set<AnyValue<ATEBool8>>>()
                          .Put<45, A<&CharFeatures::strokeOverprint, ATEBool8>::Clear>()
                          .Put<46, A<&CharFeatures::lineWidth, double>::Get>()
                          .Put<47, A<&CharFeatures::lineWidth, double>::Set<NonNegativeValue>>()
                          .Put<48, A<&CharFeatures::lineWidth, double>::Clear>()
                          .Put<49, A<&CharFeatures::underline, ATEBool8>::Get>()
                          .Put<50, A<&CharFeatures::underline, ATEBool8>::Set<AnyValue<ATEBool8>>>()
                          .Put<51, A<&CharFeatures::underline, ATEBool8>::Clear>()
                          .Put<52, A<&CharFeatures::strikethrough, ATEBool8>::Get>()
                          .Put<53, A<&CharFeatures::strikethrough, ATEBool8>::Set<AnyValue<ATEBool8>>>()
                          .Put<54, A<&CharFeatures::strikethrough, ATEBool8>::Clear>()
                          .Take());
}

}  // namespace simhost
