// The overlay the last "Show Overlay" asked for: lines, rectangles and labelled texts, drawn by
// the annotator "Pexa Overlay" at every redraw. Kept in the tools' record of the run.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/ai_messages.h"
#include "sdk/suites/ai_annotator_drawer.h"

namespace pexa {

inline constexpr AIRGBColor kOverlayBlue{0, 45000, 65000};
inline constexpr AIRGBColor kOverlayWhite{65535, 65535, 65535};

struct OverlayLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double width = 1;
  AIRGBColor color = kOverlayBlue;
  bool dashed = false;
  bool inView = false;
};

struct OverlayRect {
  double left = 0, top = 0, right = 0, bottom = 0;
  double width = 1;
  AIRGBColor color = kOverlayBlue;
  AIRGBColor fillColor = kOverlayBlue;
  bool filled = false;
  bool dashed = false;
  bool inView = false;
};

struct OverlayText {
  double x = 0, y = 0;
  double size = 12;
  double padding = 4;
  std::string text;
  AIRGBColor color = kOverlayWhite;
  AIRGBColor background = kOverlayBlue;
  bool hasBackground = false;
  bool inView = false;
};

struct OverlayState {
  AIAnnotatorHandle annotator = nullptr;
  bool shown = false;
  std::vector<OverlayLine> lines;
  std::vector<OverlayRect> rects;
  std::vector<OverlayText> texts;
};

// Where each item object of a payload lies (offset, length), in the order their braces close:
// every object nested below the outermost one, at most 32 levels deep; the outermost object
// itself when it holds none. String literals are skipped; a backslash escapes the next byte.
std::vector<std::pair<size_t, size_t>> SplitOverlayItems(std::string_view payload);
// Fills the overlay from the payload; false (with the refusal in `error`) when nothing is drawable.
bool ParseOverlaySpec(const std::string& payload, std::string& error);

}  // namespace pexa
