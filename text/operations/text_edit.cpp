/*
 * Replaces ranges of text in frames, and restores the frames from backups when a step fails.
 * BuildTextEditPlans turns the request into plans that hold the old text, the edits and the
 * expected new text; ApplyTextEditPlans then duplicates every frame before changing the first,
 * writes with text reflow suspended and compares each frame with its plan. The caller's status
 * records whether writing began, whether a backup could not be removed and whether the edits were
 * rolled back. CheckEditedTextLayers stands apart and is not called by the other functions here,
 * so running it first is up to the caller.
 */
#include "text/operations/text_edit.h"

#include <algorithm>
#include <optional>

#include "core/errors.h"
#include "core/json/json_request.h"
#include "core/suites/host_call.h"
#include "core/suites/scoped_suite.h"
#include "platform/utf8.h"
#include "sdk/suites/ai_layer.h"
#include "text/frames/text_frames.h"

namespace pexa {

namespace {

constexpr char kRecoveryFailed[] = "Text edit recovery/cleanup failed; inspect artwork and undo";

// A high surrogate must be followed at once by a low one, and a low one may not stand alone: D83D
// DE00 passes, DE00 by itself does not.
bool WellFormedSurrogates(const std::u16string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsLowSurrogate(text[i])) return false;
    if (IsHighSurrogate(text[i])) {
      if (i + 1 >= text.size() || !IsLowSurrogate(text[i + 1])) return false;
      ++i;
    }
  }
  return true;
}

std::string Utf8(const std::u16string& text) { return pexa_utf8::Utf16ToUtf8(text); }

// Owns the backups: whatever happens, none is left in the document by this request.
class BackupGuard {
 public:
  BackupGuard(std::vector<TextEditPlan>& plans, const AIArtSuite* art, TextWriteStatus& status)
      : plans_(plans), art_(art), status_(status) {}
  // Both ways out of ApplyTextEditPlans dispose of the backups themselves and null the handles, so
  // this normally finds nothing left to do.
  ~BackupGuard() { DisposeTextEditBackups(plans_, art_, status_); }
  BackupGuard(const BackupGuard&) = delete;
  BackupGuard& operator=(const BackupGuard&) = delete;

 private:
  std::vector<TextEditPlan>& plans_;
  const AIArtSuite* art_;
  TextWriteStatus& status_;
};

void MakeBackup(const AIArtSuite* art, const AITextFrameSuite* textFrames, TextEditPlan& plan) {
  AIArtHandle backup = nullptr;
  ThrowIfSdkError(HostCall(art, &AIArtSuite::DuplicateArt, plan.art, static_cast<int16_t>(kPlaceAbove), plan.art, &backup),
                  "Back up edited text");
  // Refused before the handle is stored: recorded as a backup, the user's own frame would be
  // deleted by the cleanup.
  RequireOrThrow(backup != plan.art, "Invalid text backup ownership");
  RequireOrThrow(backup != nullptr, "Missing text edit backup");
  // Stored before the remaining steps, so that the cleanup knows the copy even if one of them
  // throws.
  plan.backup = backup;
  ThrowIfSdkError(HostCall(art, &AIArtSuite::SetArtUserAttr, backup, kArtSelected, 0), "Deselect text edit backup");
  RequireOrThrow(ReadFrameText(textFrames, backup) == Utf8(plan.oldText), "Text backup contents differ");
}

// Relies on the plan's descending order: later parts of the frame are changed first, so the text
// up to edit.end is still the old text and its offsets hold.
void WritePlan(const AITextFrameSuite* textFrames, TextEditPlan& plan, int32_t& applied) {
  for (const TextEdit& edit : plan.edits) {
    // Used for replacements alone: the local features of the first replaced character are read
    // before it is removed, then put on the whole inserted text.
    std::optional<ATE::ICharFeatures> kept;
    if (edit.start < edit.end && !edit.text.empty())
      kept = GetFrameSubRange(textFrames, plan.art, edit.start, NextUtf16Index(plan.oldText, edit.start))
                 .GetUniqueLocalCharFeatures();
    // Set before the first change, so a failure between removal and insertion still sends the
    // frame through Recover.
    plan.touched = true;
    ATE::ITextRange range = GetFrameSubRange(textFrames, plan.art, edit.start, edit.end);
    if (edit.start < edit.end) range.Remove();
    if (!edit.text.empty()) range.InsertAfter(edit.text);
    if (kept)
      GetFrameSubRange(textFrames, plan.art, edit.start, edit.start + static_cast<int32_t>(edit.text.size()))
          .SetLocalCharFeatures(*kept);
    // Counts edits, not frames.
    ++applied;
  }
  RequireOrThrow(ReadFrameText(textFrames, plan.art) == Utf8(plan.newText), "Edited text verification failed");
}

// Brings every touched frame back from its backup; false when any of it failed.
bool Recover(const AIDocumentSuite* document, const AITextFrameSuite* textFrames, std::vector<TextEditPlan>& plans,
             bool& suspended) {
  bool ok = true;
  for (TextEditPlan& plan : plans) {
    if (!plan.touched) continue;
    try {
      if (!suspended) {
        ThrowIfSdkError(HostCall(document, &AIDocumentSuite::SuspendTextReflow), "Suspend text recovery");
        suspended = true;
      }
      ATE::ITextRange whole = GetFrameTextRange(textFrames, plan.art);
      whole.Remove();
      // Taken from the backup's range because plan.oldText holds only characters.
      whole.InsertAfter(GetFrameTextRange(textFrames, plan.backup));
      RequireOrThrow(ReadFrameText(textFrames, plan.art) == Utf8(plan.oldText), "Text recovery contents differ");
    } catch (...) {
      // A failure does not stop the loop; the other frames still get their turn, and the false
      // result is reported at the end.
      ok = false;
    }
  }
  // After a failed resume at the end of writing the flag is still set, so resuming is tried again
  // here.
  if (suspended) {
    if (HostCall(document, &AIDocumentSuite::ResumeTextReflow) != kNoErr) ok = false;
    suspended = false;
  }
  return ok;
}

}  // namespace

// Climbs from the art's layer through its parents, so a hidden or locked ancestor refuses the edit
// as well.
void CheckEditedTextLayers(const SPBasicSuite* basic, const AIArtSuite* art, const std::vector<TextTarget>& targets) {
  ScopedSuite layers(basic, kAILayerSuite, kAILayerSuiteVersion);
  const auto* suite = layers.As<AILayerSuite>();
  for (const TextTarget& target : targets) {
    AILayerHandle layer = nullptr;
    ThrowIfSdkError(HostCall(art, &AIArtSuite::GetLayerOfArt, target.art, &layer), "Read edited text layer");
    for (int level = 0; level < kMaxTextLayerNesting && layer != nullptr; ++level) {
      ASBoolean visible = 0, editable = 0;
      ThrowIfSdkError(HostCall(suite, &AILayerSuite::GetLayerVisible, layer, &visible), "Read text layer visibility");
      ThrowIfSdkError(HostCall(suite, &AILayerSuite::GetLayerEditable, layer, &editable), "Read text layer lock");
      RequireOrThrow(visible != 0 && editable != 0, "Text layer is hidden or locked");
      AILayerHandle parent = nullptr;
      ThrowIfSdkError(HostCall(suite, &AILayerSuite::GetLayerParent, layer, &parent), "Read text layer parent");
      layer = parent;
    }
    // A null handle means the top was reached; one left over after kMaxTextLayerNesting levels
    // means the chain was not checked to its end.
    RequireOrThrow(layer == nullptr, "Text layer nesting exceeds limit");
  }
}

// Writes nothing to the document. The limits on ranges and edited characters run across all
// targets, while the size limit applies to each frame's new text.
std::vector<TextEditPlan> BuildTextEditPlans(const std::vector<TextTarget>& targets) {
  std::vector<TextEditPlan> plans;
  size_t rangeCount = 0;
  int64_t characters = 0;
  for (const TextTarget& target : targets) {
    TextEditPlan plan;
    plan.art = target.art;
    plan.oldText = plan.newText = target.text;
    const JsonValue& ranges = RequireMember(*target.item, "ranges");
    RequireOrThrow(ranges.kind == JsonKind::kArray && !ranges.items.empty(), "Empty text edit ranges");
    rangeCount += ranges.items.size();
    RequireOrThrow(rangeCount <= kMaxTextEditRanges, "Too many text edit ranges");
    for (const JsonValue& range : ranges.items) {
      RequireOnlyKeys(range, "start|end|text");
      TextEdit edit;
      // The length itself is a valid offset, which allows insertion at the end of the text.
      edit.start = ReadTextIntegerField(range, "start", 0, target.length);
      edit.end = ReadTextIntegerField(range, "end", 0, target.length);
      RequireOrThrow(edit.end >= edit.start && IsUtf16Boundary(target.text, edit.start) &&
                         IsUtf16Boundary(target.text, edit.end),
                     "Invalid UTF-16 edit range");
      edit.text = pexa_utf8::Utf8ToUtf16(AsJsonString(RequireMember(range, "text")));
      RequireOrThrow(WellFormedSurrogates(edit.text), "Invalid edit surrogate");
      RequireOrThrow(edit.start < edit.end || !edit.text.empty(), "Empty text edit");
      // Removed and inserted units both count: replacing 5 units with 8 adds 13.
      characters += (edit.end - edit.start) + static_cast<int64_t>(edit.text.size());
      RequireOrThrow(characters <= kMaxEditedCharacters, "Too many edited characters");
      plan.edits.push_back(std::move(edit));
    }
    // Back to front, so that applying one edit does not shift the offsets of those still to come.
    std::stable_sort(plan.edits.begin(), plan.edits.end(),
                     [](const TextEdit& a, const TextEdit& b) { return a.start > b.start; });
    // One past the length, so that the strict start test admits an insertion at the end. For
    // length 10, the edit 8 to 10 passes and sets the bound to 8, 5 to 8 passes and sets it to 5,
    // and 3 to 6 is refused. Touching ranges are fine, but two edits may not share a start.
    int64_t bound = static_cast<int64_t>(target.length) + 1;
    for (const TextEdit& edit : plan.edits) {
      RequireOrThrow(edit.end <= bound && edit.start < bound, "Overlapping text edit ranges");
      bound = edit.start;
      plan.newText.replace(static_cast<size_t>(edit.start), static_cast<size_t>(edit.end - edit.start), edit.text);
    }
    RequireOrThrow(plan.newText.size() <= static_cast<size_t>(kMaxTextFrameUnits), "Edited text exceeds size limit");
    plans.push_back(std::move(plan));
  }
  return plans;
}

void DisposeTextEditBackups(std::vector<TextEditPlan>& plans, const AIArtSuite* art, TextWriteStatus& status) {
  for (TextEditPlan& plan : plans) {
    if (plan.backup == nullptr) continue;
    if (HostCall(art, &AIArtSuite::DisposeArt, plan.backup) != kNoErr) status.cleanupFailed = true;
    // Nulled even after a failure, so a repeated call skips it; the failure stays recorded in
    // status.
    plan.backup = nullptr;
  }
}

int32_t ApplyTextEditPlans(const AIArtSuite* art, const AIDocumentSuite* document, const AITextFrameSuite* textFrames,
                           std::vector<TextEditPlan>& plans, TextWriteStatus& status) {
  BackupGuard guard(plans, art, status);
  int32_t applied = 0;
  bool suspended = false;
  try {
    for (TextEditPlan& plan : plans) {
      // Set before the backup, because duplicating the frame already changes the document.
      status.writeAttempted = true;
      MakeBackup(art, textFrames, plan);
    }
    ThrowIfSdkError(HostCall(document, &AIDocumentSuite::SuspendTextReflow), "Suspend text edit reflow");
    suspended = true;
    for (TextEditPlan& plan : plans) WritePlan(textFrames, plan, applied);
    ThrowIfSdkError(HostCall(document, &AIDocumentSuite::ResumeTextReflow), "Resume text edit reflow");
    suspended = false;
  } catch (...) {
    // Recovery reads from the backups, so it has to come before their disposal.
    const bool recovered = Recover(document, textFrames, plans, suspended);
    DisposeTextEditBackups(plans, art, status);
    status.rolledBack = status.writeAttempted && recovered && !status.cleanupFailed;
    // The original error goes on only when recovery and cleanup both succeeded; otherwise this
    // message takes its place and asks for an undo.
    if (!recovered || status.cleanupFailed) RequireOrThrow(false, kRecoveryFailed);
    throw;
  }
  // Done here and not left to the guard, so that a failed cleanup can still be thrown to the
  // caller.
  DisposeTextEditBackups(plans, art, status);
  RequireOrThrow(!status.cleanupFailed, "Text edit backup cleanup failed; inspect artwork and undo");
  return applied;
}

}  // namespace pexa
