// Annotator drawers: the host hands one to each draw request; it keeps the drawing state and
// every call made on it, in order.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "sdk/suites/ai_annotator_drawer.h"
#include "simhost/suites/suite_calls.h"

struct AIAnnotatorDrawerOpaque {
  AIRGBColor color{0, 0, 0};
  double lineWidth = 1;
  bool dashed = false;
  double fontSize = 12;
  int32_t fontPreset = 0;
  std::string fontName;
  std::vector<simhost::SuiteCall> calls;
};

namespace simhost {

class Drawings {
 public:
  AIAnnotatorDrawer* NewDrawer();
  bool Known(const AIAnnotatorDrawer* drawer) const;

 private:
  std::vector<std::unique_ptr<AIAnnotatorDrawer>> drawers_;
};

}  // namespace simhost
