// "Show Overlay" and "Clear Overlay", and the overlay annotator that draws the items: lines
// under rectangles under texts, artwork coordinates converted at every redraw.
#include <cmath>
#include <exception>
#include <string>

#include "core/dispatch/script_message_input.h"
#include "core/json/json_parser.h"
#include "core/log.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"
#include "core/suites/suite_acquire.h"
#include "core/suites/suite_ref.h"
#include "core/versioned_calls/drawer_calls.h"
#include "core/versioned_calls/view_pixels.h"
#include "sdk/suites/ai_annotator.h"
#include "sdk/suites/ai_document_view.h"
#include "tools/overlay/overlay_state.h"
#include "tools/services.h"
#include "tools/tools_run.h"

// windows.h names its text call DrawText too; here the name is the drawer's.
#ifdef DrawText
#undef DrawText
#endif

namespace pexa {
namespace {

constexpr char kOverlayName[] = "Pexa Overlay";
// Each handler puts its fixed text in the reply before doing anything else, so an early return
// still carries a message.
constexpr char kUnableToShow[] = "Unable to show overlay";
constexpr char kUnableToClear[] = "Unable to clear overlay";

// The one overlay record of the run, by reference. ParseOverlaySpec fills this same record through
// ToolsRun(), so the handlers here and the annotator's callbacks see its items without any passing
// of data.
OverlayState& Overlay() { return ToolsRun().overlay; }

// Switches the annotator on or off, holding the suite only for the call. Before an annotator is
// registered there is nothing to switch, and that counts as success. The suite is released
// whatever the host answers, and the host's code is what the caller gets.
ASErr SetOverlayAnnotatorActive(SPBasicSuite* basic, bool on) {
  OverlayState& o = Overlay();
  if (o.annotator == nullptr) return kNoErr;
  const AIAnnotatorSuite* annotators = nullptr;
  ASErr code = AcquireSuite(basic, kAIAnnotatorSuite, kAIAnnotatorSuiteVersion, &annotators);
  if (code != kNoErr) return code;
  code = HostCall(annotators, &AIAnnotatorSuite::SetAnnotatorActive, o.annotator, static_cast<ASBoolean>(on));
  ReleaseSuite(basic, kAIAnnotatorSuite, kAIAnnotatorSuiteVersion, &annotators);
  return code;
}

// Drops the items and the shown flag but leaves the annotator handle, because the registration is
// made once and serves every later overlay.
void ClearItems() {
  OverlayState& o = Overlay();
  o.lines.clear();
  o.rects.clear();
  o.texts.clear();
  o.shown = false;
}

// Half away from zero; what has no 32-bit pixel is 0, as view pixels are guarded elsewhere.
int32_t RoundedPixels(double v) {
  // 2.5 goes through floor(3.0) to 3, and -2.5 through ceil(-3.0) to -3.
  const double rounded = v > 0 ? std::floor(v + 0.5) : std::ceil(v - 0.5);
  // The range is tested while the value is still a double, since casting one that does not fit is
  // undefined. NaN fails the comparison too and becomes 0.
  return std::fabs(rounded) < 2147483648.0 ? static_cast<int32_t>(rounded) : 0;
}

// What one redraw needs, borrowed from DrawOverlayAnnotation. It owns nothing, so the drawer
// reference and the view suite must stay valid until DrawItems returns.
struct Drawing {
  const AnnotatorDrawerSuiteRef& drawers;
  AIAnnotatorDrawer* drawer;
  const void* views;
  AIDocumentViewHandle view;
  ASErr Pixel(double x, double y, bool inView, AIPoint* out) const {
    return ArtworkToViewPixel(views, view, x, y, inView, out);
  }
};

// Draws the items of each kind in their stored order, so a later one lies over an earlier one. The
// first conversion or draw that fails ends the pass with its code, and the items after it are not
// drawn. The results of the colour, width, dash and size calls are not looked at.
ASErr DrawItems(const Drawing& d) {
  const OverlayState& o = Overlay();
  for (const OverlayLine& line : o.lines) {
    AIPoint a{}, b{};
    if (ASErr code = d.Pixel(line.x1, line.y1, line.inView, &a)) return code;
    if (ASErr code = d.Pixel(line.x2, line.y2, line.inView, &b)) return code;
    // Colour, width and dash belong to the drawer rather than to the shape, so each line sets all
    // three before it is drawn.
    SetDrawColor(d.drawers, d.drawer, line.color);
    SetDrawLineWidth(d.drawers, d.drawer, line.width);
    SetDrawLineDashed(d.drawers, d.drawer, line.dashed);
    if (ASErr code = DrawLine(d.drawers, d.drawer, a, b)) return code;
  }
  // The dash setting outlasts the shape it was made for, so the last line's choice is taken back
  // before the rectangles start.
  SetDrawLineDashed(d.drawers, d.drawer, false);
  for (const OverlayRect& rect : o.rects) {
    AIPoint a{}, b{};
    if (ASErr code = d.Pixel(rect.left, rect.top, rect.inView, &a)) return code;
    if (ASErr code = d.Pixel(rect.right, rect.bottom, rect.inView, &b)) return code;
    // Both corners are converted on their own, and the 0 asks for no growth around them.
    const AIRect box = InflatedViewRect(a, b, 0);
    // The fill goes first so that the outline, drawn over the same box, stays visible on top of
    // it.
    if (rect.filled) {
      SetDrawColor(d.drawers, d.drawer, rect.fillColor);
      if (ASErr code = DrawRect(d.drawers, d.drawer, box, true)) return code;
    }
    SetDrawColor(d.drawers, d.drawer, rect.color);
    SetDrawLineWidth(d.drawers, d.drawer, rect.width);
    SetDrawLineDashed(d.drawers, d.drawer, rect.dashed);
    if (ASErr code = DrawRect(d.drawers, d.drawer, box, false)) return code;
  }
  SetDrawLineDashed(d.drawers, d.drawer, false);
  for (const OverlayText& text : o.texts) {
    WriteLogLine("draw overlay text");
    AIPoint at{};
    if (ASErr code = d.Pixel(text.x, text.y, text.inView, &at)) return code;
    // A named local, because the string behind label.get() is needed for both the measuring and
    // the drawing below.
    const HostString label(text.text);
    // Font and size are set before MeasureText, so the background box is measured with the same
    // font that DrawText uses.
    if (ASErr code = SetDrawFontPreset(d.drawers, d.drawer, 0)) return code;
    SetDrawFontSize(d.drawers, d.drawer, text.size);
    if (text.hasBackground) {
      AIRect box{};
      if (ASErr code = MeasureText(d.drawers, d.drawer, label.get(), at, false, &box)) return code;
      // The padding is taken as view pixels and is not converted from artwork units, so it stays
      // the same at every zoom. With a padding of 4, a measured box of left 10, top 20, right 50,
      // bottom 32 becomes 6, 16, 54, 36.
      const int32_t pad = RoundedPixels(text.padding);
      box = {box.left - pad, box.top - pad, box.right + pad, box.bottom + pad};
      SetDrawColor(d.drawers, d.drawer, text.background);
      if (ASErr code = DrawRect(d.drawers, d.drawer, box, true)) return code;
    }
    // Set only now, since a background has just left its own colour in the drawer.
    SetDrawColor(d.drawers, d.drawer, text.color);
    if (ASErr code = DrawText(d.drawers, d.drawer, label.get(), at)) return code;
    WriteLogLine("draw overlay text ok");
  }
  return kNoErr;
}

}  // namespace

// Adds the annotator on the first successful call and keeps its handle; a later call finds the
// handle and adds no second one. It starts inactive, so nothing is drawn until a "Show Overlay"
// switches it on.
ASErr RegisterOverlayAnnotator(SPBasicSuite* basic, SPPluginRef plugin) {
  OverlayState& o = Overlay();
  const AIAnnotatorSuite* annotators = nullptr;
  ASErr code = AcquireSuite(basic, kAIAnnotatorSuite, kAIAnnotatorSuiteVersion, &annotators);
  if (code != kNoErr) return code;
  if (o.annotator == nullptr) {
    code = HostCall(annotators, &AIAnnotatorSuite::AddAnnotator, plugin, kOverlayName, &o.annotator);
    if (code == kNoErr) code = HostCall(annotators, &AIAnnotatorSuite::SetAnnotatorActive, o.annotator, ASBoolean{false});
  }
  ReleaseSuite(basic, kAIAnnotatorSuite, kAIAnnotatorSuiteVersion, &annotators);
  return code;
}

// Replaces the overlay with the one in the message. A payload that is unreadable or has nothing
// drawable returns kNoErr with success false and the reason in text; an error code is returned for
// a null message or a failing host call.
ASErr HandleShowOverlay(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success) {
  success = false;
  text = kUnableToShow;
  if (message == nullptr) return kBadParameterCode;
  // ParseOverlaySpec overwrites this only when it refuses the payload, so after a host failure it
  // still holds the general text.
  std::string buffer = kUnableToShow;
  std::string payload;
  try {
    // No JSON reader's small limit: 10,000 items run past it. The batch drawing limit bounds it.
    payload = ReadScriptMessageInput(*message, kDrawBatchJsonMaxBytes);
  } catch (const std::exception& e) {
    // Nothing of the overlay has been touched yet, so one already on screen stays as it is.
    WriteLogLine(e.what());
    return kNoErr;
  }
  if (ParseOverlaySpec(payload, buffer)) {
    // Set before the host calls, because DrawOverlayAnnotation draws nothing while the flag is
    // false and the invalidation asks for a redraw.
    Overlay().shown = true;
    ASErr code = SetOverlayAnnotatorActive(basic, true);
    if (code == kNoErr) code = InvalidateDocumentView(basic);
    if (code == kNoErr) {
      buffer = "Overlay shown";
      success = true;
    } else {
      // A refused overlay must not appear at a later redraw.
      ClearItems();
    }
    text = buffer;
    return code;
  }
  // The refused parse has already emptied the item lists, so only the flag is left to reset.
  Overlay().shown = false;
  (void)SetOverlayAnnotatorActive(basic, false);  // the previous overlay goes whatever the host answers
  (void)InvalidateDocumentView(basic);
  text = buffer;
  return kNoErr;
}

ASErr HandleClearOverlay(SPBasicSuite* basic, AIScriptMessage*, std::string& text, bool& success) {
  success = false;
  text = kUnableToClear;
  (void)InvalidateDocumentView(basic);  // the answer is the second invalidation's
  // The items go before the host is asked to deactivate the annotator, so even if it refuses, a
  // later redraw finds nothing to draw.
  ClearItems();
  ASErr code = SetOverlayAnnotatorActive(basic, false);
  if (code == kNoErr) code = InvalidateDocumentView(basic);
  if (code == kNoErr) {
    text = "Overlay cleared";
    success = true;
  }
  return code;
}

// Draws the overlay when the host asks for it. With nothing shown, no drawer, or a message for
// another annotator, it answers kNoErr, since having nothing to do is no failure.
ASErr DrawOverlayAnnotation(SPBasicSuite* basic, AIAnnotatorMessage* message) {
  const OverlayState& o = Overlay();
  if (!o.shown || message == nullptr || message->drawer == nullptr) return kNoErr;
  if (o.annotator != nullptr && message->annotator != o.annotator) return kNoErr;
  // Labels need host strings, and the test comes before any drawing, so without them the lines and
  // rectangles are left out too.
  if (!HostStringsReady()) {
    WriteLogLine("draw overlay skipped: string suite unavailable");
    return kNoErr;
  }
  try {
    AnnotatorDrawerSuiteRef drawers(basic);
    const void* views = nullptr;
    ASErr code = AcquireSuite(basic, kAIDocumentViewSuite, kAIDocumentViewSuiteVersion13, &views);
    if (code != kNoErr) return code;
    code = DrawItems({drawers, static_cast<AIAnnotatorDrawer*>(message->drawer), views, message->view});
    ReleaseSuite(basic, kAIDocumentViewSuite, kAIDocumentViewSuiteVersion13, &views);
    return code;
  } catch (const std::exception& e) {
    // A std::exception raised while drawing is logged and becomes an error code here instead of
    // passing on to the caller.
    WriteLogLine(e.what());
    return kBadParameterCode;
  }
}

// Looser than the drawing test: a missing message, or one that names no annotator, still
// invalidates the view. Only a message that names a different annotator is ignored.
ASErr InvalidateOverlayAnnotation(SPBasicSuite* basic, AIAnnotatorMessage* message) {
  const OverlayState& o = Overlay();
  if (message != nullptr && o.annotator != nullptr && message->annotator != nullptr &&
      message->annotator != o.annotator) {
    return kNoErr;
  }
  return InvalidateDocumentView(basic);
}

}  // namespace pexa
