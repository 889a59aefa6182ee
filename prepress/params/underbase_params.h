// The options of Underbase Workflow and Bleed Outline as one record: Bleed Outline fills only its
// outline style and width, and a default record configures Trap Workflow's outline engine.
// Lengths are millimetres, percentages 0 to 100, as the panel sends them.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace pexa {

// Removal of an image's white background.
struct ImageBackgroundParams {
  bool enabled = false;
  double tolerance = 2;
  std::string mode = "all";  // "all" or "edge"
};

struct UnderbaseParams {
  std::string name = "白墨";
  std::string spot = "White";
  std::string filter = "none";      // "none", "exclude" or "only"
  std::string position = "top";     // "top" or "bottom"
  std::string color = "spot";       // "spot", "cyan" or "black"
  std::string toneSource = "appearance";  // "alpha" or "appearance"
  std::string craft;                // "white", "uv", "foil", "emboss", or empty
  bool hasPlate = false;
  bool hasToneSource = false;
  bool hasUvEffects = false;
  bool hasReverse = false;
  bool hasUvQuality = false;
  bool hasWhiteQuality = false;
  double uvOpacityThreshold = 100;
  double uvSmoothing = 0.05;
  double uvMinArea = 0.01;
  double whiteSmoothing = 0.32;
  double whiteMinArea = 0.09;
  double offset = -0.2;
  double miter = 4;
  double tolerance = 2;
  double dpi = 600;
  double width = 0;  // above 0 only in a Bleed Outline record
  int32_t join = 0;  // 0 round, 1 bevel, 2 miter
  bool overprint = true;
  bool whiteVector = false;
  bool whiteImage = false;
  bool tone = false;
  std::array<double, 4> ink{0, 0, 0, 100};  // C, M, Y, K in percent
  ImageBackgroundParams imageBackground;
};

}  // namespace pexa
