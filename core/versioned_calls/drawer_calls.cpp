/*
 * Draws and measures on an annotator drawer by calling the host's suite functions at fixed
 * positions. The wrappers take references and bool and turn them into the pointers and ASBoolean
 * the host functions expect. Only the two text calls depend on the suite version. The setters for
 * color, width, dash and font size return nothing, so a caller cannot learn of a failure there;
 * the rest hand back the call's code.
 */
#include "core/versioned_calls/drawer_calls.h"

#include "core/suites/host_call.h"

namespace pexa {
namespace {

// The Annotator Drawer header gives positions, not a table: every call goes by position.

ASBoolean Flag(bool b) { return b ? 1 : 0; }

// Version 5 lacks the trailing argument of the text calls.
bool TextTakesReserved(const AnnotatorDrawerSuiteRef& drawers) { return drawers.Version() != 5; }

}  // namespace

void SetDrawColor(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, const AIRGBColor& color) {
  HostCallAt<AIDrawerSetColorFn>(drawers.Table(), kAIAnnotatorDrawerSetColorPosition, drawer, &color);
}

void SetDrawLineWidth(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, double width) {
  HostCallAt<AIDrawerSetLineWidthFn>(drawers.Table(), kAIAnnotatorDrawerSetLineWidthPosition, drawer, width);
}

void SetDrawLineDashed(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, bool dashed) {
  HostCallAt<AIDrawerSetLineDashedFn>(drawers.Table(), kAIAnnotatorDrawerSetLineDashedPosition, drawer, Flag(dashed));
}

// A temporary point passed here lives until the caller's full expression ends, so its address
// holds while the call runs.
ASErr DrawLine(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, const AIPoint& start,
               const AIPoint& end) {
  return HostCallAt<AIDrawerLineFn>(drawers.Table(), kAIAnnotatorDrawerLinePosition, drawer, &start, &end);
}

ASErr DrawRect(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, const AIRect& rect, bool filled) {
  return HostCallAt<AIDrawerRectFn>(drawers.Table(), kAIAnnotatorDrawerRectPosition, drawer, &rect, Flag(filled));
}

// `count` must match the array behind `points`, which is a bare pointer with no length of its own.
ASErr DrawPolygon(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, const AIPoint* points,
                  uint32_t count, bool filled) {
  return HostCallAt<AIDrawerPolygonFn>(drawers.Table(), kAIAnnotatorDrawerPolygonPosition, drawer, points, count,
                                       Flag(filled));
}

// `start` is a separate argument, not the first entry of `points`; `pieces` is forwarded as given,
// since the array's length is not known here.
ASErr DrawPath(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, const AIPoint& start,
               const AIPoint* points, uint32_t pieces, bool filled) {
  return HostCallAt<AIDrawerPathFn>(drawers.Table(), kAIAnnotatorDrawerPathPosition, drawer, &start, points, pieces,
                                    Flag(filled));
}

ASErr DrawText(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, AIUnicodeStringHandle text,
               const AIPoint& at) {
  // Version 5 needs its own function type: the position is the same, but its signature ends at the
  // point, without the final 0.
  if (!TextTakesReserved(drawers))
    return HostCallAt<AIDrawerTextV5Fn>(drawers.Table(), kAIAnnotatorDrawerTextPosition, drawer, text, &at);
  return HostCallAt<AIDrawerTextFn>(drawers.Table(), kAIAnnotatorDrawerTextPosition, drawer, text, &at, 0);
}

// Same version split as DrawText; the extra argument comes after `bounds`, so `bounds` is last
// only in version 5.
ASErr MeasureText(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, AIUnicodeStringHandle text,
                  const AIPoint& at, bool flag, AIRect* bounds) {
  if (!TextTakesReserved(drawers))
    return HostCallAt<AIDrawerMeasureTextV5Fn>(drawers.Table(), kAIAnnotatorDrawerMeasureTextPosition, drawer, text,
                                               &at, Flag(flag), bounds);
  return HostCallAt<AIDrawerMeasureTextFn>(drawers.Table(), kAIAnnotatorDrawerMeasureTextPosition, drawer, text, &at,
                                           Flag(flag), bounds, 0);
}

void SetDrawFontSize(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, double size) {
  HostCallAt<AIDrawerSetFontSizeFn>(drawers.Table(), kAIAnnotatorDrawerSetFontSizePosition, drawer, size);
}

// Unlike the size setter, both font choices return a code, so a caller can try another font when
// one is refused.
ASErr SetDrawFontPreset(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, int32_t preset) {
  return HostCallAt<AIDrawerSetFontPresetFn>(drawers.Table(), kAIAnnotatorDrawerSetFontPresetPosition, drawer, preset);
}

ASErr SetDrawFontByName(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, AIUnicodeStringHandle name) {
  return HostCallAt<AIDrawerSetFontByNameFn>(drawers.Table(), kAIAnnotatorDrawerSetFontByNamePosition, drawer, name);
}

}  // namespace pexa
