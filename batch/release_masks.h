// "Release Masks": clip groups whose mask is a plain axis-parallel rectangle and whose visible
// contents lie inside it (or stick out by at most 0.1 mm and 0.5 %) become ordinary groups and
// lose their mask path, in one named undo step; a failed release is undone. The scan covers the
// whole document; a dry run only reports.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "artwork/geometry/host_geometry.h"
#include "core/suites/scoped_suite.h"
#include "sdk/suites/ai_text_frame.h"
#include "core/suites/suite_handles.h"
#include "core/suites/suite_ref.h"
#include "core/text_engine/text_engine_suites.h"

namespace pexa {

inline constexpr double kMaskEdgeTolerancePt = 0.28346456692913385;  // 0.1 mm
inline constexpr double kMaskEdgeToleranceRatio = 0.005;

struct OptionalRect {
  HostRect rect{};
  bool empty = true;
  static OptionalRect Of(const HostRect& r) { return {r, false}; }
  void Union(const OptionalRect& other);
};

// The text engine and the Text Frame suite, acquired the first time a text is examined.
struct TextFrameTools {
  explicit TextFrameTools(const SPBasicSuite* basic);
  bool IsBlankPointText(AIArtHandle text) const;
  bool IsMeasurablePointText(AIArtHandle text) const;
  const AITextFrameSuite* Frames() const { return textFrame.As<AITextFrameSuite>(); }

  TextEngineSuites engine;
  ScopedSuite textFrame;
};

struct ReleaseMasksContext {
  explicit ReleaseMasksContext(const SPBasicSuite* basic);
  const AIArtSuite* Art() const { return art.art; }
  TextFrameTools& Text();

  const SPBasicSuite* basic;
  std::unique_ptr<TextFrameTools> text;
  std::map<AIArtHandle, HostRect> measuredText;
  ArtSuiteRef art;
  PathSuiteRef path;
  DocumentSuiteRef document;
  UndoSuiteRef undo;
  IsolationModeSuiteHandle isolation;
  ScopedSuite layer;
  ScopedSuite group;
  ScopedSuite pathStyle;
  ScopedSuite artStyle;
  ScopedSuite mask;
};

struct MaskCandidate {
  AIArtHandle group = nullptr;
  AIArtHandle mask = nullptr;
  AIArtHandle secondChild = nullptr;
  bool approximate = false;
};

struct MaskScan {
  std::vector<MaskCandidate> candidates;
  int64_t visited = 0;
  int64_t retained = 0;
  int64_t skipped = 0;
  std::map<AIArtHandle, OptionalRect> boundsCache;
  int64_t contentCount = 0;
  std::map<std::string, int64_t> reasons;
  std::vector<std::string> details;
  std::set<AIArtHandle> pendingText;
  std::set<AIArtHandle> candidateGroups;
  int64_t approximateCount = 0;
  void Reject(const std::string& reason, const std::string& detail);
};

MaskScan ScanDocumentMasks(ReleaseMasksContext& context);
void ReleaseMaskCandidates(ReleaseMasksContext& context, MaskScan& scan);
std::vector<AIArtHandle> CollectGroupChildren(const ReleaseMasksContext& context, AIArtHandle group);

bool CheckClipGroup(ReleaseMasksContext& context, AIArtHandle group, const std::vector<AIArtHandle>& children,
                    MaskCandidate& candidate, std::string& reason, std::string& detail);
bool CheckMaskPath(ReleaseMasksContext& context, AIArtHandle mask, std::string& reason, std::string& detail);
bool IsAppearancePlain(ReleaseMasksContext& context, AIArtHandle art, std::string* detail);
bool AreContentsInsideMask(ReleaseMasksContext& context, const std::vector<AIArtHandle>& children,
                           MaskCandidate& candidate, MaskScan& scan, std::string& reason, std::string& detail,
                           bool toleranceAllowed);
bool IsNearlyInside(const HostRect& mask, const HostRect& content);
HostRect ReadFullBounds(const ReleaseMasksContext& context, AIArtHandle art, int32_t flags);
OptionalRect ComputeContentBounds(ReleaseMasksContext& context, AIArtHandle art, MaskScan& scan, int depth);

bool IsTextAppearancePlain(ReleaseMasksContext& context, AIArtHandle text);
bool IsBlankText(ReleaseMasksContext& context, AIArtHandle text);
void QueueOverflowingText(ReleaseMasksContext& context, AIArtHandle art, const HostRect& mask, MaskScan& scan,
                          int depth);
// Outlines the text, reads their bounds, deletes them and checks that they are gone.
void MeasureTextGlyphs(ReleaseMasksContext& context, AIArtHandle text);

}  // namespace pexa
