// What the selection tools draw over the document: the idle frame round the whole selected
// objects, and during a drag the hit outlines, the rectangle or fence (dashed for Touching) and
// the status text; during a move the moving outlines and their frame. One colour, width 1.
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "artwork/art/documents.h"
#include "core/errors.h"
#include "core/json/number_text.h"
#include "core/raw_json/text_utilities.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"
#include "core/suites/suite_handles.h"
#include "core/suites/suite_ref.h"
#include "core/ui_language.h"
#include "core/versioned_calls/document_calls.h"
#include "core/versioned_calls/drawer_calls.h"
#include "core/versioned_calls/view_pixels.h"
#include "core/log.h"
#include "host_services/services.h"
#include "sdk/suites/ai_isolation_mode.h"
#include "tools/marquee/direct_marquee.h"
#include "tools/services.h"

// windows.h names its text call DrawText too; here the name is the drawer's.
#ifdef DrawText
#undef DrawText
#endif

namespace pexa {
namespace {

constexpr char kMarqueeColor[] = "#248BFF";
// The most points handed to one DrawPolygon call; longer fences are drawn in pieces.
constexpr size_t kFenceBatch = 65536;
constexpr int kMaxDepth = 128;

const SPBasicSuite* Basic() { return NativeHostBasicSuite(); }

// Multiplying by 257 repeats the byte in both halves, so the full range is reached: 36 (0x24)
// becomes 9252 (0x2424) and 255 becomes 65535. Values outside 0 to 255 are clamped.
uint16_t Expand8To16(int value) { return value < 0 ? 0 : static_cast<uint16_t>(std::min(value, 255) * 257); }

const char* UnitName(int32_t unit) { return unit == 2 ? "mm" : unit == 1 ? "px" : "pt"; }

// One draw request: the drawer, the message's view and the conversions into it.
struct DrawContext {
  const AnnotatorDrawerSuiteRef& drawers;
  AIAnnotatorDrawer* drawer;
  const DocumentViewSuiteRef& views;
  AIDocumentViewHandle view;

  AIPoint ToView(Vec2 p) const {
    const AIRealPoint artwork{p.x, p.y};
    AIPoint out{};
    ThrowIfSdkError(ArtworkPointToViewPoint(views, view, &artwork, &out), "Convert marquee coordinates");
    return out;
  }
};

// The offset is applied in artwork coordinates, and each corner is converted on its own, so the
// frame follows the view's mapping. The fifth point repeats the first to close the outline.
void DrawSelectionFrame(const DrawContext& c, const clip::RectD& box, Vec2 offset) {
  const Vec2 corners[4] = {{box.left, box.MaxY()}, {box.right, box.MaxY()}, {box.right, box.MinY()},
                           {box.left, box.MinY()}};
  AIPoint points[5];
  for (int i = 0; i < 4; ++i) points[i] = c.ToView(corners[i] + offset);
  points[4] = points[0];
  ThrowIfSdkError(DrawPolygon(c.drawers, c.drawer, points, 5, false), "Draw selection bounds");
}

// Caches the frame for one document. It is marked fresh before any art is read, so a result
// without bounds is remembered too and not worked out again on each redraw until it goes stale or
// the document changes.
void ComputeSelectionFrame(AIDocumentHandle document) {
  SelectionFrame& frame = MarqueeState().frame;
  frame = SelectionFrame{};
  frame.document = document;
  frame.stale = false;
  if (document == nullptr) return;
  SelectionSuites suites(Basic());
  bool partial = false;
  const std::vector<AIArtHandle> objects = ReadWholeSelectedObjects(suites, &partial);
  // One partly selected path is enough to suppress the frame, even when other objects are wholly
  // selected.
  if (partial || objects.empty()) return;
  IsolationModeSuiteHandle isolation(Basic());
  const AIIsolationModeSuite* isolated = isolation.As<AIIsolationModeSuite>();
  const bool inIsolation = HostCall(isolated, &AIIsolationModeSuite::IsInIsolationMode) != 0;
  for (AIArtHandle art : objects) {
    if (inIsolation) {
      // In isolation mode the climb goes to the topmost ancestor, the one without a parent, and
      // the object counts only if that is the isolated layer. The depth limit stops the climb
      // after 128 parent reads.
      AIArtHandle top = art;
      for (int level = 0;; ++level) {
        RequireOrThrow(level < kMaxDepth, "Selection frame isolation nesting exceeds 128");
        AIArtHandle parent = nullptr;
        ThrowIfSdkError(HostCall(suites.art, &AIArtSuite::GetArtParent, top, &parent),
                        "Read selection frame isolation scope");
        if (parent == nullptr) break;
        top = parent;
      }
      if (HostCall(isolated, &AIIsolationModeSuite::IsIsolatedLayer, top) == 0) continue;
    }
    const clip::RectD bounds = ReadMarqueeBounds(suites.art, art);
    // The first object's box is taken as it is; a union with the empty starting box could pull the
    // frame towards the origin.
    frame.bounds = frame.hasBounds ? UnionBoxes(frame.bounds, bounds) : bounds;
    frame.hasBounds = true;
  }
}

std::string StatusText(const DirectMarqueeSession& s) {
  std::string text = s.touching ? PickUiText("接触", "Touching") : PickUiText("全包含", "Enclosed");
  text += " · " + std::to_string(s.hits.size()) + "  [E]" + SizeFilterLabel(s.settings, UiIsEnglish());
  // A broken reference is tested first, since referenceArt may still be set then and the warning
  // must win over the plain note.
  if (s.referenceBroken) {
    text += PickUiText(" · 参照已变化，请重新选对象并激活工具", " · Reference changed; reselect and reactivate the tool");
  } else if (s.referenceArt != nullptr) {
    text += PickUiText(" · 仅参照上方", " · Above reference only");
  }
  return text;
}

// In a move, outlines and frame are shifted by the pointer's travel since the press, and neither
// marquee nor status text is drawn. Otherwise the offset is zero and the outlines stay on the art.
void DrawDrag(const DrawContext& c, const DirectMarqueeSession& s) {
  const Vec2 offset = s.moveMode ? s.lastPoint - s.startPoint : Vec2(0, 0);
  for (int64_t index : s.hits) {
    for (const CubicBezierVec2& cubic : s.candidates[static_cast<size_t>(index)].outlines) {
      // DrawPath takes the start point and one segment of three points, so each cubic is drawn
      // separately.
      const AIPoint rest[3] = {c.ToView(cubic.c1 + offset), c.ToView(cubic.c2 + offset), c.ToView(cubic.p3 + offset)};
      ThrowIfSdkError(DrawPath(c.drawers, c.drawer, c.ToView(cubic.p0 + offset), rest, 1, false),
                      "Draw selected outline");
    }
  }
  if (s.moveMode) {
    DrawSelectionFrame(c, s.moveFrame, offset);
    return;
  }
  // Applies to the marquee shape only: the outlines above are already drawn solid, and the line
  // style is set back to solid before the status text.
  SetDrawLineDashed(c.drawers, c.drawer, s.touching);
  if (s.lasso) {
    std::vector<AIPoint> batch;
    for (const Vec2& p : s.fencePoints) {
      batch.push_back(c.ToView(p));
      if (batch.size() == kFenceBatch) {
        ThrowIfSdkError(DrawPolygon(c.drawers, c.drawer, batch.data(), static_cast<uint32_t>(batch.size()), false),
                        "Draw lasso fence batch");
        // The next batch starts with the last point of this one; without it there would be a gap
        // in the fence between the two.
        batch = {batch.back()};
      }
    }
    // Two points are drawn as a line, and a single one draws nothing.
    if (batch.size() == 2) {
      ThrowIfSdkError(DrawLine(c.drawers, c.drawer, batch[0], batch[1]), "Draw lasso stroke");
    } else if (batch.size() > 2) {
      ThrowIfSdkError(DrawPolygon(c.drawers, c.drawer, batch.data(), static_cast<uint32_t>(batch.size()), false),
                      "Draw closed lasso fence");
    }
  } else {
    ThrowIfSdkError(DrawRect(c.drawers, c.drawer, InflatedViewRect(c.ToView(s.lastPoint), c.ToView(s.startPoint), 0),
                             false),
                    "Draw marquee rectangle");
  }
  SetDrawLineDashed(c.drawers, c.drawer, false);
  const AIPoint at = c.ToView(s.lastPoint);
  ThrowIfSdkError(SetDrawFontPreset(c.drawers, c.drawer, 0), "Set marquee status font");
  const HostString status(StatusText(s));
  // The text sits 12 view units off the pointer in both directions, so the cursor does not cover
  // its start.
  ThrowIfSdkError(DrawText(c.drawers, c.drawer, status.get(), AIPoint{at.h + 12, at.v - 12}), "Draw marquee status");
}

}  // namespace

// Accepts exactly seven characters, '#' and six hex digits, and leaves out unchanged when it
// returns false. "#248BFF" gives 9252, 35723 and 65535.
bool ParseHexColor16(std::string_view text, AIRGBColor& out) {
  if (text.size() != 7 || text[0] != '#') return false;
  int digits[6];
  for (int i = 0; i < 6; ++i) {
    digits[i] = HexDigitValue(static_cast<unsigned char>(text[1 + i]));
    if (digits[i] < 0) return false;
  }
  out = {Expand8To16(digits[0] * 16 + digits[1]), Expand8To16(digits[2] * 16 + digits[3]),
         Expand8To16(digits[4] * 16 + digits[5])};
  return true;
}

AIRGBColor ParseDrawingColor(std::string_view text) {
  AIRGBColor color{};
  RequireOrThrow(ParseHexColor16(text, color), "Invalid drawing color");
  return color;
}

// Mode 0 gives an empty string, so the status text can append the result unconditionally. Mode 1
// with unit 2 in English reads " · Ignore small ≤", the size, then " mm".
std::string SizeFilterLabel(const ToolSettings& settings, bool english) {
  if (settings.mode == 0) return "";
  std::string label = settings.mode == 1 ? (english ? " · Ignore small ≤" : " · 忽略细碎 ≤")
                                         : (english ? " · Only small ≤" : " · 仅细碎 ≤");
  return label + FormatNumberClassic(settings.size, 6) + " " + UnitName(settings.unit);
}

// Returns kNoErr on each path, including after an exception, so the host is never handed a drawing
// failure. A running drag takes priority over the idle frame.
ASErr DrawDirectMarqueeAnnotation(AIAnnotatorMessage* message) {
  DirectMarqueeState& m = MarqueeState();
  if (message == nullptr || message->view == nullptr || message->drawer == nullptr) return kNoErr;
  DirectMarqueeSession& s = m.session;
  const bool drawing = s.active && s.dragged;
  // A drag is drawn only in the view it belongs to, and once an error is stored in the session its
  // preview is no longer drawn.
  if (drawing && (!s.error.empty() || message->view != s.view)) return kNoErr;
  if (!drawing && !m.toolSelected) return kNoErr;
  try {
    const AIDocumentHandle document = CurrentSelectionDocument();
    if (document == nullptr || (s.active && document != s.document)) return kNoErr;
    AnnotatorDrawerSuiteRef drawers(Basic());
    DocumentViewSuiteRef views(Basic());
    AIAnnotatorDrawer* drawer = static_cast<AIAnnotatorDrawer*>(message->drawer);
    const DrawContext context{drawers, drawer, views, message->view};
    SetDrawColor(drawers, drawer, ParseDrawingColor(kMarqueeColor));
    SetDrawLineWidth(drawers, drawer, 1);
    SetDrawLineDashed(drawers, drawer, false);
    if (drawing) {
      DrawDrag(context, s);
      return kNoErr;
    }
    AIDocumentViewHandle first = nullptr;
    ThrowIfSdkError(GetNthView(views, 0, &first), "Read selection bounds view");
    // The idle frame appears only in the document's first view; requests for other views draw
    // nothing.
    if (first != message->view) return kNoErr;
    if (m.frame.stale || m.frame.document != document) ComputeSelectionFrame(document);
    if (m.frame.hasBounds) DrawSelectionFrame(context, m.frame.bounds, Vec2(0, 0));
  } catch (const std::exception& e) {
    if (drawing) {
      s.error = e.what();
    } else {
      // Marking the failed frame fresh and without bounds keeps the same failure from being
      // repeated and logged on each redraw.
      m.frame.stale = false;
      m.frame.hasBounds = false;
      WriteLogLine(e.what());
    }
  } catch (...) {
    if (drawing) {
      s.error = "Could not draw marquee preview";
    } else {
      m.frame.stale = false;
      m.frame.hasBounds = false;
      WriteLogLine("Could not draw selection bounds");
    }
  }
  return kNoErr;
}

}  // namespace pexa
