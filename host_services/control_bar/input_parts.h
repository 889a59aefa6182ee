// The ids of the parts inside an input group of the control bar (control_bar/input_group.h):
// the group, the controls' tooltips, the menus that open at its arrow and the value shown in its
// field all find a part by them.
#pragma once

namespace pexa {

inline constexpr int kInputCaptionPart = 1;
inline constexpr int kInputFieldPart = 2;  // the number field of a numeric action
inline constexpr int kInputArrowPart = 3;  // presets or options
inline constexpr int kInputApplyPart = 4;  // the apply button, or a choice action's main button

}  // namespace pexa
