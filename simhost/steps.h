// Step lists (JSON Lines) that pexa-host runs through the plug-in.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "simhost/host.h"
#include "simhost/json.h"

namespace simhost {

struct StepError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Runs steps and collects what they produced. A step is one JSON object with one kind: "script"
// (with "request" or "requestText"), "select", "notify", "tick", "advanceClock", "document",
// "undo", "redo", "writeDocument", "menu", "menuUpdate", "controlBar", "tool", "toolOptions",
// "mouse", "key", "view", "writeView", "rulerOrigin" or "liveEdit".
class StepRunner {
 public:
  explicit StepRunner(Host& host) : host_(host) {}
  // Runs one line of a step file; throws StepError for a malformed step.
  void Run(const std::string& line, int lineNumber);
  // One {"selector","code","reply"} object per script step, as JSON Lines.
  const std::vector<std::string>& Replies() const { return replies_; }
  // Where {"writeDocument": "NAME.json"} steps write (the current folder until set).
  void SetOutputFolder(std::string folder) { outputFolder_ = std::move(folder); }

 private:
  // In a script step's request text, "${hostSession}" stands for the "hostSession" of the latest
  // reply whose "data" carried one (a panel learns it from its subscribe reply).
  void RunScript(const Json& step, int lineNumber);
  // {"select": ["name", ...]}: the art of those names (each with what it contains, as the host
  // selects a whole object) becomes the whole selection. A name no art has is refused.
  void RunSelect(const Json& step, int lineNumber);
  // {"notify": "AI ... Notifier"}: the host sends that notification to every notifier of the type.
  void RunNotify(const Json& step, int lineNumber);
  // {"tick": N}: N host timer ticks (1 to 100000).
  void RunTick(const Json& step, int lineNumber);
  // {"advanceClock": MS}: the tick clock (GetTickCount64) moves on by MS milliseconds.
  void RunAdvanceClock(const Json& step, int lineNumber);
  // {"document": "new"} opens a new document beside the others; {"document": "close"} closes the
  // current one (refused when none is open).
  void RunDocument(const Json& step, int lineNumber);
  // {"undo": true} and {"redo": true}: the host's Undo and Redo menu commands on the current
  // document (a step with nothing to undo or redo does nothing).
  void RunUndo(const Json& step, int lineNumber);
  void RunRedo(const Json& step, int lineNumber);
  void RunHistory(const Json& step, int lineNumber, bool redo);
  // {"writeDocument": "NAME.json"}: the document's JSON as it is now, into the output folder; the
  // name is a plain file name ending in ".json". Compact, or indented with "pretty": true.
  void RunWriteDocument(const Json& step, int lineNumber);
  // {"menu": "item name"}: the user picks the host menu item of that name ("AI Go");
  // {"menuUpdate": "item name"}: the host asks its owner to refresh it ("AI Update").
  void RunMenu(const Json& step, int lineNumber);
  // {"controlBar": {"click": ID}}, {"focus": ID}, {"type": ID, "text": TEXT} (the focus then
  // leaves the control) or {"resize": WIDTH}: the user at the plug-in's control bar; refused
  // where the bar or the control does not exist.
  void RunControlBar(const Json& step, int lineNumber);
  // {"tool": NAME}: the user picks the tool of that name; {"toolOptions": NAME}: double-clicks
  // its icon (simhost/ui/tool_events.h).
  void RunTool(const Json& step, int lineNumber);
  // {"mouse": "move"|"down"|"drag"|"up", "at": [x, y], "shift": bool}: the mouse over the
  // canvas with the selected tool, in artwork coordinates; the button is held from down to up.
  void RunMouse(const Json& step, int lineNumber);
  // {"key": "E"|"Escape", "repeat": bool}: a key typed into the canvas.
  void RunKey(const Json& step, int lineNumber);
  // {"view": {"zoom": Z, "scroll": [DX, DY]}}: the user zooms the first view and scrolls it by
  // whole view pixels (both optional; the zoom stays when absent).
  void RunView(const Json& step, int lineNumber);
  // {"writeView": "NAME.png"} (Linux): the first view as its window shows it, the annotators'
  // last drawing over the artwork, into the output folder.
  void RunWriteView(const Json& step, int lineNumber);
  // {"rulerOrigin": [x, y]}: the user moves the current document's ruler origin; the host sends
  // "AI Document Ruler Origin Changed Notifier".
  void RunRulerOrigin(const Json& step, int lineNumber);
  // {"liveEdit": NAME, ...}: the user edits the plugin art of that name: "moveAnchor": INDEX with
  // "to": [x, y] moves an anchor of its control path, "addAnchor": [x, y] adds one,
  // "addEditChild": [x, y] draws a second path into its edit group, "delete": true deletes it
  // (simhost/ui/plugin_art_edits.h).
  void RunLiveEdit(const Json& step, int lineNumber);
  Host& host_;
  std::vector<std::string> replies_;
  std::string hostSession_;
  std::string outputFolder_ = ".";
};

}  // namespace simhost
