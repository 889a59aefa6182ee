// "ATE CharFeatures Suite": a set of character attributes, each assigned or not.
// A character's value of an attribute is its local one when assigned, else the story's default
// (DejaVu Sans 12 pt, scales 1, tracking 0, no shift, auto leading, a black fill, no stroke, line
// width 1, no rotation). Setting a value outside its range (a size or scale not above 0, a negative width) is
// refused with kATEBadParameter.
#pragma once
#include "sdk/suites/ate_types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kATECharFeaturesSuite "ATE CharFeatures Suite"
enum {
  kATECharFeaturesSuiteVersion = 101,
  kATECharFeaturesSuiteCount = 67,
};

// Positions 4 + 3i, 5 + 3i and 6 + 3i get, set and clear attribute i of the list below.
typedef struct ATECharFeaturesSuite {
  ATEErr (*AddRef)(ATECharFeaturesRef features);  // 0
  ATEErr (*Release)(ATECharFeaturesRef features);  // 1
  ATEErr (*Initialize)(ATECharFeaturesRef* features);  // 2: nothing assigned
  ATEErr (*Clone)(ATECharFeaturesRef features, ATECharFeaturesRef* copy);  // 3
  // 0: Font: a new reference, null when not assigned
  ATEErr (*GetFont)(ATECharFeaturesRef features, ATEBool8* isAssigned, ATEFontRef* value);  // 4
  ATEErr (*SetFont)(ATECharFeaturesRef features, ATEFontRef value);  // 5
  ATEErr (*ClearFont)(ATECharFeaturesRef features);  // 6
  // 1: FontSize: points
  ATEErr (*GetFontSize)(ATECharFeaturesRef features, ATEBool8* isAssigned, double* value);  // 7
  ATEErr (*SetFontSize)(ATECharFeaturesRef features, double value);  // 8
  ATEErr (*ClearFontSize)(ATECharFeaturesRef features);  // 9
  // 2: HorizontalScale: 1 is 100%
  ATEErr (*GetHorizontalScale)(ATECharFeaturesRef features, ATEBool8* isAssigned, double* value);  // 10
  ATEErr (*SetHorizontalScale)(ATECharFeaturesRef features, double value);  // 11
  ATEErr (*ClearHorizontalScale)(ATECharFeaturesRef features);  // 12
  // 3: VerticalScale: 1 is 100%
  ATEErr (*GetVerticalScale)(ATECharFeaturesRef features, ATEBool8* isAssigned, double* value);  // 13
  ATEErr (*SetVerticalScale)(ATECharFeaturesRef features, double value);  // 14
  ATEErr (*ClearVerticalScale)(ATECharFeaturesRef features);  // 15
  // 4: Tracking: thousandths of an em added after each character
  ATEErr (*GetTracking)(ATECharFeaturesRef features, ATEBool8* isAssigned, int32_t* value);  // 16
  ATEErr (*SetTracking)(ATECharFeaturesRef features, int32_t value);  // 17
  ATEErr (*ClearTracking)(ATECharFeaturesRef features);  // 18
  // 5: BaselineShift: points, upwards
  ATEErr (*GetBaselineShift)(ATECharFeaturesRef features, ATEBool8* isAssigned, double* value);  // 19
  ATEErr (*SetBaselineShift)(ATECharFeaturesRef features, double value);  // 20
  ATEErr (*ClearBaselineShift)(ATECharFeaturesRef features);  // 21
  // 6: AutoLeading: leading 1.2 times the largest size on the line
  ATEErr (*GetAutoLeading)(ATECharFeaturesRef features, ATEBool8* isAssigned, ATEBool8* value);  // 22
  ATEErr (*SetAutoLeading)(ATECharFeaturesRef features, ATEBool8 value);  // 23
  ATEErr (*ClearAutoLeading)(ATECharFeaturesRef features);  // 24
  // 7: Leading: points from the previous baseline
  ATEErr (*GetLeading)(ATECharFeaturesRef features, ATEBool8* isAssigned, double* value);  // 25
  ATEErr (*SetLeading)(ATECharFeaturesRef features, double value);  // 26
  ATEErr (*ClearLeading)(ATECharFeaturesRef features);  // 27
  // 8: FillColor: a new reference, null when not assigned
  ATEErr (*GetFillColor)(ATECharFeaturesRef features, ATEBool8* isAssigned, ATEApplicationPaintRef* value);  // 28
  ATEErr (*SetFillColor)(ATECharFeaturesRef features, ATEApplicationPaintRef value);  // 29
  ATEErr (*ClearFillColor)(ATECharFeaturesRef features);  // 30
  // 9: Fill: the fill is painted
  ATEErr (*GetFill)(ATECharFeaturesRef features, ATEBool8* isAssigned, ATEBool8* value);  // 31
  ATEErr (*SetFill)(ATECharFeaturesRef features, ATEBool8 value);  // 32
  ATEErr (*ClearFill)(ATECharFeaturesRef features);  // 33
  // 10: StrokeColor: a new reference, null when not assigned
  ATEErr (*GetStrokeColor)(ATECharFeaturesRef features, ATEBool8* isAssigned, ATEApplicationPaintRef* value);  // 34
  ATEErr (*SetStrokeColor)(ATECharFeaturesRef features, ATEApplicationPaintRef value);  // 35
  ATEErr (*ClearStrokeColor)(ATECharFeaturesRef features);  // 36
  // 11: Stroke: the stroke is painted
  ATEErr (*GetStroke)(ATECharFeaturesRef features, ATEBool8* isAssigned, ATEBool8* value);  // 37
  ATEErr (*SetStroke)(ATECharFeaturesRef features, ATEBool8 value);  // 38
  ATEErr (*ClearStroke)(ATECharFeaturesRef features);  // 39
  // 12: FillOverprint
  ATEErr (*GetFillOverprint)(ATECharFeaturesRef features, ATEBool8* isAssigned, ATEBool8* value);  // 40
  ATEErr (*SetFillOverprint)(ATECharFeaturesRef features, ATEBool8 value);  // 41
  ATEErr (*ClearFillOverprint)(ATECharFeaturesRef features);  // 42
  // 13: StrokeOverprint
  ATEErr (*GetStrokeOverprint)(ATECharFeaturesRef features, ATEBool8* isAssigned, ATEBool8* value);  // 43
  ATEErr (*SetStrokeOverprint)(ATECharFeaturesRef features, ATEBool8 value);  // 44
  ATEErr (*ClearStrokeOverprint)(ATECharFeaturesRef features);  // 45
  // 14: LineWidth: stroke width in points
  ATEErr (*GetLineWidth)(ATECharFeaturesRef features, ATEBool8* isAssigned, double* value);  // 46
  ATEErr (*SetLineWidth)(ATECharFeaturesRef features, double value);  // 47
  ATEErr (*ClearLineWidth)(ATECharFeaturesRef features);  // 48
  // 15: Underline
  ATEErr (*GetUnderline)(ATECharFeaturesRef features, ATEBool8* isAssigned, ATEBool8* value);  // 49
  ATEErr (*SetUnderline)(ATECharFeaturesRef features, ATEBool8 value);  // 50
  ATEErr (*ClearUnderline)(ATECharFeaturesRef features);  // 51
  // 16: Strikethrough
  ATEErr (*GetStrikethrough)(ATECharFeaturesRef features, ATEBool8* isAssigned, ATEBool8* value);  // 52
  ATEErr (*SetStrikethrough)(ATECharFeaturesRef features, ATEBool8 value);  // 53
  ATEErr (*ClearStrikethrough)(ATECharFeaturesRef features);  // 54
  // 17: CharacterRotation: degrees, counter-clockwise, each glyph turned about its origin
  ATEErr (*GetCharacterRotation)(ATECharFeaturesRef features, ATEBool8* isAssigned, double* value);  // 55
  ATEErr (*SetCharacterRotation)(ATECharFeaturesRef features, double value);  // 56
  ATEErr (*ClearCharacterRotation)(ATECharFeaturesRef features);  // 57
  // Options, normal at 0 (the layout draws every character at normal): capitals 0 normal,
  // 1 small, 2 all, 3 all small; baseline position 0 normal, 1 superscript, 2 subscript;
  // OpenType position 0 normal, 1 superscript, 2 subscript, 3 numerator, 4 denominator.
  ATEErr (*GetCapitals)(ATECharFeaturesRef features, ATEBool8* isAssigned, int32_t* value);  // 58
  ATEErr (*SetCapitals)(ATECharFeaturesRef features, int32_t value);  // 59
  ATEErr (*ClearCapitals)(ATECharFeaturesRef features);  // 60
  ATEErr (*GetBaselinePosition)(ATECharFeaturesRef features, ATEBool8* isAssigned, int32_t* value);  // 61
  ATEErr (*SetBaselinePosition)(ATECharFeaturesRef features, int32_t value);  // 62
  ATEErr (*ClearBaselinePosition)(ATECharFeaturesRef features);  // 63
  ATEErr (*GetOpenTypePosition)(ATECharFeaturesRef features, ATEBool8* isAssigned, int32_t* value);  // 64
  ATEErr (*SetOpenTypePosition)(ATECharFeaturesRef features, int32_t value);  // 65
  ATEErr (*ClearOpenTypePosition)(ATECharFeaturesRef features);  // 66
} ATECharFeaturesSuite;

#ifdef __cplusplus
}
static_assert(sizeof(ATECharFeaturesSuite) == kATECharFeaturesSuiteCount * sizeof(SPSuiteFn));
#endif
