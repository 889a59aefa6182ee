/*
 * Drives a simulated host from JSON lines. Run parses a line, finds its single kind and passes the
 * whole step to that kind's handler, which checks the members and then calls the host. Bad input
 * ends in Malformed, which throws StepError with the line number. Script steps also leave state
 * behind: their replies collect in replies_, and a session found in a reply fills placeholders in
 * later requests, so the order of steps matters.
 */
#include "simhost/steps.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/win32sim/win32sim.h"
#include "simhost/ui/control_bars.h"
#include "simhost/ui/menus.h"
#include "simhost/io/document_json.h"

namespace simhost {
namespace {
// Because this never returns, callers use a value straight after its check without an else branch.
[[noreturn]] void Malformed(int lineNumber, const std::string& why) {
  throw StepError("step " + std::to_string(lineNumber) + ": " + why);
}
}  // namespace

void StepRunner::Run(const std::string& line, int lineNumber) {
  // Blank lines are skipped, including those holding only the carriage return of a Windows line
  // ending.
  if (line.find_first_not_of(" \t\r") == std::string::npos) return;
  Json step;
  try {
    // Refusing duplicate keys keeps a repeated member from being settled silently in favour of one
    // value.
    step = Json::Parse(line, Json::DuplicateKeys::Refuse);
  } catch (const std::exception& e) {
    Malformed(lineNumber, e.what());
  }
  if (!step.IsObject()) Malformed(lineNumber, "a step must be a JSON object");
  using Runner = void (StepRunner::*)(const Json&, int);
  // Kinds may share a handler: RunMenu looks at the step again to tell "menu" from "menuUpdate". A
  // kind added here also belongs in the message below.
  static const std::pair<const char*, Runner> kKinds[] = {
      {"script", &StepRunner::RunScript},           {"select", &StepRunner::RunSelect},
      {"notify", &StepRunner::RunNotify},           {"tick", &StepRunner::RunTick},
      {"advanceClock", &StepRunner::RunAdvanceClock}, {"document", &StepRunner::RunDocument},
      {"undo", &StepRunner::RunUndo},               {"redo", &StepRunner::RunRedo},
      {"writeDocument", &StepRunner::RunWriteDocument}, {"menu", &StepRunner::RunMenu},
      {"menuUpdate", &StepRunner::RunMenu},         {"controlBar", &StepRunner::RunControlBar},
      {"tool", &StepRunner::RunTool},               {"toolOptions", &StepRunner::RunTool},
      {"mouse", &StepRunner::RunMouse},             {"key", &StepRunner::RunKey},
      {"view", &StepRunner::RunView},               {"writeView", &StepRunner::RunWriteView},
      {"rulerOrigin", &StepRunner::RunRulerOrigin}, {"liveEdit", &StepRunner::RunLiveEdit},
  };
  Runner chosen = nullptr;
  // The scan goes on after a match, so {"undo": true, "redo": true} is refused instead of running
  // whichever comes first in the table.
  for (const auto& [kind, runner] : kKinds) {
    if (step.Find(kind) == nullptr) continue;
    if (chosen != nullptr)
      Malformed(lineNumber, "a step has one kind: script, select, notify, tick, advanceClock, document, undo, redo, "
                "writeDocument, menu, menuUpdate, controlBar, tool, toolOptions, mouse, key, view, writeView, rulerOrigin or liveEdit");
    chosen = runner;
  }
  if (chosen == nullptr) Malformed(lineNumber, "unknown step kind");
  (this->*chosen)(step, lineNumber);
}

namespace {
// The one member of a step that has no other; `what` says what it must be.
const Json& OnlyMember(const Json& step, const char* kind, int lineNumber) {
  // The caller passes the kind that Run has already found in the step, so Find cannot return null
  // here.
  if (step.AsObject().size() != 1) Malformed(lineNumber, std::string("a ") + kind + " step has no other member");
  return *step.Find(kind);
}

// Returns the number if it is whole and within lo..hi, both ends included; otherwise `what`
// becomes the error text. The cast to an integer and back exposes a fraction: 2.5 comes back as 2
// and is refused.
double WholeNumber(const Json& value, double lo, double hi, const std::string& what, int lineNumber) {
  if (!value.IsNumber() || value.AsNumber() != static_cast<double>(static_cast<int64_t>(value.AsNumber())) ||
      value.AsNumber() < lo || value.AsNumber() > hi)
    Malformed(lineNumber, what);
  return value.AsNumber();
}
}  // namespace

void StepRunner::RunNotify(const Json& step, int lineNumber) {
  const Json& type = OnlyMember(step, "notify", lineNumber);
  if (!type.IsString() || type.AsString().empty()) Malformed(lineNumber, "\"notify\" must be a notifier type");
  host_.Notify(type.AsString());
}

void StepRunner::RunTick(const Json& step, int lineNumber) {
  const Json& count = OnlyMember(step, "tick", lineNumber);
  // The upper limit fits an int, so the cast loses nothing.
  host_.Tick(static_cast<int>(WholeNumber(count, 1, 100000, "\"tick\" must be a whole number 1 to 100000", lineNumber)));
}

void StepRunner::RunAdvanceClock(const Json& step, int lineNumber) {
  const Json& ms = OnlyMember(step, "advanceClock", lineNumber);
  // The value is checked before the platforms part, so a bad number gets the same message on both.
  // Up to 1e12 a double holds whole numbers exactly.
  uint64_t advance = static_cast<uint64_t>(
      WholeNumber(ms, 0, 1e12, "\"advanceClock\" must be whole milliseconds 0 to 1e12", lineNumber));
#ifdef _WIN32
  (void)advance;
  Malformed(lineNumber, "\"advanceClock\" needs the simulated clock, which the Windows build does not have");
#else
  win32sim::AdvanceTicks(advance);
#endif
}

void StepRunner::RunMenu(const Json& step, int lineNumber) {
  const bool pick = step.Find("menu") != nullptr;
  const Json& name = OnlyMember(step, pick ? "menu" : "menuUpdate", lineNumber);
  // The name must belong to a known menu item before anything is sent. After that the two kinds
  // differ only in the selector.
  if (!name.IsString() || host_.Service<Menus>().Named(name.AsString()) == nullptr)
    Malformed(lineNumber, "\"menu\" and \"menuUpdate\" name a menu item of the host");
  SendMenuByName(host_, pick ? kSelectorAIGoMenuItem : kSelectorAIUpdateMenuItem, name.AsString());
}

void StepRunner::RunControlBar(const Json& step, int lineNumber) {
  const Json& action = OnlyMember(step, "controlBar", lineNumber);
  const char* form =
      "\"controlBar\" is {\"click\": ID}, {\"focus\": ID}, {\"type\": ID, \"text\": TEXT} or {\"resize\": WIDTH}";
  if (!action.IsObject()) Malformed(lineNumber, form);
  ControlBars& bars = host_.Service<ControlBars>();
  // Resizing concerns a whole bar, the first live one, and not a control ID, so it is handled
  // before the ID forms. The check for an empty list must come before front().
  if (const Json* width = action.Find("resize")) {
    if (action.AsObject().size() != 1 || bars.live.empty()) Malformed(lineNumber, form);
    bars.Resize(host_, *bars.live.front(), WholeNumber(*width, 1, 8000, form, lineNumber));
    return;
  }
  const Json* click = action.Find("click");
  const Json* focus = action.Find("focus");
  const Json* type = action.Find("type");
  const Json* text = action.Find("text");
  // Only "type" brings a second member, its text. {"click": 5, "focus": 5} fails because two
  // actions are present, and {"click": 5, "text": "x"} fails because it has two members where one
  // is expected.
  const size_t expected = type != nullptr ? 2 : 1;
  if ((click != nullptr) + (focus != nullptr) + (type != nullptr) != 1 || action.AsObject().size() != expected ||
      (type != nullptr && (text == nullptr || !text->IsString())))
    Malformed(lineNumber, form);
  const int id = static_cast<int>(WholeNumber(click ? *click : focus ? *focus : *type, 0, 65535, form, lineNumber));
  const bool done = click ? bars.Click(host_, id) : focus ? bars.Focus(host_, id) : bars.Type(host_, id, text->AsString());
  // An unknown ID shows only in the result of the call, so this check has to follow it.
  if (!done) Malformed(lineNumber, "the control bar has no control " + std::to_string(id));
}

void StepRunner::RunDocument(const Json& step, int lineNumber) {
  const Json& action = OnlyMember(step, "document", lineNumber);
  if (action.IsString() && action.AsString() == "new") {
    host_.AddDocument(Document::New());
  } else if (action.IsString() && action.AsString() == "close") {
    if (!host_.HasDocument()) Malformed(lineNumber, "no document is open to close");
    // CloseDocument takes a position, so the current handle is first turned into an index. The
    // check above makes sure there is a current document to look up.
    host_.CloseDocument(static_cast<size_t>(host_.IndexOfDocument(host_.CurrentDocumentHandle())));
  } else {
    Malformed(lineNumber, "\"document\" must be \"new\" or \"close\"");
  }
}

void StepRunner::RunSelect(const Json& step, int lineNumber) {
  const Json* names = &OnlyMember(step, "select", lineNumber);
  if (!host_.HasDocument()) Malformed(lineNumber, "no document is open to select in");
  if (!names->IsArray()) Malformed(lineNumber, "\"select\" must be an array of art names");
  Document& doc = host_.CurrentDocument();
  for (const Json& name : names->AsArray())
    if (!name.IsString()) Malformed(lineNumber, "\"select\" must be an array of art names");
  // One walk of the art for every name, not one per name.
  std::unordered_map<std::string_view, std::vector<ArtId>> byName;
  // The keys are views of the art's own names, so the map is good only while the art stays
  // unchanged. An empty list needs no lookup and skips the walk; it simply clears the selection.
  if (!names->AsArray().empty()) doc.ForEachArt([&](const Art& a) { byName[a.name].push_back(a.id()); });
  std::vector<ArtId> chosen;
  for (const Json& name : names->AsArray()) {
    auto found = byName.find(name.AsString());
    if (found == byName.end()) Malformed(lineNumber, "no art is named " + QuoteJson(name.AsString()));
    // A name shared by several pieces of art selects them all.
    chosen.insert(chosen.end(), found->second.begin(), found->second.end());
  }
  // The old selection is dropped only after every name has been found, so a refused step leaves it
  // as it was.
  doc.DeselectAll();
  for (ArtId id : chosen) doc.SetSelected(id, true);
}

void StepRunner::RunScript(const Json& step, int lineNumber) {
  for (const auto& [key, value] : step.AsObject())
    if (key != "script" && key != "request" && key != "requestText")
      Malformed(lineNumber, "a script step has no member " + QuoteJson(key));
  const Json* selector = step.Find("script");
  if (!selector->IsString()) Malformed(lineNumber, "\"script\" must be a string");
  // The host passes a selector as a C string: a NUL would end it early.
  if (selector->AsString().find('\0') != std::string::npos)
    Malformed(lineNumber, "\"script\" must not hold a NUL character");
  const Json* request = step.Find("request");
  const Json* requestText = step.Find("requestText");
  if (request && requestText) Malformed(lineNumber, "give \"request\" or \"requestText\", not both");
  std::string text;
  // "requestText" goes out as written, which allows text that is not JSON, while "request" is
  // written out from its parsed value. With neither, the request is empty.
  if (requestText) {
    if (!requestText->IsString()) Malformed(lineNumber, "\"requestText\" must be a string");
    text = requestText->AsString();
  } else if (request) {
    text = request->Dump();
  }
  const std::string placeholder = "${hostSession}";
  // The search resumes behind the inserted session, so a session that contained the placeholder
  // itself would not be expanded again and again. Until a reply has named a session, the
  // placeholder is replaced by nothing.
  for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + hostSession_.size()))
    text.replace(at, placeholder.size(), hostSession_);
  ScriptReply reply = host_.Script(selector->AsString(), text);
  try {
    const Json parsed = Json::Parse(reply.reply, Json::DuplicateKeys::Refuse);
    // `session` first points at the reply's "data" and then at the member inside it. If either is
    // absent or has the wrong type, the session from an earlier reply stays in use.
    const Json* session = parsed.IsObject() ? parsed.Find("data") : nullptr;
    if (session != nullptr && session->IsObject()) session = session->Find("hostSession");
    else session = nullptr;
    if (session != nullptr && session->IsString()) hostSession_ = session->AsString();
  } catch (const std::exception&) {
    // A reply that is not JSON names no session.
  }
  // The reply is recorded as a string whether or not it parsed, and an error code is recorded
  // rather than thrown, so the run goes on after a script that fails.
  Json record = Json::MakeObject();
  record.Set("selector", selector->AsString());
  record.Set("code", static_cast<double>(reply.code));
  record.Set("reply", reply.reply);
  replies_.push_back(record.Dump());
}

void StepRunner::RunUndo(const Json& step, int lineNumber) { RunHistory(step, lineNumber, false); }
void StepRunner::RunRedo(const Json& step, int lineNumber) { RunHistory(step, lineNumber, true); }

void StepRunner::RunHistory(const Json& step, int lineNumber, bool redo) {
  const char* kind = redo ? "redo" : "undo";
  const Json& flag = OnlyMember(step, kind, lineNumber);
  // Only true is accepted; {"undo": false} is an error, not a step that does nothing.
  if (!flag.IsBool() || !flag.AsBool()) Malformed(lineNumber, std::string("\"") + kind + "\" must be true");
  if (!host_.HasDocument()) Malformed(lineNumber, "no document is open");
  redo ? host_.Redo() : host_.Undo();
}

void StepRunner::RunWriteDocument(const Json& step, int lineNumber) {
  const Json& name = *step.Find("writeDocument");
  const Json* pretty = step.Find("pretty");
  // The count covers unknown members: with "pretty" there must be exactly two, without it exactly
  // one.
  if (step.AsObject().size() != (pretty ? 2u : 1u))
    Malformed(lineNumber, "a writeDocument step has no member but \"pretty\"");
  if (pretty != nullptr && !pretty->IsBool()) Malformed(lineNumber, "\"pretty\" must be true or false");
  // A name that is not a string becomes empty and fails the test below, sharing its message. The
  // length test comes first because the later parts index into the text; it also requires
  // something before the ending, so "a.json" passes and ".json" does not.
  const std::string text = name.IsString() ? name.AsString() : "";
  // A plain name only: no folders, so a step cannot write outside the output folder, and no NUL,
  // where the file system would end the name.
  bool plain = text.size() > 5 && text.compare(text.size() - 5, 5, ".json") == 0 &&
               text.find_first_of("/\\") == std::string::npos && text.find(':') == std::string::npos &&
               text.find('\0') == std::string::npos && text[0] != '.';
  if (!plain) Malformed(lineNumber, "\"writeDocument\" must be a file name ending in .json");
  if (!host_.HasDocument()) Malformed(lineNumber, "no document is open");
  // Only a format error becomes a step error; other exceptions pass through to the caller.
  try {
    SaveDocumentFile(host_.CurrentDocument(), outputFolder_ + "/" + text, {.pretty = pretty && pretty->AsBool()});
  } catch (const DocumentFormatError& e) {
    Malformed(lineNumber, e.what());
  }
}

}  // namespace simhost
