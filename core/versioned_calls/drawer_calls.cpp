#include "core/versioned_calls/drawer_calls.h"

#include "core/versioned_calls/suite_function.h"

namespace pexa {
namespace {

template <class Fn>
Fn Drawer(const AnnotatorDrawerSuiteRef& drawers, size_t position) {
  return SuiteFunction<Fn>(drawers.Table(), position);
}

ASBoolean Flag(bool b) { return b ? 1 : 0; }

// Version 5 lacks the trailing argument of the text calls.
bool TextTakesReserved(const AnnotatorDrawerSuiteRef& drawers) { return drawers.Version() != 5; }

}  // namespace

void SetDrawColor(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, const AIRGBColor& color) {
  Drawer<AIDrawerSetColorFn>(drawers, kAIAnnotatorDrawerSetColorPosition)(drawer, &color);
}

void SetDrawLineWidth(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, double width) {
  Drawer<AIDrawerSetLineWidthFn>(drawers, kAIAnnotatorDrawerSetLineWidthPosition)(drawer, width);
}

void SetDrawLineDashed(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, bool dashed) {
  Drawer<AIDrawerSetLineDashedFn>(drawers, kAIAnnotatorDrawerSetLineDashedPosition)(drawer, Flag(dashed));
}

ASErr DrawLine(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, const AIPoint& start,
               const AIPoint& end) {
  return Drawer<AIDrawerLineFn>(drawers, kAIAnnotatorDrawerLinePosition)(drawer, &start, &end);
}

ASErr DrawRect(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, const AIRect& rect, bool filled) {
  return Drawer<AIDrawerRectFn>(drawers, kAIAnnotatorDrawerRectPosition)(drawer, &rect, Flag(filled));
}

ASErr DrawPolygon(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, const AIPoint* points,
                  uint32_t count, bool filled) {
  return Drawer<AIDrawerPolygonFn>(drawers, kAIAnnotatorDrawerPolygonPosition)(drawer, points, count, Flag(filled));
}

ASErr DrawPath(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, const AIPoint& start,
               const AIPoint* points, uint32_t pieces, bool filled) {
  return Drawer<AIDrawerPathFn>(drawers, kAIAnnotatorDrawerPathPosition)(drawer, &start, points, pieces, Flag(filled));
}

ASErr DrawText(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, AIUnicodeStringHandle text,
               const AIPoint& at) {
  if (!TextTakesReserved(drawers))
    return Drawer<AIDrawerTextV5Fn>(drawers, kAIAnnotatorDrawerTextPosition)(drawer, text, &at);
  return Drawer<AIDrawerTextFn>(drawers, kAIAnnotatorDrawerTextPosition)(drawer, text, &at, 0);
}

ASErr MeasureText(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, AIUnicodeStringHandle text,
                  const AIPoint& at, bool flag, AIRect* bounds) {
  if (!TextTakesReserved(drawers))
    return Drawer<AIDrawerMeasureTextV5Fn>(drawers, kAIAnnotatorDrawerMeasureTextPosition)(drawer, text, &at,
                                                                                           Flag(flag), bounds);
  return Drawer<AIDrawerMeasureTextFn>(drawers, kAIAnnotatorDrawerMeasureTextPosition)(drawer, text, &at, Flag(flag),
                                                                                       bounds, 0);
}

void SetDrawFontSize(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, double size) {
  Drawer<AIDrawerSetFontSizeFn>(drawers, kAIAnnotatorDrawerSetFontSizePosition)(drawer, size);
}

ASErr SetDrawFontPreset(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, int32_t preset) {
  return Drawer<AIDrawerSetFontPresetFn>(drawers, kAIAnnotatorDrawerSetFontPresetPosition)(drawer, preset);
}

ASErr SetDrawFontByName(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, AIUnicodeStringHandle name) {
  return Drawer<AIDrawerSetFontByNameFn>(drawers, kAIAnnotatorDrawerSetFontByNamePosition)(drawer, name);
}

}  // namespace pexa
