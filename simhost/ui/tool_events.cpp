#include "simhost/ui/tool_events.h"

#include "platform/win32.h"
#include "simhost/messages.h"
#include "simhost/suites/tools.h"
#include "simhost/ui/user_input.h"

namespace simhost {
namespace {

constexpr LPARAM kRepeatBit = LPARAM{1} << 30;
constexpr LPARAM kKeyUpBits = (LPARAM{1} << 31) | (LPARAM{1} << 30);

const char* KeyMessageName(UINT message) {
  switch (message) {
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_KEYUP: return "WM_KEYUP";
    case WM_CHAR: return "WM_CHAR";
    default: return nullptr;
  }
}

ASErr ToTool(Host& host, AIToolHandle tool, const char* selector) {
  // The host's own tools need no message, nor does a host without a plug-in.
  if (tool == nullptr || tool->plugin == nullptr || !host.Loaded()) return kNoErr;
  ToolEvent event;
  event.tool = tool;
  event.cursor = host.Service<CanvasInput>().last;
  return SendToolMessage(host, selector, event);
}

}  // namespace

ASErr PickTool(Host& host, AIToolHandle tool) {
  Tools& tools = host.Service<Tools>();
  if (!tools.Known(tool)) return kBadParameterCode;
  const AIToolHandle old = tools.selected();
  if (old == tool) return ToTool(host, tool, "AI Reselect");
  (void)ToTool(host, old, "AI Deselect");  // the old tool's answer does not stop the pick
  tools.Select(tool);
  return ToTool(host, tool, "AI Select");
}

ASErr EditToolOptions(Host& host, AIToolHandle tool) {
  if (!host.Service<Tools>().Known(tool)) return kBadParameterCode;
  return ToTool(host, tool, "AI Edit Options");
}

ASErr SendMouse(Host& host, MouseAction action, AIRealPoint at, bool shift) {
  CanvasInput& input = host.Service<CanvasInput>();
  input.last = at;
  ToolEvent event;
  event.tool = host.Service<Tools>().selected();
  event.cursor = at;
  event.modifiers = shift ? kToolModifierShift : 0;
  if (action == MouseAction::kDown) {
    input.buttonDown = true;
    HoldKey(VK_LBUTTON, true);
  }
  if (shift) HoldKey(VK_SHIFT, true);
  static constexpr const char* kSelectors[] = {"AI Track Cursor", "AI Mouse Down", "AI Mouse Drag", "AI Mouse Up"};
  if (action == MouseAction::kUp) {
    input.buttonDown = false;
    HoldKey(VK_LBUTTON, false);
  }
  const ASErr code = SendToolMessage(host, kSelectors[static_cast<int>(action)], event);
  if (shift) HoldKey(VK_SHIFT, false);
  return code;
}

void TypeCanvasKey(Host& host, int virtualKey, int character, bool repeat) {
  CanvasInput& input = host.Service<CanvasInput>();
  PostMessageW(nullptr, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 1 | (repeat ? kRepeatBit : 0));
  if (character != 0) PostMessageW(nullptr, WM_CHAR, static_cast<WPARAM>(character), 1 | (repeat ? kRepeatBit : 0));
  PostMessageW(nullptr, WM_KEYUP, static_cast<WPARAM>(virtualKey), 1 | kKeyUpBits);
  MSG message;
  // Only the key messages: the host's own (painting, timers) stay for its loop.
  while (PeekMessageW(&message, nullptr, WM_KEYDOWN, WM_CHAR, PM_REMOVE)) {
    if (const char* name = KeyMessageName(message.message))
      input.keysSeen.push_back(std::string(name) + " " + std::to_string(message.wParam));
  }
}

}  // namespace simhost
