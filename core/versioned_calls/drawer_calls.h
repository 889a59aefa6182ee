// Annotation drawing through the Annotator Drawer reference (versions 5 to 9), inside the
// host's draw message for `drawer`. Coordinates are view pixels.
#pragma once
#include <cstdint>

#include "core/suites/suite_ref.h"
#include "sdk/ai_view_geometry.h"
#include "sdk/suites/ai_annotator_drawer.h"

namespace pexa {

void SetDrawColor(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, const AIRGBColor& color);
void SetDrawLineWidth(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, double width);
void SetDrawLineDashed(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, bool dashed);
ASErr DrawLine(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, const AIPoint& start,
               const AIPoint& end);
ASErr DrawRect(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, const AIRect& rect, bool filled);
ASErr DrawPolygon(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, const AIPoint* points,
                  uint32_t count, bool filled);
// A start point and three points (two handles, the end) per cubic piece.
ASErr DrawPath(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, const AIPoint& start,
               const AIPoint* points, uint32_t pieces, bool filled);
ASErr DrawText(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, AIUnicodeStringHandle text,
               const AIPoint& at);
ASErr MeasureText(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, AIUnicodeStringHandle text,
                  const AIPoint& at, bool flag, AIRect* bounds);
void SetDrawFontSize(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, double size);
ASErr SetDrawFontPreset(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, int32_t preset);
ASErr SetDrawFontByName(const AnnotatorDrawerSuiteRef& drawers, AIAnnotatorDrawer* drawer, AIUnicodeStringHandle name);

}  // namespace pexa
