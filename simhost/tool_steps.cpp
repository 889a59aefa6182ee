// The steps of the user at the canvas: picking a tool, its options, the mouse and keys.
#include <cmath>
#include <string>

#include "platform/win32.h"
#include "simhost/steps.h"
#ifndef _WIN32
#include "simhost/render/view_png.h"
#endif
#include "simhost/suites/tools.h"
#include "simhost/suites/views.h"
#include "simhost/ui/annotators.h"
#include "simhost/ui/tool_events.h"

namespace simhost {
namespace {
[[noreturn]] void Malformed(int lineNumber, const std::string& why) {
  throw StepError("step " + std::to_string(lineNumber) + ": " + why);
}

// Only the named members.
void OnlyMembers(const Json& step, std::initializer_list<const char*> allowed, int lineNumber, const char* form) {
  for (const auto& [key, value] : step.AsObject()) {
    bool known = false;
    for (const char* name : allowed) known = known || key == name;
    if (!known) Malformed(lineNumber, form);
  }
}
}  // namespace

void StepRunner::RunTool(const Json& step, int lineNumber) {
  const bool options = step.Find("toolOptions") != nullptr;
  const char* kind = options ? "toolOptions" : "tool";
  if (step.AsObject().size() != 1) Malformed(lineNumber, std::string("a ") + kind + " step has no other member");
  const Json& name = *step.Find(kind);
  const AIToolHandle tool = name.IsString() ? host_.Service<Tools>().Find(name.AsString()) : nullptr;
  if (tool == nullptr) Malformed(lineNumber, std::string("\"") + kind + "\" names a tool of the host");
  options ? EditToolOptions(host_, tool) : PickTool(host_, tool);
}

void StepRunner::RunMouse(const Json& step, int lineNumber) {
  const char* form = R"("mouse" is {"mouse": "move"|"down"|"drag"|"up", "at": [x, y], "shift": bool})";
  OnlyMembers(step, {"mouse", "at", "shift"}, lineNumber, form);
  const Json& action = *step.Find("mouse");
  const Json* at = step.Find("at");
  const Json* shift = step.Find("shift");
  if (!action.IsString() || at == nullptr || !at->IsArray() || at->AsArray().size() != 2 ||
      (shift != nullptr && !shift->IsBool()))
    Malformed(lineNumber, form);
  for (const Json& c : at->AsArray())
    if (!c.IsNumber() || !std::isfinite(c.AsNumber())) Malformed(lineNumber, form);
  const std::string& name = action.AsString();
  MouseAction kind;
  if (name == "move") {
    kind = MouseAction::kMove;
  } else if (name == "down") {
    kind = MouseAction::kDown;
  } else if (name == "drag") {
    kind = MouseAction::kDrag;
  } else if (name == "up") {
    kind = MouseAction::kUp;
  } else {
    Malformed(lineNumber, form);
  }
  SendMouse(host_, kind, AIRealPoint{at->AsArray()[0].AsNumber(), at->AsArray()[1].AsNumber()},
            shift != nullptr && shift->AsBool());
}

void StepRunner::RunKey(const Json& step, int lineNumber) {
  const char* form = R"("key" is {"key": "E"|"Escape", "repeat": bool})";
  OnlyMembers(step, {"key", "repeat"}, lineNumber, form);
  const Json& key = *step.Find("key");
  const Json* repeat = step.Find("repeat");
  if (!key.IsString() || (repeat != nullptr && !repeat->IsBool())) Malformed(lineNumber, form);
  if (key.AsString() == "E") {
    TypeCanvasKey(host_, 'E', 'e', repeat != nullptr && repeat->AsBool());
  } else if (key.AsString() == "Escape") {
    TypeCanvasKey(host_, VK_ESCAPE, 27, repeat != nullptr && repeat->AsBool());
  } else {
    Malformed(lineNumber, form);
  }
}

void StepRunner::RunView(const Json& step, int lineNumber) {
  const char* form = R"("view" is {"view": {"zoom": Z, "scroll": [DX, DY]}})";
  if (step.AsObject().size() != 1 || !step.Find("view")->IsObject()) Malformed(lineNumber, form);
  const Json& view = *step.Find("view");
  OnlyMembers(view, {"zoom", "scroll"}, lineNumber, form);
  double zoom = host_.HasDocument() && host_.Service<Views>().Nth(0) ? host_.Service<Views>().Nth(0)->zoom : 1;
  double dx = 0, dy = 0;
  if (const Json* z = view.Find("zoom")) {
    if (!z->IsNumber()) Malformed(lineNumber, form);
    zoom = z->AsNumber();
  }
  if (const Json* scroll = view.Find("scroll")) {
    if (!scroll->IsArray() || scroll->AsArray().size() != 2 || !scroll->AsArray()[0].IsNumber() ||
        !scroll->AsArray()[1].IsNumber())
      Malformed(lineNumber, form);
    dx = scroll->AsArray()[0].AsNumber();
    dy = scroll->AsArray()[1].AsNumber();
  }
  if (!ScrollOrZoomView(host_, 0, zoom, dx, dy)) Malformed(lineNumber, "no view to change, or a zoom not above 0");
}

void StepRunner::RunWriteView(const Json& step, int lineNumber) {
  if (step.AsObject().size() != 1) Malformed(lineNumber, "a writeView step has no other member");
  const Json& name = *step.Find("writeView");
  const std::string text = name.IsString() ? name.AsString() : "";
  // A plain name only, as writeDocument takes it.
  const bool plain = text.size() > 4 && text.compare(text.size() - 4, 4, ".png") == 0 &&
                     text.find_first_of("/\\:") == std::string::npos && text.find('\0') == std::string::npos &&
                     text[0] != '.';
  if (!plain) Malformed(lineNumber, "\"writeView\" must be a file name ending in .png");
#ifdef _WIN32
  Malformed(lineNumber, "\"writeView\" needs the renderer, which the Windows build does not have");
#else
  if (!WriteViewPng(host_, outputFolder_ + "/" + text)) Malformed(lineNumber, "no view to write, or the file failed");
#endif
}

void StepRunner::RunRulerOrigin(const Json& step, int lineNumber) {
  constexpr char kForm[] = "\"rulerOrigin\" is [x, y] in artwork coordinates, with a document open";
  if (step.AsObject().size() != 1) Malformed(lineNumber, "a rulerOrigin step has no other member");
  const Json& at = *step.Find("rulerOrigin");
  if (!at.IsArray() || at.AsArray().size() != 2 || !at.AsArray()[0].IsNumber() || !at.AsArray()[1].IsNumber() ||
      !std::isfinite(at.AsArray()[0].AsNumber()) || !std::isfinite(at.AsArray()[1].AsNumber()) || !host_.HasDocument())
    Malformed(lineNumber, kForm);
  Point& origin = host_.CurrentDocument().rulerOrigin();
  origin.x = at.AsArray()[0].AsNumber();
  origin.y = at.AsArray()[1].AsNumber();
  host_.Notify("AI Document Ruler Origin Changed Notifier");
}

}  // namespace simhost
