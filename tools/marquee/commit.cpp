// The release of a drag: every hit re-checked, the selection before remembered, the session
// ended, the hits selected through the host and the result verified down to each sub-path of
// the compound paths involved; on a failure after the first change, the selection before.
#include <algorithm>
#include <exception>
#include <set>
#include <vector>

#include "artwork/art/documents.h"
#include "core/errors.h"
#include "core/suites/host_call.h"
#include "core/suites/suite_ref.h"
#include "core/versioned_calls/document_calls.h"
#include "core/versioned_calls/path_calls.h"
#include "host_services/services.h"
#include "tools/marquee/direct_marquee.h"

namespace pexa {
namespace {

// The values are matched against what GetArtType returns, so they have to equal the host's own art
// type numbers.
constexpr int16_t kGroupArt = 1;
constexpr int16_t kPathArt = 2;
constexpr int16_t kCompoundPathArt = 3;
// 9 is 8 + 1: the fully-selected bit together with the plain selected bit, so one read or write
// handles both.
constexpr int32_t kSelectionBits = 9;
constexpr int32_t kFullySelected = 8;

const SPBasicSuite* Basic() { return NativeHostBasicSuite(); }

int16_t Type(const AIArtSuite* arts, AIArtHandle art, const char* stage) {
  int16_t type = 0;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtType, art, &type), stage);
  return type;
}

// The result is masked again after the call, so callers can compare it with == even if the host
// reports other bits.
int32_t Attributes(const AIArtSuite* arts, AIArtHandle art, int32_t mask, const char* stage) {
  int32_t attributes = 0;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtUserAttr, art, mask, &attributes), stage);
  return attributes & mask;
}

// Unlike the helpers above, this reports a dead handle as false instead of throwing, which lets
// each caller supply its own message.
bool StillThere(const AIArtSuite* arts, AIArtHandle art) {
  return HostCall(arts, &AIArtSuite::ValidArt, art, ASBoolean{true}) != 0;
}

// Looks at the immediate parent only: a path inside a group inside a compound path gives null, as
// does art with no parent.
AIArtHandle GetCompoundParent(const AIArtSuite* arts, AIArtHandle art) {
  AIArtHandle parent = nullptr;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtParent, art, &parent), "Read selected path parent");
  if (parent == nullptr) return nullptr;
  return Type(arts, parent, "Read selected path container") == kCompoundPathArt ? parent : nullptr;
}

// A child of a compound path touched by the commit and the selection bits it must end with.
struct CompoundSelectionRecord {
  AIArtHandle art = nullptr;
  int32_t expected = 0;
};

// The whole picture of every compound path a target lies in: the targets selected, the others
// unselected, or as they are for an additive drag.
std::vector<CompoundSelectionRecord> CaptureCompoundSelection(const AIArtSuite* arts,
                                                              const std::vector<AIArtHandle>& targets, bool additive) {
  const std::set<AIArtHandle> targetSet(targets.begin(), targets.end());
  // A set, so a compound path holding several targets is walked once and each of its children is
  // recorded once.
  std::set<AIArtHandle> parents;
  for (AIArtHandle target : targets)
    if (const AIArtHandle parent = GetCompoundParent(arts, target)) parents.insert(parent);
  std::vector<CompoundSelectionRecord> records;
  for (AIArtHandle parent : parents) {
    AIArtHandle child = nullptr;
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtFirstChild, parent, &child), "Read compound selection siblings");
    while (child != nullptr) {
      int32_t expected = 0;
      if (targetSet.count(child) != 0) {
        expected = kSelectionBits;
      } else if (additive) {
        expected = Attributes(arts, child, kSelectionBits, "Read existing compound selection");
      }
      records.push_back({child, expected});
      AIArtHandle next = nullptr;
      ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtSibling, child, &next), "Read next compound selection sibling");
      child = next;
    }
  }
  return records;
}

// The order matters: clear, select, synchronize, and only then read the bits back. Any throw from
// here reaches the catch in CommitDirectMarquee, which puts the earlier selection back.
void ChangeAndVerify(SelectionSuites& suites, const std::vector<AIArtHandle>& targets,
                     const std::vector<CompoundSelectionRecord>& compound, bool additive, const PathSuiteRef& paths) {
  if (!additive) ThrowIfSdkError(HostCall(suites.matching, &AIMatchingArtSuite::DeselectAll), "Clear previous selection");
  for (AIArtHandle target : targets) suites.SelectArtTree(target);
  ThrowIfSdkError(SyncDocument(suites.document), "Synchronize marquee selection");
  // With no targets the loops below have nothing to check, so a plain click on nothing is verified
  // by capturing the selection again and requiring it to be empty.
  if (!additive && targets.empty()) {
    RequireOrThrow(CaptureSelectedArtStates(suites, paths).empty(), "Illustrator 未清空选区");
  }
  for (AIArtHandle target : targets) {
    RequireOrThrow(Attributes(suites.art, target, kFullySelected, "Verify marquee selection") == kFullySelected,
                   "Illustrator did not select all marquee objects");
  }
  // Compared for equality, not just for the full bit, so a sibling that became selected along with
  // a target fails as surely as a target that did not.
  for (const CompoundSelectionRecord& record : compound) {
    RequireOrThrow(Attributes(suites.art, record.art, kSelectionBits, "Verify compound subpath selection") ==
                       record.expected,
                   "Illustrator 未能保留复合路径的局部选区");
  }
  // Reached only once every check has passed; after a failure the rollback makes the same two
  // calls for the restored selection.
  RefreshMarqueeReference();
  ResetSelectionFrame(false);
}

}  // namespace

// Throws unless the art may be selected as a whole. When children of compound paths are allowed,
// the child itself must be an eligible path or group and the compound path around it must pass the
// whole-art check; otherwise that check is applied to the art itself.
void RequireSelectableForTool(const AIArtSuite* arts, const PathSuiteRef& paths, AIArtHandle art,
                              bool compoundChildrenAllowed) {
  const AIArtHandle compound = GetCompoundParent(arts, art);
  SelectionSuites suites(Basic());
  if (compound != nullptr && compoundChildrenAllowed) {
    const int16_t type = Type(arts, art, "Read compound child type");
    RequireOrThrow((type == kPathArt || type == kGroupArt) && IsMarqueeEligible(arts, paths, art),
                   "复合路径中的对象不可编辑");
    suites.ValidateWholeEditableArtForTool(compound);
  } else {
    suites.ValidateWholeEditableArtForTool(art);
  }
  // A clipping group is taken with everything in it, so one ineligible member rejects the whole
  // group.
  if (ReadClippingPath(arts, art) != nullptr) {
    RequireOrThrow(ReadClippingGroupContents(arts, paths, art, 0), "剪切组含锁定、隐藏或参考线对象，无法整体选择或移动");
  }
}

// Clears everything first, so art absent from the states ends unselected. It throws at the first
// object that is gone or refuses its bits, leaving the later ones unrestored; callers must be
// ready for that.
void RestoreSelectionStates(SelectionSuites& suites, const PathSuiteRef& paths,
                            const std::vector<SelectedArtState>& states) {
  ThrowIfSdkError(HostCall(suites.matching, &AIMatchingArtSuite::DeselectAll), "Clear failed marquee selection");
  for (const SelectedArtState& state : states) {
    RequireOrThrow(StillThere(suites.art, state.art), "Previous selection no longer exists");
    // A group or compound path carrying bit 1 without bit 8 is only partly selected, so its bits
    // are not written. For example, a group with attributes 1 is skipped, while a path with 1, or
    // a group with 9, is set.
    const bool container = state.artType == kGroupArt || state.artType == kCompoundPathArt;
    if ((state.userAttrs & kFullySelected) != 0 || !container) {
      ThrowIfSdkError(HostCall(suites.art, &AIArtSuite::SetArtUserAttr, state.art, kSelectionBits,
                               static_cast<int32_t>(state.userAttrs & kSelectionBits)),
                      "Restore previous selection");
    }
    // Anchors come after the attributes, since the attribute write addresses the path as a whole
    // and would otherwise override the individual anchors.
    for (size_t index = 0; index < state.segmentSelection.size(); ++index) {
      ThrowIfSdkError(SetPathSegmentSelected(paths, state.art, static_cast<uint16_t>(index),
                                             static_cast<uint16_t>(state.segmentSelection[index])),
                      "Restore selected anchors");
    }
  }
  ThrowIfSdkError(SyncDocument(suites.document), "Synchronize restored selection");
}

// Works in two halves. Everything up to StopDirectMarquee only reads and checks, so a throw there
// leaves the selection untouched; everything after it changes the selection under the rollback
// below.
void CommitDirectMarquee() {
  DirectMarqueeSession& s = MarqueeState().session;
  if (s.moveMode) {
    CommitMoveSelection();
    return;
  }
  // A plain click on empty space continues with no targets and so clears the selection. An
  // additive click, a broken reference or a lasso without a usable fence ends the session and
  // changes nothing.
  const bool clickOnNothing = !s.dragged && s.pressedOnNothing && !s.additive;
  const bool dragCounts = s.dragged && !s.referenceBroken && (!s.lasso || s.fence.HasTree());
  if (!clickOnNothing && !dragCounts) {
    StopDirectMarquee();
    return;
  }
  // Checked before any stored handle is used, because the candidates and the reference belong to
  // the session's document.
  RequireOrThrow(CurrentSelectionDocument() == s.document, "Document changed before marquee selection");
  SelectionSuites suites(Basic());
  PathSuiteRef paths(Basic());
  if (!clickOnNothing && s.referenceArt != nullptr) {
    RequireOrThrow(ValidateMarqueeReference(), "Marquee reference changed; select it again and reactivate the tool");
  }
  std::vector<AIArtHandle> targets;
  if (!clickOnNothing) {
    // Hits are indices into the candidates gathered earlier, so each handle is validated again
    // before it is passed on.
    for (int64_t index : s.hits) {
      const AIArtHandle art = s.candidates[static_cast<size_t>(index)].art;
      RequireOrThrow(StillThere(suites.art, art), "Marquee artwork changed; drag again");
      RequireSelectableForTool(suites.art, paths, art, s.settings.compoundPath);
      targets.push_back(art);
    }
  }
  // Every anchor state, so that a wholly selected path with mixed anchors comes back exactly.
  const std::vector<SelectedArtState> previous = CaptureSelectionAnchors(suites, paths);
  // The flag and the document are copied out because StopDirectMarquee ends the session that s
  // refers to, and both are needed afterwards.
  const bool additive = s.additive;
  const std::vector<CompoundSelectionRecord> compound = CaptureCompoundSelection(suites.art, targets, additive);
  const AIDocumentHandle document = s.document;
  StopDirectMarquee();
  try {
    ChangeAndVerify(suites, targets, compound, additive, paths);
  } catch (...) {
    // The captured handles belong to the old document, so nothing is restored if another one has
    // become current.
    if (CurrentSelectionDocument() == document) {
      try {
        RestoreSelectionStates(suites, paths, previous);
        RefreshMarqueeReference();
        ResetSelectionFrame(false);
      } catch (const std::exception& e) {
        ReportNativeHostError("directMarquee.rollback", e.what());
      }
    }
    throw;
  }
}

}  // namespace pexa
