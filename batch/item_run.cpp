/*
 * Holds the suites of an items run, checks that the objects found are the ones the request
 * describes, and turns an item's transform into a matrix for the host. Acquire has to succeed
 * first, because ProveItemTargets reads through the suites. The proof narrows step by step: find
 * the targets, compare their number with the items, then compare the sides. Targets and items are
 * paired by index, so the order of both lists matters.
 */
#include "batch/item_run.h"

#include <cmath>
#include <cstdio>
#include <locale>
#include <sstream>

#include "artwork/art/clip_bounds.h"
#include "artwork/masks/opacity_masks.h"
#include "artwork/selection/top_level_selection.h"
#include "batch/tagged_targets.h"
#include "core/log.h"
#include "core/suites/suite_acquire.h"

namespace pexa {
namespace {

constexpr double kBoundsTolerance = 0.05;

}  // namespace

// Runs after a partial Acquire as well; members it did not reach are still null then. The basic
// suite has to outlive this object.
ItemRunSuites::~ItemRunSuites() {
  ReleaseSuite(basic_, kAIMaskSuite, kAIMaskSuiteVersion, &mask_);
  ReleaseSuite(basic_, kAITransformArtSuite, kAITransformArtSuiteVersion, &transform_);
  ReleaseSuite(basic_, kAIMdMemorySuite, kAIMdMemorySuiteVersion, &memory_);
  ReleaseSuite(basic_, kAIMatchingArtSuite, kAIMatchingArtSuiteVersion, &matching_);
  ReleaseHeldSuite(basic_, kAIArtSuite, kAIArtSuiteVersion19, &art_);
}

ASErr ItemRunSuites::Acquire(bool* maskFailed) {
  *maskFailed = false;
  if (ASErr code = AcquireHeldSuite(basic_, kAIArtSuite, kAIArtSuiteVersion19, &art_)) return code;
  if (ASErr code = AcquireSuite(basic_, kAIMatchingArtSuite, kAIMatchingArtSuiteVersion, &matching_)) return code;
  if (ASErr code = AcquireSuite(basic_, kAIMdMemorySuite, kAIMdMemorySuiteVersion, &memory_)) return code;
  if (ASErr code = AcquireSuite(basic_, kAITransformArtSuite, kAITransformArtSuiteVersion, &transform_)) return code;
  // Acquired last, so a true maskFailed also means that the other four suites are held.
  if (ASErr code = AcquireSuite(basic_, kAIMaskSuite, kAIMaskSuiteVersion, &mask_)) {
    *maskFailed = true;
    return code;
  }
  return kNoErr;
}

ASErr ProveItemTargets(const ItemRunSuites& suites, const char* logName, const std::string& payload,
                       const std::vector<const double*>& itemBounds, const std::vector<AIArtHandle>* preset,
                       std::vector<AIArtHandle>* targets, std::string& text, bool* proven) {
  *proven = false;
  // Preset targets bypass the selection and the tag lookup, but still go through the count and
  // bounds checks below.
  if (preset != nullptr) {
    *targets = *preset;
  } else if (ASErr code = CollectSelectedTopLevelArt(suites.Art(), suites.Matching(), suites.Memory(), targets)) {
    return code;
  }
  LogValue((std::string(logName) + " selected").c_str(), static_cast<int32_t>(targets->size()));
  // The lookup gets the selection through `targets` and may narrow it. Its failure becomes a
  // refusal with a text, whereas a failed collection above is returned as a host code.
  if (preset == nullptr &&
      SelectTaggedTargets(suites.Basic(), suites.Art(), payload, itemBounds.size(), targets) != kNoErr) {
    text = "选区校验失败：无法确认编组内目标对象";
    return kNoErr;
  }
  if (targets->empty()) {
    text = "请先选择对象";
    return kNoErr;
  }
  // Has to precede the loop, which indexes itemBounds by the number of targets.
  if (targets->size() != itemBounds.size()) {
    char line[160];
    std::snprintf(line, sizeof line, "%s selection count mismatch: selected %d, items %d", logName,
                  static_cast<int>(targets->size()), static_cast<int>(itemBounds.size()));
    WriteLogLine(line);
    text = "选区校验失败：选区对象数与条目数不一致";
    return kNoErr;
  }
  for (size_t j = 0; j < targets->size(); ++j) {
    AIRealRect r{};
    if (ASErr code = GetArtBoundsClipAware(suites.Art(), (*targets)[j], &r)) return code;
    const double native[4] = {r.left, r.top, r.right, r.bottom};
    const double* expected = itemBounds[j];
    bool same = true;
    // The negated comparison makes a NaN on either side a mismatch, which a plain > would let
    // pass. Against an expected 100, 100.04 passes and 100.06 does not.
    for (int side = 0; side < 4; ++side)
      if (!(std::fabs(native[side] - expected[side]) <= kBoundsTolerance)) same = false;
    if (!same) {
      char line[256];
      std::snprintf(line, sizeof line,
                    "%s bounds mismatch item %d: native [%.4f,%.4f,%.4f,%.4f] expected [%.4f,%.4f,%.4f,%.4f]", logName,
                    static_cast<int>(j), native[0], native[1], native[2], native[3], expected[0], expected[1],
                    expected[2], expected[3]);
      WriteLogLine(line);
      text = "选区校验失败：对象边界与预期不一致";
      return kNoErr;
    }
  }
  WriteLogLine((std::string(logName) + " bounds verified").c_str());
  *proven = true;
  return kNoErr;
}

ASErr ItemMatrixForHost(const SPBasicSuite* basic, const ItemTransform& t, const double bounds[4], AIRealMatrix* out) {
  double px = 0, py = 0;
  ItemPivot(t, bounds, &px, &py);
  const AIRealMatrix matrix = MakeItemTransform(t, px, py);
  if (!IsFiniteMatrix(matrix)) return kBadParameterCode;
  AIRealMatrix user{};
  if (ASErr code = SoftenTransformMatrix(basic, matrix, &user)) return code;
  // Checked again because the conversion yields new numbers. The caller's matrix is written after
  // both checks, so a failure leaves it as it was.
  if (!IsFiniteMatrix(user)) return kBadParameterCode;
  *out = user;
  return kNoErr;
}

std::string BoundsText(const AIRealRect& r) {
  std::ostringstream out;
  // Under a locale with a decimal comma 1.5 would come out as 1,5 and read as two members of the
  // array.
  out.imbue(std::locale::classic());
  out.precision(8);
  out << '[' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << ']';
  return out.str();
}

}  // namespace pexa
