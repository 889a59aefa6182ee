/*
 * Turns a feature patch into text engine calls and undoes them if something goes wrong.
 * ParseCharFeaturePatch checks the JSON, Features builds the set to write, and HeldBy tests what
 * the engine reports afterwards. ApplyTextFormatBatch works in a fixed order: back up, suspend
 * reflow, write, read back, resume. A failure after the suspension goes to one handler that
 * restores, resumes and records the outcome in the shared TextWriteStatus.
 */
#include "text/operations/text_format.h"

#include <cmath>
#include <exception>

#include "core/errors.h"
#include "core/json/json_request.h"
#include "core/suites/host_call.h"
#include "text/frames/text_frames.h"

namespace pexa {

namespace {

constexpr double kFeatureTolerance = 1e-6;

bool Near(std::optional<double> held, double wanted) {
  return held.has_value() && std::fabs(*held - wanted) <= kFeatureTolerance;
}

// Holds one code point, so start and end are one or two UTF-16 units apart. A single read over a
// mixed range would leave the differing features unassigned and lose them.
struct TextFormatBackup {
  AIArtHandle art = nullptr;
  int32_t start = 0;
  int32_t end = 0;
  ATE::ICharFeatures local;
};

}  // namespace

ATE::ICharFeatures CharFeaturePatch::Features() const {
  ATE::ICharFeatures f = ATE::ICharFeatures::Empty();
  if (tracking) f.SetTracking(*tracking);
  if (size) f.SetFontSize(*size);
  if (horizontalScale) f.SetHorizontalScale(*horizontalScale);
  if (verticalScale) f.SetVerticalScale(*verticalScale);
  if (leading) {
    f.SetAutoLeading(false);
    f.SetLeading(*leading);
  }
  if (baselineShift) f.SetBaselineShift(*baselineShift);
  if (rotation) f.SetCharacterRotation(*rotation);
  return f;
}

bool CharFeaturePatch::HeldBy(const ATE::ICharFeatures& local) const {
  if (tracking && local.GetTracking() != tracking) return false;
  if (size && !Near(local.GetFontSize(), *size)) return false;
  if (horizontalScale && !Near(local.GetHorizontalScale(), *horizontalScale)) return false;
  if (verticalScale && !Near(local.GetVerticalScale(), *verticalScale)) return false;
  if (leading && (local.GetAutoLeading() != std::optional<bool>(false) || !Near(local.GetLeading(), *leading)))
    return false;
  if (baselineShift && !Near(local.GetBaselineShift(), *baselineShift)) return false;
  if (rotation && !Near(local.GetCharacterRotation(), *rotation)) return false;
  return true;
}

CharFeaturePatch ParseCharFeaturePatch(const JsonValue& set) {
  RequireOnlyKeys(set, "tracking|size|horizontalScale|verticalScale|leading|baselineShift|rotation");
  RequireOrThrow(!set.members.empty(), "Empty text feature patch");
  CharFeaturePatch p;
  if (HasMember(set, "tracking")) p.tracking = ReadTextIntegerField(set, "tracking", -1000, 10000);
  if (HasMember(set, "size")) p.size = ReadTextNumberField(set, "size", 0.1, 1296);
  // The request gives percent and the engine takes a factor: 150 becomes 1.5.
  if (HasMember(set, "horizontalScale")) p.horizontalScale = ReadTextNumberField(set, "horizontalScale", 1, 1000) / 100;
  if (HasMember(set, "verticalScale")) p.verticalScale = ReadTextNumberField(set, "verticalScale", 1, 1000) / 100;
  if (HasMember(set, "leading")) p.leading = ReadTextNumberField(set, "leading", 0.1, 1296);
  if (HasMember(set, "baselineShift")) p.baselineShift = ReadTextNumberField(set, "baselineShift", -1296, 1296);
  if (HasMember(set, "rotation")) p.rotation = ReadTextNumberField(set, "rotation", -360, 360);
  return p;
}

int32_t ApplyTextFormatBatch(const AIDocumentSuite* document, const AITextFrameSuite* textFrames,
                             const std::vector<TextFormatItem>& batch, TextWriteStatus& status) {
  // Filled before the suspension and the first write, so a failed read here leaves nothing to
  // restore or resume.
  std::vector<TextFormatBackup> backups;
  for (const TextFormatItem& item : batch)
    for (int32_t i = item.start; i < item.end;) {
      const int32_t j = NextUtf16Index(*item.text, i);
      backups.push_back({item.art, i, j, GetFrameSubRange(textFrames, item.art, i, j).GetUniqueLocalCharFeatures()});
      i = j;
    }

  ThrowIfSdkError(HostCall(document, &AIDocumentSuite::SuspendTextReflow), "Suspend text reflow");
  bool suspended = true;
  try {
    for (const TextFormatItem& item : batch) {
      // Set before the call, since a write that throws may already have changed part of the range.
      status.writeAttempted = true;
      GetFrameSubRange(textFrames, item.art, item.start, item.end).ReplaceOrAddLocalCharFeatures(item.patch.Features());
    }
    // Read back: an engine that answered success but kept a feature is caught here.
    for (const TextFormatItem& item : batch)
      RequireOrThrow(item.patch.HeldBy(GetFrameSubRange(textFrames, item.art, item.start, item.end)
                                           .GetUniqueLocalCharFeatures()),
                     "Text format verification failed");
    ThrowIfSdkError(HostCall(document, &AIDocumentSuite::ResumeTextReflow), "Resume text reflow");
    suspended = false;
  } catch (...) {
    bool failed = false;
    if (status.writeAttempted)
      for (const TextFormatBackup& b : backups) {
        // Each code point has its own try, so one failure does not keep the others from being
        // restored.
        try {
          // Sets the whole local set, so features the patch added go away too; the merging call
          // used for the write would keep them.
          GetFrameSubRange(textFrames, b.art, b.start, b.end).SetLocalCharFeatures(b.local);
        } catch (...) {
          failed = true;
        }
      }
    // Still true when the resume above was the step that failed; it is then tried once more.
    if (suspended && HostCall(document, &AIDocumentSuite::ResumeTextReflow) != kNoErr) failed = true;
    status.rolledBack = status.writeAttempted && !failed;
    if (failed) RequireOrThrow(false, "Text format rollback/reflow failed; undo required");
    throw;
  }
  return static_cast<int32_t>(batch.size());
}

}  // namespace pexa
