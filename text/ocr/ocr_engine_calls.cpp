/*
 * Passes settings straight to the text engine's suites, using the raw refs held by the wrapper
 * objects. Two functions fill character or paragraph feature sets and touch no text; the other two
 * act on a text range. Each host result goes through ATE::Check.
 */
#include "text/ocr/ocr_engine_calls.h"

#include "core/suites/host_call.h"
#include "core/text_engine/text_engine_suites.h"

namespace pexa_ocr_text {

using pexa::gTextEngineSuites;
using pexa::HostCall;

// Fill is the one switch turned on. Nothing is rolled back, so a setter that fails leaves the
// earlier ones applied.
void SetPlainCharOptions(const ATE::ICharFeatures& features) {
  const ATECharFeaturesSuite* s = gTextEngineSuites.charFeatures;
  ATECharFeaturesRef f = features.GetRef();
  ATE::Check(HostCall(s, &ATECharFeaturesSuite::SetCapitals, f, 0));
  ATE::Check(HostCall(s, &ATECharFeaturesSuite::SetBaselinePosition, f, 0));
  ATE::Check(HostCall(s, &ATECharFeaturesSuite::SetOpenTypePosition, f, 0));
  ATE::Check(HostCall(s, &ATECharFeaturesSuite::SetStrikethrough, f, ATEBool8(0)));
  ATE::Check(HostCall(s, &ATECharFeaturesSuite::SetUnderline, f, ATEBool8(0)));
  ATE::Check(HostCall(s, &ATECharFeaturesSuite::SetFill, f, ATEBool8(1)));
  ATE::Check(HostCall(s, &ATECharFeaturesSuite::SetStroke, f, ATEBool8(0)));
}

// Leaves the other paragraph features, such as the start indent, as the caller had them.
void SetPlainParaSpacing(const ATE::IParaFeatures& features) {
  const ATEParaFeaturesSuite* s = gTextEngineSuites.paraFeatures;
  ATEParaFeaturesRef f = features.GetRef();
  ATE::Check(HostCall(s, &ATEParaFeaturesSuite::SetJustification, f, 0));
  ATE::Check(HostCall(s, &ATEParaFeaturesSuite::SetEndIndent, f, 0.0));
  ATE::Check(HostCall(s, &ATEParaFeaturesSuite::SetSpaceBefore, f, 0.0));
  ATE::Check(HostCall(s, &ATEParaFeaturesSuite::SetSpaceAfter, f, 0.0));
}

void SetLocalParaFeatures(const ATE::ITextRange& range, const ATE::IParaFeatures& features) {
  ATE::Check(HostCall(gTextEngineSuites.textRange, &ATETextRangeSuite::SetLocalParaFeatures, range.GetRef(),
                      features.GetRef()));
}

// The range is const only as a wrapper: the end moves behind its ref, so the caller's own range
// covers different text afterwards.
void SetRangeEnd(const ATE::ITextRange& range, int32_t end) {
  ATE::Check(HostCall(gTextEngineSuites.textRange, &ATETextRangeSuite::SetEnd, range.GetRef(), end));
}

}  // namespace pexa_ocr_text
