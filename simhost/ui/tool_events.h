// The user at the canvas: picking a tool (the old tool's plug-in gets "AI Deselect", the new
// one's "AI Select", or "AI Reselect" when it was already picked; inside whatever message picked
// it), a double click on a tool's icon ("AI Edit Options"), the mouse with the primary button
// held from its press to its release, and keys typed into the canvas, through the UI thread's
// queue and its message hooks. The key messages that reach the host (that no hook swallowed)
// are kept in order.
#pragma once
#include <string>
#include <vector>

#include "sdk/ai_messages.h"
#include "simhost/host.h"

namespace simhost {

struct CanvasInput {
  AIRealPoint last{0, 0};
  bool buttonDown = false;
  // "WM_KEYDOWN 69", "WM_CHAR 101", ... as the host received them.
  std::vector<std::string> keysSeen;
};

// 'PARM' for a tool the host does not know; else what the plug-in answered the select.
ASErr PickTool(Host& host, AIToolHandle tool);
ASErr EditToolOptions(Host& host, AIToolHandle tool);

enum class MouseAction { kMove, kDown, kDrag, kUp };
// To the selected tool: "AI Track Cursor" for a move, then "AI Mouse Down", "AI Mouse Drag" or
// "AI Mouse Up"; Shift is held in the key state and the modifiers while the message runs.
ASErr SendMouse(Host& host, MouseAction action, AIRealPoint at, bool shift);

// A key typed into the canvas: its key-down (with the repeat bit when asked), its character
// when it has one, its key-up, each taken off the queue through the hooks.
void TypeCanvasKey(Host& host, int virtualKey, int character, bool repeat);

}  // namespace simhost
