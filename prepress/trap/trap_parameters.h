// The "input" of a Trap Workflow generate: output layer name, the numeric trap settings (lengths
// in millimetres, percentages as fractions, as parsed) and the sampling switches, checked whole
// before the run touches the document. The first rule broken throws a runtime error with its
// message; nothing of a failed parse is kept.
#pragma once
#include <string>

#include "core/json/json_value.h"
#include "prepress/params/underbase_params.h"
#include "prepress/trap/trap_settings.h"

namespace pexa {

struct TrapParameters {
  std::string name = "陷印";
  TrapSettings settings;
  bool sampled = false;
  bool imageInternal = false;
  ImageBackgroundParams imageBackground;
};

TrapParameters ParseTrapParameters(const JsonValue& input);

}  // namespace pexa
