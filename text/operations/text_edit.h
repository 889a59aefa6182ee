// The "editCheck" and "edit" modes of Text Operations: ranges of frames replaced by new text.
// Plans are built and checked before anything is written; each edited frame gets a verified
// backup duplicate (directly above it, deselected) that recovery copies back from, and every
// backup is deleted again on every path.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/sp_basic.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_document.h"
#include "sdk/suites/ai_text_frame.h"
#include "text/frames/text_targets.h"
#include "text/operations/text_write_status.h"

namespace pexa {

inline constexpr size_t kMaxTextEditRanges = 1200;
inline constexpr int64_t kMaxEditedCharacters = 12000;
inline constexpr int kMaxTextLayerNesting = 128;

struct TextEdit {
  int32_t start = 0;
  int32_t end = 0;
  std::u16string text;
};

struct TextEditPlan {
  AIArtHandle art = nullptr;
  std::vector<TextEdit> edits;  // highest start first
  std::u16string oldText;
  std::u16string newText;
  AIArtHandle backup = nullptr;
  bool touched = false;
};

// Each target's layer and its parents visible and unlocked ("Text layer is hidden or locked").
void CheckEditedTextLayers(const SPBasicSuite* basic, const AIArtSuite* art, const std::vector<TextTarget>& targets);
// Validation only; throws the text of the first refused edit.
std::vector<TextEditPlan> BuildTextEditPlans(const std::vector<TextTarget>& targets);
// The number of edits applied; throws the first failure after recovery, or the recovery and
// cleanup texts.
int32_t ApplyTextEditPlans(const AIArtSuite* art, const AIDocumentSuite* document, const AITextFrameSuite* textFrames,
                           std::vector<TextEditPlan>& plans, TextWriteStatus& status);
// Deletes every backup still held; a failed deletion sets cleanupFailed. Each handle is cleared.
void DisposeTextEditBackups(std::vector<TextEditPlan>& plans, const AIArtSuite* art, TextWriteStatus& status);

}  // namespace pexa
