// The Direct Marquee session: registration at start-up, the press, drag updates and polls, the
// keyboard hook, the lifecycle timer, the marquee notifiers and the ends of a session.
#include "tools/marquee/direct_marquee.h"

#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "artwork/art/documents.h"
#include "core/errors.h"
#include "core/log.h"
#include "core/suites/host_call.h"
#include "core/suites/scoped_suite.h"
#include "core/suites/suite_handles.h"
#include "core/suites/suite_ref.h"
#include "core/versioned_calls/document_calls.h"
#include "core/versioned_calls/view_pixels.h"
#include "host_services/services.h"
#include "sdk/suites/ai_annotator.h"
#include "sdk/suites/ai_notifier.h"
#include "sdk/suites/ai_timer.h"
#include "tools/services.h"
#include "tools/settings/tool_settings.h"
#include "tools/tools_run.h"

namespace pexa {
namespace {

constexpr char kAnnotatorName[] = "Pexa Direct Marquee";
constexpr char kTimerName[] = "Pexa direct marquee lifecycle";
constexpr int32_t kTimerPeriod = 2;
constexpr double kDragThresholdPixels = 3;
constexpr double kLassoStepPixels = 1;
constexpr double kHitTolerancePixels = 0.15;
constexpr uint64_t kButtonUpGraceMs = 150;
constexpr int32_t kMaxReferenceAncestry = 128;
constexpr int kKeyE = 69;
constexpr int kCharE = 101;
constexpr int kKeyEscape = 27;
constexpr WORD kCrossCursor = 32515;  // IDC_CROSS, by number: the wide form whatever the build's character set

// The nine marquee notifiers in registration order; entries 1 and 5 close what the reference
// belongs to.
constexpr const char* kMarqueeNotifiers[] = {
    "AI Document Changed Notifier",
    "AI Document About To Close Notifier",
    "AI Art Selection Changed Notifier",
    "AI Art Properties Changed Notifier",
    "AI Document Ruler Origin Changed Notifier",
    "AI Before Isolation Mode Changed Notifier",
    "AI Document View Style Active View Changed Notifier",
    "AI Document View Changed Notifier",
    "AI Isolation Mode Changed Notifier",
};

const SPBasicSuite* Basic() { return NativeHostBasicSuite(); }

bool ShiftDown() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

bool Finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

double PixelLength(Vec2 v, double zoom) { return v.Length() * zoom; }

void SetAnnotatorActive(AIAnnotatorHandle annotator, bool active, const char* stage) {
  ScopedSuite annotators(Basic(), kAIAnnotatorSuite, kAIAnnotatorSuiteVersion);
  ThrowIfSdkError(HostCall(annotators.As<AIAnnotatorSuite>(), &AIAnnotatorSuite::SetAnnotatorActive, annotator,
                           static_cast<ASBoolean>(active)),
                  stage);
}

void SetTimerActive(AITimerHandle timer, bool active, const char* stage) {
  ScopedSuite timers(Basic(), kAITimerSuite, kAITimerSuiteVersion);
  ThrowIfSdkError(
      HostCall(timers.As<AITimerSuite>(), &AITimerSuite::SetTimerActive, timer, static_cast<ASBoolean>(active)),
      stage);
}

// The candidates a drag may hit, by the rectangle or the fence, in candidate order.
void RecomputeHits(DirectMarqueeSession& s) {
  s.hits.clear();
  if (!s.dragged || s.candidateTree == nullptr) return;
  const double tolerance = kHitTolerancePixels / s.zoom;
  if (s.lasso) {
    if (!s.fence.HasTree()) return;
    for (uint64_t i : s.candidateTree->Query(s.fence.Inflate(s.fence.bounds()))) {
      MarqueeCandidate& c = s.candidates[i];
      if (s.fence.RegionHits(c.bounds, c.outlines, c.cache, s.touching, tolerance)) {
        s.hits.push_back(static_cast<int64_t>(i));
      }
    }
    return;
  }
  const clip::RectD rectangle = BoxFromPoints(clip::PointD(s.startPoint), clip::PointD(s.lastPoint));
  for (uint64_t i : s.candidateTree->Query(rectangle)) {
    const MarqueeCandidate& c = s.candidates[i];
    if (RectRegionHits(rectangle, c.bounds, c.outlines, s.touching, tolerance)) s.hits.push_back(static_cast<int64_t>(i));
  }
}

void ReadReferenceAncestry(DirectMarqueeSession& s) {
  ArtSuiteRef arts(Basic());
  AIArtHandle parent = nullptr;
  ThrowIfSdkError(HostCall(arts.art, &AIArtSuite::GetArtParent, s.referenceArt, &parent),
                  "Read marquee reference ancestry");
  while (parent != nullptr) {
    RequireOrThrow(static_cast<int32_t>(s.referenceAncestry.size()) < kMaxReferenceAncestry,
                   "Marquee reference nesting exceeds 128");
    s.referenceAncestry.push_back(parent);
    AIArtHandle next = nullptr;
    ThrowIfSdkError(HostCall(arts.art, &AIArtSuite::GetArtParent, parent, &next),
                    "Read next marquee reference ancestor");
    parent = next;
  }
}

void EndSessionIfStale(DirectMarqueeState& m) {
  DirectMarqueeSession& s = m.session;
  if (CurrentSelectionDocument() != s.document) {
    StopDirectMarquee();
    return;
  }
  // A foreground window of no process (none at all) belongs to no other application.
  if (HWND front = GetForegroundWindow(); front != nullptr) {
    DWORD process = 0;
    GetWindowThreadProcessId(front, &process);
    if (process != GetCurrentProcessId()) {
      StopDirectMarquee();
      return;
    }
  }
  // The primary button, wherever the user swapped it to; GetAsyncKeyState reads physical ones.
  const int primary = GetSystemMetrics(SM_SWAPBUTTON) != 0 ? VK_RBUTTON : VK_LBUTTON;
  if ((GetAsyncKeyState(primary) & 0x8000) == 0 && GetTickCount64() - s.startTick > kButtonUpGraceMs) {
    StopDirectMarquee();
  }
}

}  // namespace

DirectMarqueeState& MarqueeState() { return ToolsRun().marquee; }

AIAnnotatorHandle DirectMarqueeAnnotator() { return MarqueeState().annotator; }
bool DirectMarqueeReady() { return MarqueeState().ready; }
const std::string& DirectMarqueeFailureText() { return MarqueeState().startupError; }

void RegisterDirectMarquee() {
  DirectMarqueeState& m = MarqueeState();
  m.ready = false;
  m.startupError.clear();
  LoadToolSettings();
  try {
    IsolationModeSuiteHandle isolation(Basic());
    ArtSuiteRef arts(Basic());
    PathSuiteRef paths(Basic());
    DocumentViewSuiteRef views(Basic());
    AnnotatorDrawerSuiteRef drawer(Basic());
    DocumentSuiteRef documents(Basic());
    DocumentListSuiteRef documentList(Basic());
    WriteLogLine(("selection suites: Art v" + std::to_string(arts.Version()) + ", Path v" +
                  std::to_string(paths.Version()) + ", Document v" + std::to_string(documents.Version()) +
                  ", DocumentList v" + std::to_string(documentList.Version()) + ", View v" +
                  std::to_string(views.Version()) + ", Drawer v" + std::to_string(drawer.Version()))
                     .c_str());
    {
      ScopedSuite annotators(Basic(), kAIAnnotatorSuite, kAIAnnotatorSuiteVersion);
      const AIAnnotatorSuite* table = annotators.As<AIAnnotatorSuite>();
      ThrowIfSdkError(HostCall(table, &AIAnnotatorSuite::AddAnnotator, NativeHostPluginRef(), kAnnotatorName,
                               &m.annotator),
                      "Register marquee preview");
      ThrowIfSdkError(HostCall(table, &AIAnnotatorSuite::SetAnnotatorActive, m.annotator, ASBoolean{false}),
                      "Initialize marquee preview");
    }
    {
      ScopedSuite timers(Basic(), kAITimerSuite, kAITimerSuiteVersion);
      const AITimerSuite* table = timers.As<AITimerSuite>();
      ThrowIfSdkError(HostCall(table, &AITimerSuite::AddTimer, NativeHostPluginRef(), kTimerName, kTimerPeriod,
                               &m.timer),
                      "Register marquee timer");
      ThrowIfSdkError(HostCall(table, &AITimerSuite::SetTimerActive, m.timer, ASBoolean{false}),
                      "Initialize marquee timer");
    }
    {
      ScopedSuite notifiers(Basic(), kAINotifierSuite, kAINotifierSuiteVersion);
      for (const char* type : kMarqueeNotifiers) {
        AINotifierHandle handle = nullptr;
        ThrowIfSdkError(HostCall(notifiers.As<AINotifierSuite>(), &AINotifierSuite::AddNotifier, NativeHostPluginRef(),
                                 (std::string("Pexa marquee ") + type).c_str(), type, &handle),
                        "Register marquee cleanup");
        m.notifiers.push_back(handle);
      }
      m.aboutToCloseNotifier = m.notifiers[1];
      m.beforeIsolationNotifier = m.notifiers[5];
    }
    m.ready = true;
    WriteLogLine(("direct marquee ready; Isolation Suite v" + std::to_string(isolation.Version())).c_str());
  } catch (const std::exception& e) {
    m.startupError = e.what();
    WriteLogLine(e.what());
  }
}

void StartDirectMarquee(const AIToolMessage& message, bool isLasso) {
  DirectMarqueeState& m = MarqueeState();
  StopDirectMarquee();
  RequireOrThrow(m.ready, "Direct marquee is unavailable; inspect PexaRur.log");
  const AIDocumentHandle document = CurrentSelectionDocument();
  if (document == nullptr) return;
  DirectMarqueeSession& s = m.session;
  {
    DocumentViewSuiteRef views(Basic());
    s.document = document;
    ThrowIfSdkError(GetNthView(views, 0, &s.view), "Read marquee view");
    double zoom = 1.0;
    ThrowIfSdkError(GetViewZoom(views, s.view, &zoom), "Read marquee zoom");
    RequireOrThrow(zoom > 0, "Invalid view zoom");
    s.zoom = zoom;
  }
  const Vec2 cursor(message.cursor.h, message.cursor.v);
  s.startPoint = s.lastPoint = s.currentPoint = cursor;
  s.additive = ShiftDown();
  RequireOrThrow(Finite(cursor), "Invalid selection start coordinates");
  try {
    if (IsSomeArtSelected()) {
      const AIArtHandle hit = HitTestSelectionGesture(cursor);
      ArtSuiteRef arts(Basic());
      s.moveMode = hit != nullptr && IsInsideFullySelectedArt(arts.art, hit);
      s.pressedOnNothing = hit == nullptr;
    }
  } catch (const std::exception& e) {
    s.moveMode = s.pressedOnNothing = false;
    ReportNativeHostError("directMarquee.hitTest", e.what());
  }
  s.lasso = isLasso;
  if (isLasso) s.lassoPoints = {s.startPoint};
  s.settings = CurrentToolSettings();
  if (!s.settings.preselectedReference || (m.reference.document != nullptr && m.reference.document != document)) {
    ClearMarqueeReference();
  }
  if (m.reference.art != nullptr || m.reference.broken) {
    const bool valid = ValidateMarqueeReference();
    s.referenceBroken = !valid;
    if (valid) {
      s.referenceArt = m.reference.art;
      ReadReferenceAncestry(s);
    }
  }
  if (s.moveMode) {
    PrepareMoveSelection();
  } else if (!s.referenceBroken) {
    GatherMarqueeCandidates();
  }
  std::vector<clip::RectD> boxes;
  boxes.reserve(s.candidates.size());
  for (const MarqueeCandidate& c : s.candidates) boxes.push_back(c.bounds);
  s.candidateTree = std::make_unique<BoxTree>(std::move(boxes));
  s.active = true;
  s.startTick = GetTickCount64();
  if (m.keyHook == nullptr) m.keyHook = SetWindowsHookExW(WH_GETMESSAGE, DirectMarqueeKeyHook, nullptr, GetCurrentThreadId());
  RequireOrThrow(m.keyHook != nullptr, "Could not observe marquee keyboard input");
  SetAnnotatorActive(m.annotator, true, "Enable marquee preview");
  SetTimerActive(m.timer, true, "Start marquee lifecycle");
}

void UpdateDirectMarquee(Vec2 point) {
  DirectMarqueeSession& s = MarqueeState().session;
  RequireOrThrow(CurrentSelectionDocument() == s.document, "Document changed during marquee");
  RequireOrThrow(Finite(point), "Invalid selection cursor coordinates");
  if (s.moveMode) {
    s.currentPoint = point;
    s.moveShift = ShiftDown();
    s.lastPoint = s.moveShift ? ConstrainMoveDelta(s.startPoint, point, s.constrainAngle) : point;
    if (PixelLength(point - s.startPoint, s.zoom) >= kDragThresholdPixels) s.dragged = true;
  } else {
    if (s.lasso) {
      s.lassoLength += PixelLength(point - s.lastPoint, s.zoom);
      if (s.lassoLength >= kDragThresholdPixels) s.dragged = true;
      if (PixelLength(point - s.lassoPoints.back(), s.zoom) >= kLassoStepPixels) s.lassoPoints.push_back(point);
      s.fencePoints = s.lassoPoints;
      if ((point - s.lassoPoints.back()).LengthSquared() > 1e-20) s.fencePoints.push_back(point);
      s.fence.Build(s.fencePoints);
      s.lastPoint = point;
    } else {
      s.lastPoint = point;
      if (PixelLength(point - s.startPoint, s.zoom) >= kDragThresholdPixels) s.dragged = true;
    }
    RecomputeHits(s);
  }
  RefreshDirectMarqueePreview(nullptr);
}

bool PollDirectMarquee() {
  DirectMarqueeState& m = MarqueeState();
  DirectMarqueeSession& s = m.session;
  if (!s.active) return false;
  if (m.escapeRequested) {
    StopDirectMarquee();
    return false;
  }
  if (!s.error.empty()) {
    FailDirectMarquee(std::string(s.error));
    return false;
  }
  const int32_t presses = m.ePresses;
  m.ePresses = 0;
  if (s.moveMode && ShiftDown() != s.moveShift) UpdateDirectMarquee(s.currentPoint);
  if (s.moveMode || presses % 2 == 0) return true;
  s.touching = !s.touching;
  UpdateDirectMarquee(s.lastPoint);
  return true;
}

void StopDirectMarquee() {
  DirectMarqueeState& m = MarqueeState();
  m.session = DirectMarqueeSession{};
  m.frame = SelectionFrame{};
  m.escapeRequested = false;
  m.ePresses = 0;
  if (m.keyHook != nullptr) {
    if (UnhookWindowsHookEx(m.keyHook) != FALSE) {
      m.keyHook = nullptr;
    } else {
      WriteLogLine("direct marquee: could not remove keyboard observer");
    }
  }
  if (Basic() == nullptr) return;
  try {
    if (m.timer != nullptr) SetTimerActive(m.timer, false, "Stop marquee timer");
    if (m.annotator != nullptr) {
      SetAnnotatorActive(m.annotator, m.toolSelected, "Update selection annotation");
      RefreshDirectMarqueePreview(nullptr);
    }
  } catch (const std::exception& e) {
    WriteLogLine(e.what());
  }
}

void ResetDirectMarquee() {
  MarqueeState().toolSelected = false;
  ClearMarqueeReference();
  StopDirectMarquee();
}

void FailDirectMarquee(const std::string& text) {
  StopDirectMarquee();
  ReportNativeHostError("directMarquee", text);
}

void ResetSelectionFrame(bool forCurrentDocument) {
  DirectMarqueeState& m = MarqueeState();
  m.frame = SelectionFrame{};
  try {
    if (forCurrentDocument) {
      m.frame.document = CurrentSelectionDocument();
      m.frame.stale = false;
    }
    if (m.toolSelected) RefreshDirectMarqueePreview(nullptr);
  } catch (const std::exception& e) {
    WriteLogLine(e.what());
  }
}

void RefreshDirectMarqueePreview(AIDocumentViewHandle view) {
  DocumentViewSuiteRef views(Basic());
  if (view == nullptr) {
    if (CurrentSelectionDocument() == nullptr) return;
    ThrowIfSdkError(GetNthView(views, 0, &view), "Read selection preview view");
  }
  RequireOrThrow(view != nullptr, "Selection preview has no document view");
  AIRealRect bounds{};
  ThrowIfSdkError(GetViewBounds(views, view, &bounds), "Read selection preview viewport");
  const AIRealPoint corners[4] = {
      {bounds.left, bounds.top}, {bounds.right, bounds.top}, {bounds.left, bounds.bottom}, {bounds.right, bounds.bottom}};
  AIPoint low{}, high{};
  for (int i = 0; i < 4; ++i) {
    AIPoint p{};
    ThrowIfSdkError(ArtworkPointToViewPoint(views, view, &corners[i], &p), "Convert selection preview viewport");
    if (i == 0) low = high = p;
    low = {std::min(low.h, p.h), std::min(low.v, p.v)};
    high = {std::max(high.h, p.h), std::max(high.v, p.v)};
  }
  const AIRect rect = InflatedViewRect(low, high, 64);
  ScopedSuite annotators(Basic(), kAIAnnotatorSuite, kAIAnnotatorSuiteVersion);
  ThrowIfSdkError(HostCall(annotators.As<AIAnnotatorSuite>(), &AIAnnotatorSuite::InvalAnnotationRect, view, &rect),
                  "Refresh direct selection preview");
}

LRESULT WINAPI DirectMarqueeKeyHook(int code, WPARAM wParam, LPARAM lParam) {
  DirectMarqueeState& m = MarqueeState();
  MSG* msg = reinterpret_cast<MSG*>(lParam);  // WH_GETMESSAGE hands the message being taken
  if (code >= 0 && wParam == PM_REMOVE && m.session.active && msg != nullptr) {
    const UINT kind = msg->message;
    const WPARAM key = msg->wParam;
    const bool keyMessage = kind == WM_KEYDOWN || kind == WM_KEYUP || kind == WM_CHAR;
    const bool isE = key == kKeyE || (kind == WM_CHAR && key == kCharE);
    const bool isEscape = key == kKeyEscape;
    if (keyMessage && (isE || isEscape)) {
      const bool repeat = (static_cast<uintptr_t>(msg->lParam) & (uintptr_t{1} << 30)) != 0;
      if (kind == WM_KEYDOWN && !repeat) {
        if (isE) ++m.ePresses;
        if (isEscape) m.escapeRequested = true;
      }
      msg->message = WM_NULL;
    }
  }
  return CallNextHookEx(m.keyHook, code, wParam, lParam);
}

void SetCrosshairCursor() { SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(kCrossCursor))); }

bool OnDirectMarqueeTimer(AITimerMessage* message) {
  DirectMarqueeState& m = MarqueeState();
  if (message == nullptr || m.timer == nullptr || message->timer != m.timer) return false;
  try {
    if (PollDirectMarquee()) EndSessionIfStale(m);
  } catch (const std::exception& e) {
    FailDirectMarquee(e.what());
  }
  return true;
}

void OnDirectMarqueeNotifier(AINotifierMessage* message) {
  DirectMarqueeState& m = MarqueeState();
  if (message == nullptr) return;
  bool ours = false;
  for (AINotifierHandle h : m.notifiers) ours = ours || h == message->notifier;
  if (!ours) return;
  try {
    if (m.session.active) StopDirectMarquee();
    const bool closing = message->notifier == m.aboutToCloseNotifier || message->notifier == m.beforeIsolationNotifier;
    if (closing || (m.reference.document != nullptr && CurrentSelectionDocument() != m.reference.document)) {
      ClearMarqueeReference();
    }
    ResetSelectionFrame(closing);
  } catch (const std::exception& e) {
    WriteLogLine(e.what());
  }
}

ASErr InvalidateDirectMarqueeAnnotation(AIAnnotatorMessage* message) {
  DirectMarqueeState& m = MarqueeState();
  if (message == nullptr || message->view == nullptr) return kNoErr;
  if (!m.session.active && !m.toolSelected) return kNoErr;
  if (m.session.active && m.session.view != message->view) return kNoErr;
  try {
    RefreshDirectMarqueePreview(message->view);
  } catch (const std::exception& e) {
    if (m.session.active) {
      m.session.error = e.what();
    } else {
      WriteLogLine(e.what());
    }
  }
  return kNoErr;
}

}  // namespace pexa
