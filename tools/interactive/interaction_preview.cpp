// The interactive annotator: the built items drawn over the interaction's own view in view
// pixels, widths and text sizes scaled by the zoom, and a fixed-size marker on a snapped cursor.
#include "tools/interactive/interaction_preview.h"

#include <exception>
#include <string>
#include <vector>

#include "artwork/art/documents.h"
#include "core/errors.h"
#include "core/log.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"
#include "core/suites/scoped_suite.h"
#include "core/suites/suite_ref.h"
#include "core/versioned_calls/drawer_calls.h"
#include "core/versioned_calls/view_pixels.h"
#include "sdk/suites/ai_document_view.h"
#include "tools/interactive/interaction_session.h"
#include "tools/marquee/direct_marquee.h"
#include "tools/scene/scene_items.h"
#include "tools/services.h"

// windows.h names its text call DrawText too; here the name is the drawer's.
#ifdef DrawText
#undef DrawText
#endif

namespace pexa {
namespace {

// Half the marker's side in view pixels: a cursor at (100, 60) gives a square from (96, 56) to
// (104, 64) at any zoom.
constexpr int32_t kMarkerHalf = 4;
// Drawn under the one-pixel marker line on the same square, the three-pixel halo leaves about one
// white pixel on either side, which keeps the marker visible on dark and on coloured artwork.
constexpr double kHaloWidth = 3;
constexpr double kMarkerWidth = 1;
constexpr char kHaloColor[] = "#FFFFFF";
constexpr char kMarkerColor[] = "#00A878";

// What the drawing functions need for one redraw. It borrows the drawer calls and the view suite
// from the locals of Draw, so it must not be kept after Draw returns.
struct Canvas {
  const AnnotatorDrawerSuiteRef& drawers;
  AIAnnotatorDrawer* drawer;
  const void* views;
  AIDocumentViewHandle view;
  double zoom;
};

AIPoint ArtworkToViewPoint(const Canvas& c, const ScenePoint& point) {
  AIPoint out{};
  ThrowIfSdkError(ArtworkToViewPixel(c.views, c.view, point.x, point.y, false, &out),
                  "Convert annotation coordinates");
  return out;
}

// Turns the segments into one start point and three points per curve, then draws that list up to
// twice, once filled and once stroked.
void DrawPathItem(const Canvas& c, const SceneItem& item) {
  const size_t count = item.segments.size();
  // A single point has no curve to draw, and an empty item would have no first segment to read
  // below.
  if (count < 2) return;
  // A closed path has one more curve, from the last segment back to the first: four segments give
  // 4 pieces when closed and 3 when open.
  const size_t pieces = count - 1 + (item.closed ? 1 : 0);
  const AIPoint start = ArtworkToViewPoint(c, item.segments[0].point);
  std::vector<AIPoint> points;
  points.reserve(pieces * 3);
  for (size_t i = 0; i < pieces; ++i) {
    const SceneSegment& from = item.segments[i];
    // The remainder wraps only for the closing curve: with four segments, i = 3 leads to segment
    // 0.
    const SceneSegment& to = item.segments[(i + 1) % count];
    // The order is that of a Bezier curve: the outgoing handle of the start, the incoming handle
    // of the end, then the end point. The start of each curve is the end of the one before.
    points.push_back(ArtworkToViewPoint(c, from.out));
    points.push_back(ArtworkToViewPoint(c, to.in));
    points.push_back(ArtworkToViewPoint(c, to.point));
  }
  // The count passed on is in curves, not points: 4 pieces go with 12 points.
  const auto n = static_cast<uint32_t>(pieces);
  // The fill comes first so that it does not cover the inner half of the stroke.
  if (item.style.fill != "none") {
    SetDrawColor(c.drawers, c.drawer, ParseDrawingColor(item.style.fill));
    ThrowIfSdkError(DrawPath(c.drawers, c.drawer, start, points.data(), n, true), "Fill preview path");
  }
  if (item.style.stroke != "none") {
    SetDrawColor(c.drawers, c.drawer, ParseDrawingColor(item.style.stroke));
    ThrowIfSdkError(DrawPath(c.drawers, c.drawer, start, points.data(), n, false), "Stroke preview path");
  }
}

void DrawTextItem(const Canvas& c, const SceneItem& item) {
  // Text is drawn in one colour: its fill, or its stroke when there is no fill. With neither, the
  // text is left out.
  const std::string& color = item.style.fill != "none" ? item.style.fill : item.style.stroke;
  if (color == "none") return;
  SetDrawColor(c.drawers, c.drawer, ParseDrawingColor(color));
  // The preset is set for each text, so that an item without a font name does not inherit the font
  // of the text drawn before it.
  ThrowIfSdkError(SetDrawFontPreset(c.drawers, c.drawer, 0), "Set annotation font");
  if (!item.style.font.empty()) {
    const HostString font(item.style.font);
    ThrowIfSdkError(SetDrawFontByName(c.drawers, c.drawer, font.get()), "Set preview font");
  }
  // The size follows the zoom as the geometry does: size 12 at zoom 2 is drawn at 24.
  SetDrawFontSize(c.drawers, c.drawer, item.style.size * c.zoom);
  const HostString text(item.text);
  ThrowIfSdkError(DrawText(c.drawers, c.drawer, text.get(), ArtworkToViewPoint(c, item.at)), "Draw annotation text");
}

// Draws one item and, for a group, its members in list order, so later ones lie on top. A group's
// own style is not applied to its members. A type other than hidden, group or text is drawn as a
// path.
void DrawSceneItem(const Canvas& c, const SceneItem& item) {
  if (item.type == "hidden") return;
  if (item.type == "group") {
    for (const SceneItem& member : item.children) DrawSceneItem(c, member);
    return;
  }
  // Dash and width stay set in the drawer between calls, so both are set for each item; otherwise
  // a solid line after a dashed one would come out dashed.
  SetDrawLineDashed(c.drawers, c.drawer, item.style.dashed);
  SetDrawLineWidth(c.drawers, c.drawer, item.style.width * c.zoom);
  if (item.type == "text") {
    DrawTextItem(c, item);
  } else {
    DrawPathItem(c, item);
  }
}

void DrawSnapMarker(const Canvas& c, const ScenePoint& cursor) {
  const AIPoint at = ArtworkToViewPoint(c, cursor);
  const AIRect square = InflatedViewRect(AIPoint{at.h - kMarkerHalf, at.v - kMarkerHalf},
                                         AIPoint{at.h + kMarkerHalf, at.v + kMarkerHalf}, 0);
  SetDrawLineWidth(c.drawers, c.drawer, kHaloWidth);
  SetDrawColor(c.drawers, c.drawer, ParseDrawingColor(kHaloColor));
  ThrowIfSdkError(DrawRect(c.drawers, c.drawer, square, false), "Draw snap marker halo");
  SetDrawLineWidth(c.drawers, c.drawer, kMarkerWidth);
  SetDrawColor(c.drawers, c.drawer, ParseDrawingColor(kMarkerColor));
  ThrowIfSdkError(DrawRect(c.drawers, c.drawer, square, false), "Draw snap marker");
}

void Draw(SPBasicSuite* basic, AIAnnotatorMessage& message) {
  const InteractionSession& s = Interaction().session;
  // The host may ask for other views as well. The items belong to the view recorded when the
  // session began, so a second window on the same document shows no preview.
  if (GetCurrentDocument(basic) != s.document || message.view != s.view) return;
  AnnotatorDrawerSuiteRef drawers(basic);
  ScopedDocumentViewSuite views(basic, kAIDocumentViewSuite, kAIDocumentViewSuiteVersion13);
  double zoom = 1.0;
  ThrowIfSdkError(HostCall(views.As<AIDocumentViewSuite>(), &AIDocumentViewSuite::GetDocumentViewZoom, s.view, &zoom),
                  "Read view zoom");
  const Canvas canvas{drawers, static_cast<AIAnnotatorDrawer*>(message.drawer), views.Get(), s.view, zoom};
  for (const SceneItem& item : s.items) DrawSceneItem(canvas, item);
  // The last item may have left dashes on, and the marker sets only its colour and width.
  SetDrawLineDashed(drawers, canvas.drawer, false);
  if (s.snapped) DrawSnapMarker(canvas, s.points.cursor);
}

}  // namespace

// Throws on failure, so a cursor move that cannot be shown ends the session through the tool
// event's handler. The service's own InvalidatePreview logs the failure instead.
void InvalidateInteractionPreview(SPBasicSuite* basic) {
  ThrowIfSdkError(InvalidateDocumentView(basic), "Invalidate annotation view");
}

ASErr DrawInteractionAnnotation(SPBasicSuite* basic, AIAnnotatorMessage* message) {
  InteractionRunState& run = Interaction();
  InteractionSession& s = run.session;
  // Nothing is drawn before the first mouse event has given a cursor. After a failure the pending
  // error also stops further drawing, so the same error is not raised again on each redraw.
  if (message == nullptr || message->drawer == nullptr || run.annotator == nullptr ||
      message->annotator != run.annotator || !IsLiveState(s.state) || !s.cursorKnown || !s.pendingError.empty())
    return kNoErr;
  try {
    Draw(basic, *message);
  } catch (const std::exception& e) {
    WriteLogLine(e.what());
    // The session is not ended here, because that would switch the tool and the annotator while
    // the host is drawing. The next timer tick or tool event sees the text and ends it as failed.
    s.pendingError = e.what();
  } catch (...) {
    WriteLogLine("interactive draw failed");
    s.pendingError = "Preview drawing failed";
  }
  return kNoErr;
}

}  // namespace pexa
