// Move Selection: a press on what lies inside a fully selected object moves the whole selected
// objects by the drag (Shift: along 0, 45 or 90 degrees of the host's constrain angle) in one
// undo step, verified side by side; a failure once moving began reverts the step.
#include <cmath>
#include <exception>
#include <set>
#include <vector>

#include "artwork/art/documents.h"
#include "artwork/masks/opacity_masks.h"
#include "artwork/selection/matched_art.h"
#include "core/errors.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"
#include "core/suites/scoped_suite.h"
#include "core/suites/suite_handles.h"
#include "core/suites/suite_ref.h"
#include "core/ui_language.h"
#include "core/versioned_calls/document_calls.h"
#include "core/versioned_calls/undo_calls.h"
#include "host_services/services.h"
#include "sdk/suites/ai_isolation_mode.h"
#include "sdk/suites/ai_mask.h"
#include "sdk/suites/ai_preference.h"
#include "sdk/suites/ai_transform_art.h"
#include "tools/marquee/direct_marquee.h"

namespace pexa {
namespace {

constexpr int16_t kGroupArt = 1;
constexpr int16_t kCompoundPathArt = 3;
constexpr int32_t kFullySelected = 8;
constexpr int kMaxDepth = 128;
constexpr double kTan22_5 = 0.41421356237309503;
constexpr double kSideTolerance = 0.05;
constexpr double kMaxMove = 10000000;
constexpr int32_t kStampOptions = 1;

const SPBasicSuite* Basic() { return NativeHostBasicSuite(); }

bool StillThere(const AIArtSuite* arts, AIArtHandle art) {
  return HostCall(arts, &AIArtSuite::ValidArt, art, ASBoolean{true}) != 0;
}

uint64_t Stamp(const AIArtSuite* arts, AIArtHandle art, const char* stage) {
  uint64_t stamp = 0;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetContentTimeStamp, art, kStampOptions, &stamp), stage);
  return stamp;
}

}  // namespace

// The whole selected objects, each once: inside a selected object only that object. Strict
// (`partial` null): a partly selected path refuses; else it sets *partial.
std::vector<AIArtHandle> ReadWholeSelectedObjects(SelectionSuites& suites, bool* partial) {
  if (partial != nullptr) *partial = false;
  std::set<AIArtHandle> whole;
  {
    MatchedArt selected(suites.matching, suites.memory);
    ThrowIfSdkError(selected.QuerySelected(), "Read selection objects");
    RequireOrThrow(selected.Count() >= 0, "Invalid selection object count");
    RequireOrThrow(selected.Count() == 0 || selected.Array() != nullptr, "Missing selection object data");
    for (int32_t i = 0; i < selected.Count(); ++i) {
      const AIArtHandle art = selected.Array()[i];
      RequireOrThrow(StillThere(suites.art, art), "Selected object no longer exists");
      ASBoolean layer = false;
      ThrowIfSdkError(HostCall(suites.art, &AIArtSuite::IsContainerType, art, &layer), "Read move container");
      if (layer) continue;
      int16_t type = 0;
      ThrowIfSdkError(HostCall(suites.art, &AIArtSuite::GetArtType, art, &type), "Read move object type");
      int32_t attributes = 0;
      ThrowIfSdkError(HostCall(suites.art, &AIArtSuite::GetArtUserAttr, art, kFullySelected, &attributes),
                      "Read move object selection");
      if ((attributes & kFullySelected) != 0) {
        whole.insert(art);
      } else if (type != kGroupArt && type != kCompoundPathArt) {
        RequireOrThrow(partial != nullptr, "请先选择完整对象，再拖动选区");
        *partial = true;
      }
    }
  }
  std::vector<AIArtHandle> objects;
  for (AIArtHandle art : whole) {
    bool inside = false;
    AIArtHandle ancestor = nullptr;
    ThrowIfSdkError(HostCall(suites.art, &AIArtSuite::GetArtParent, art, &ancestor), "Read move ancestry");
    for (int level = 0; ancestor != nullptr && !inside; ++level) {
      RequireOrThrow(level < kMaxDepth, "Move nesting exceeds 128");
      inside = whole.count(ancestor) != 0;
      AIArtHandle next = nullptr;
      ThrowIfSdkError(HostCall(suites.art, &AIArtSuite::GetArtParent, ancestor, &next), "Read next move ancestor");
      ancestor = next;
    }
    if (!inside) objects.push_back(art);
  }
  return objects;
}

namespace {

void RequireMovable(const AIArtSuite* arts, const PathSuiteRef& paths, AIArtHandle art) {
  RequireSelectableForTool(arts, paths, art, true);
  RequireOrThrow(IsMarqueeEligible(arts, paths, art), "选区包含不可移动的参考线或对象");
  IsolationModeSuiteHandle isolation(Basic());
  const AIIsolationModeSuite* isolated = isolation.As<AIIsolationModeSuite>();
  if (HostCall(isolated, &AIIsolationModeSuite::IsInIsolationMode) == 0) return;
  AIArtHandle top = art;
  for (int level = 0;; ++level) {
    RequireOrThrow(level < kMaxDepth, "Move isolation nesting exceeds 128");
    AIArtHandle parent = nullptr;
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtParent, top, &parent), "Read move isolation scope");
    if (parent == nullptr) break;
    top = parent;
  }
  RequireOrThrow(HostCall(isolated, &AIIsolationModeSuite::IsIsolatedLayer, top) != 0, "选区已离开当前隔离范围");
}

void ReadMoveOutlines(const AIArtSuite* arts, const PathSuiteRef& paths, AIArtHandle art,
                      std::vector<CubicBezierVec2>& out, int depth) {
  RequireOrThrow(depth < kMaxDepth, "Move outline nesting exceeds 128");
  if (!IsMarqueeEligible(arts, paths, art)) return;
  int16_t type = 0;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtType, art, &type), "Read move outline type");
  if (type != kGroupArt || ReadClippingPath(arts, art) != nullptr) {
    ReadArtOutlines(arts, paths, art, out, depth);
    return;
  }
  AIArtHandle child = nullptr;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtFirstChild, art, &child), "Read move outline children");
  while (child != nullptr) {
    ReadMoveOutlines(arts, paths, child, out, depth + 1);
    AIArtHandle next = nullptr;
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtSibling, child, &next), "Read next move outline");
    child = next;
  }
}

double ReadReal(const AIPreferenceSuite* preferences, const char* suffix, const char* stage) {
  double value = 0;
  ThrowIfSdkError(HostCall(preferences, &AIPreferenceSuite::GetRealPreference, "constrain", suffix, &value), stage);
  return value;
}

void MoveAndVerify(SelectionSuites& suites, const std::vector<MoveRecord>& records, const std::vector<AIArtHandle>& order,
                   Vec2 delta) {
  ScopedSuite transform(Basic(), kAITransformArtSuite, kAITransformArtSuiteVersion);
  ScopedSuite masks(Basic(), kAIMaskSuite, kAIMaskSuiteVersion);
  // The Transform Art suite takes its matrix in the user frame, whose y points down; the cursor's
  // vector is in the artwork frame, y up.
  const AIRealMatrix matrix{1, 0, 0, 1, delta.x, -delta.y};
  for (const MoveRecord& record : records) {
    int32_t maskCount = 0;
    ThrowIfSdkError(TransformArtVerifyingOpacityMasks(Basic(), suites.art, transform.As<AITransformArtSuite>(),
                                                      masks.As<AIMaskSuite>(), record.art, matrix, &maskCount, false,
                                                      1.0, true, 0),
                    "Move selected object with masks");
  }
  ThrowIfSdkError(SyncDocument(suites.document), "Synchronize moved selection");
  for (const MoveRecord& record : records) {
    const clip::RectD now = ReadMarqueeBounds(suites.art, record.art);
    const clip::RectD& was = record.bounds;
    const bool moved = std::fabs(now.left - was.left - delta.x) <= kSideTolerance &&
                       std::fabs(now.right - was.right - delta.x) <= kSideTolerance &&
                       std::fabs(now.MaxY() - was.MaxY() - delta.y) <= kSideTolerance &&
                       std::fabs(now.MinY() - was.MinY() - delta.y) <= kSideTolerance;
    RequireOrThrow(moved, "Illustrator 未完整移动选区");
  }
  RequireOrThrow(ReadWholeSelectedObjects(suites, nullptr) == order, "移动后选区发生变化");
  RefreshMarqueeReference();
  ResetSelectionFrame(false);
}

}  // namespace

Vec2 ConstrainMoveDelta(Vec2 start, Vec2 point, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const Vec2 d = point - start;
  double u = c * d.x + s * d.y;
  double v = -s * d.x + c * d.y;
  if (std::fabs(v) <= std::fabs(u) * kTan22_5) {
    v = 0;
  } else if (std::fabs(u) <= std::fabs(v) * kTan22_5) {
    u = 0;
  } else {
    const double m = (std::fabs(u) + std::fabs(v)) / 2;
    u = std::copysign(m, u);
    v = std::copysign(m, v);
  }
  return start + Vec2(c * u - s * v, s * u + c * v);
}

void PrepareMoveSelection() {
  DirectMarqueeSession& s = MarqueeState().session;
  SelectionSuites suites(Basic());
  PathSuiteRef paths(Basic());
  {
    PreferenceSuiteHandle preferences(Basic());
    const AIPreferenceSuite* table = preferences.As<AIPreferenceSuite>();
    const double sine = ReadReal(table, "sin", "Read selection move constrain sine");
    const double cosine = ReadReal(table, "cos", "Read selection move constrain cosine");
    RequireOrThrow(std::isfinite(sine) && std::isfinite(cosine) && (sine != 0 || cosine != 0),
                   "Invalid selection move constrain angle");
    s.constrainAngle = std::atan2(sine, cosine);
  }
  for (AIArtHandle object : ReadWholeSelectedObjects(suites, nullptr)) {
    RequireMovable(suites.art, paths, object);
    const clip::RectD bounds = ReadMarqueeBounds(suites.art, object);
    const uint64_t stamp = Stamp(suites.art, object, "Capture move identity");
    s.moveFrame = s.moveObjects.empty() ? bounds : UnionBoxes(s.moveFrame, bounds);
    s.moveObjects.push_back({object, stamp, bounds});
    s.hits.push_back(static_cast<int64_t>(s.candidates.size()));
    MarqueeCandidate candidate;
    candidate.art = object;
    candidate.bounds = bounds;
    ReadMoveOutlines(suites.art, paths, object, candidate.outlines, 0);
    s.candidates.push_back(std::move(candidate));
  }
  RequireOrThrow(!s.moveObjects.empty(), "没有可移动的完整对象");
}

void CommitMoveSelection() {
  DirectMarqueeSession& s = MarqueeState().session;
  const Vec2 delta = s.lastPoint - s.startPoint;
  if (!s.dragged || delta.LengthSquared() < 1e-20) {
    StopDirectMarquee();
    return;
  }
  RequireOrThrow(CurrentSelectionDocument() == s.document, "Document changed before moving selection");
  RequireOrThrow(std::isfinite(delta.x) && std::isfinite(delta.y) && std::fabs(delta.x) <= kMaxMove &&
                     std::fabs(delta.y) <= kMaxMove,
                 "移动距离无效或过大");
  SelectionSuites suites(Basic());
  PathSuiteRef paths(Basic());
  const std::vector<AIArtHandle> objects = ReadWholeSelectedObjects(suites, nullptr);
  RequireOrThrow(objects.size() == s.moveObjects.size(), "选区已变化，请重新拖动");
  for (size_t i = 0; i < objects.size(); ++i) {
    const MoveRecord& record = s.moveObjects[i];
    RequireOrThrow(record.art == objects[i] && StillThere(suites.art, record.art), "移动对象已变化");
    RequireOrThrow(Stamp(suites.art, record.art, "Validate move identity") == record.stamp,
                   "移动对象已被编辑，请重新拖动");
    RequireMovable(suites.art, paths, record.art);
  }
  UndoSuiteRef undo(Basic());
  const std::vector<MoveRecord> records = s.moveObjects;
  const AIDocumentHandle document = s.document;
  StopDirectMarquee();
  {
    const HostString text(PickUiText("佩克移动选区", "Pexa Move Selection"));
    ThrowIfSdkError(HostCall(undo.As<AIUndoSuite>(), &AIUndoSuite::SetUndoText, text.get(), text.get()),
                    "Name selection move undo");
  }
  try {
    MoveAndVerify(suites, records, objects, delta);
  } catch (...) {
    try {
      RequireOrThrow(CurrentSelectionDocument() == document, "移动失败后文档已切换");
      ThrowIfSdkError(UndoTransaction(undo), "撤回本次移动失败，请检查文档并撤销");
      ThrowIfSdkError(SyncDocument(suites.document), "Synchronize move rollback");
      RefreshMarqueeReference();
      ResetSelectionFrame(false);
    } catch (const std::exception& e) {
      ReportNativeHostError("directMarquee.moveRollback", e.what());
    }
    throw;
  }
}

}  // namespace pexa
