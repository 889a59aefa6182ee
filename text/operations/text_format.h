// The "format" mode of Text Operations: character features patched onto ranges inside one
// suspension of the host's text reflow. Each code point's local features are kept first; after
// the writes every range is read back, and any failure puts every code point's features back.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json/json_value.h"
#include "core/text_engine/ate_wrappers.h"
#include "sdk/suites/ai_document.h"
#include "sdk/suites/ai_text_frame.h"
#include "text/operations/text_write_status.h"

namespace pexa {

// The features a "set" object names; the others stay unassigned and are left as they are.
struct CharFeaturePatch {
  std::optional<int32_t> tracking;
  std::optional<double> size;
  std::optional<double> horizontalScale;  // a factor: 1 is 100 %
  std::optional<double> verticalScale;
  std::optional<double> leading;          // also turns auto leading off
  std::optional<double> baselineShift;
  std::optional<double> rotation;         // degrees

  ATE::ICharFeatures Features() const;
  // Whether every patched feature is assigned in `local` with the patch's value (within 1e-6).
  bool HeldBy(const ATE::ICharFeatures& local) const;
};

// Throws "Empty text feature patch", "Unknown field: ", "Invalid text field: " and
// "Text offsets/tracking must be integers", keys checked in table order.
CharFeaturePatch ParseCharFeaturePatch(const JsonValue& set);

struct TextFormatItem {
  AIArtHandle art = nullptr;
  int32_t start = 0;
  int32_t end = 0;
  CharFeaturePatch patch;
  const std::u16string* text = nullptr;  // the target's text
};

// Applies a non-empty batch; the number of items. Throws the first failure when everything was
// restored, else "Text format rollback/reflow failed; undo required".
int32_t ApplyTextFormatBatch(const AIDocumentSuite* document, const AITextFrameSuite* textFrames,
                             const std::vector<TextFormatItem>& batch, TextWriteStatus& status);

}  // namespace pexa
