// Every suite the plug-in asks for in a run, made missing, failing and null in turn, and each of
// its functions made null or failing: start-up, every selector and shut-down still answer, and
// nothing is left held. The suites and their tables come from the host itself (its request log
// and its own tables), also the older versions a faulty run falls back to. Besides an empty
// request to every selector, the run sends what a panel sends on the sample document, deep
// enough to reach the bodies; each fault is tried with the parts of the run that acquired its
// suite.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "plugin/selector_table.h"
#include "sdk/suites/ai_context.h"
#include "sdk/suites/ai_unicode_string.h"
#include "sdk/suites/sp_blocks.h"
#include "simhost/io/document_json.h"
#include "simhost/json.h"
#include "simhost/steps.h"
#include "simhost/suites/app_context.h"
#include "simhost/suites/blocks.h"
#include "simhost/suites/slots.h"
#include "simhost/suites/unicode_strings.h"
#include "simhost/ui/panel_events.h"
#include "tests/support/test_env.h"

namespace {

using SuiteKey = std::pair<std::string, int32_t>;

constexpr ASErr kInjectedFailure = 0x464C5421;

// Stands in any suite function: every function of the suites asked for returns a host code.
ASErr FailingFunction() { return kInjectedFailure; }

struct Fault {
  std::string what;
  SuiteKey suite;
  // kNullBasicSlot empties a function of the basic suite each message carries.
  enum Kind { kMissing, kFailing, kNullTable, kNullSlot, kFailingSlot, kNullBasicSlot } kind;
  size_t slot = 0;

  void Apply(simhost::Host& host) const {
    simhost::SuiteRegistry& r = host.Suites();
    const auto& [name, version] = suite;
    switch (kind) {
      case kMissing: r.SetMissing(name, version); break;
      case kFailing: r.SetFailure(name, version, kInjectedFailure); break;
      case kNullTable: r.SetNullTable(name, version); break;
      case kNullSlot: r.SetSlot(name, version, slot, nullptr); break;
      case kFailingSlot: r.SetSlot(name, version, slot, simhost::SlotOf(&FailingFunction)); break;
      case kNullBasicSlot:
        if (slot == 0) host.Basic()->AcquireSuite = nullptr;
        else host.Basic()->ReleaseSuite = nullptr;
        break;
    }
  }
  // Without the string suites no reply can be written; the host gets a code instead.
  bool MayLeaveNoReply() const {
    return kind == kNullBasicSlot || suite.first == kAIUnicodeStringSuite || suite.first == kSPBlocksSuite;
  }
  // A function that gives back a string, a block or an app context, made to fail, keeps it.
  bool KeepsWhatItFrees() const {
    return kind == kFailingSlot && ((suite.first == kAIUnicodeStringSuite && slot == 4) ||
                                    (suite.first == kSPBlocksSuite && slot == 1) ||
                                    (suite.first == kAIContextSuite && slot == 2));
  }
};

std::string Describe(const std::vector<Fault>& faults) {
  std::string out;
  for (const Fault& f : faults)
    out += (out.empty() ? "" : ", ") + (f.kind == Fault::kNullBasicSlot ? std::string("basic suite")
                                                                         : f.suite.first + " v" + std::to_string(f.suite.second)) +
           " " + f.what;
  return out;
}

// One part of a run: what a panel and the user do, as pexa-host's step lines, plus {"key": NAME},
// which makes that art the key object as a click with the Selection tool does. In a script
// step, "${documentId}", "${revision}" and "${reference}" stand for the latest reply's data that
// named them (the reference of its first object); "${hostSession}" is the step runner's own.
struct Requests {
  std::string name;
  std::vector<std::string> steps;
  bool empty = false;  // one selector with "{}"
};

std::string Script(const std::string& selector, const std::string& request) {
  return R"({"script":")" + selector + R"(","request":)" + request + "}";
}

constexpr char kSelectFrame[] = R"({"select":["__pexapro_barcode_text_ean13"]})";
constexpr char kSelectArt[] = R"({"select":["Title Bar","Logo"]})";
constexpr char kSelectionChanged[] = R"({"notify":"AI Art Selection Changed Notifier"})";
constexpr char kDispatchPeriod[] = R"({"tick":6})";

std::string Context() { return Script("Host Context", R"({"limit":4})"); }
std::string ObjectData(const std::string& action, const std::string& space, const std::string& extra = "") {
  return Script("Object Data", R"({"action":")" + action + R"(","namespace":")" + space +
                                   R"(","documentId":"${documentId}","revision":"${revision}",)"
                                   R"("reference":"${reference}")" + extra + "}");
}
void AddCraft(std::vector<std::string>& steps, const std::string& selector, int protocol) {
  const std::string frame = R"({"protocol":)" + std::to_string(protocol) + R"(,"session":"f1","action":")";
  for (const char* rest : {R"(probe"})", R"(generate","input":{}})", R"(release"})"})
    steps.push_back(Script(selector, frame + rest));
}

// Every selector with an empty request, one each, then the panels' requests.
std::vector<Requests> AllRequests() {
  std::vector<Requests> all;
  for (size_t i = 0; i < pexa::kScriptSelectorCount; ++i) {
    const std::string selector = pexa::ScriptSelectorTable()[i].selector;
    all.push_back({selector + " {}", {Script(selector, "{}")}, true});
  }
  const std::string subscribe = Script("Host Events", R"({"action":"subscribe","clientId":"p1"})");
  const std::string poll =
      Script("Host Events", R"({"action":"poll","clientId":"p1","after":"0","hostSession":"${hostSession}"})");
  const std::string release =
      Script("Host Events", R"({"action":"release","clientId":"p1","hostSession":"${hostSession}"})");
  std::vector<std::string> crafts = {kSelectArt, Script("Prepress Capabilities", "{}")};
  AddCraft(crafts, "Underbase Workflow", 1);
  AddCraft(crafts, "Bleed Outline", 1);
  AddCraft(crafts, "Trap Workflow", 2);
  AddCraft(crafts, "UV Workflow", 2);
  const std::vector<Requests> panels = {
      {"Barcode Text copy",
       {kSelectFrame,
        Script("Barcode Text", R"({"protocol":1,"action":"copy","token":"__pexapro_barcode_text_ean13"})")}},
      {"Host Context", {kSelectArt, Script("Host Context", R"({"limit":64})"), Script("Host Capabilities", "{}")}},
      {"Host Events",
       {subscribe, kSelectArt, kSelectionChanged, kDispatchPeriod, R"({"advanceClock":1000})", poll, release}},
      {"Object Reference",
       {kSelectArt, Script("Object Reference", R"({"action":"capture","limit":4})"),
        Script("Object Reference",
               R"({"action":"read","documentId":"${documentId}","revision":"${revision}","reference":"${reference}"})")}},
      {"Object Data",
       {kSelectArt, Context(), ObjectData("read", "sample"), Context(),
        ObjectData("write", "panel.one", R"(,"data":{"a":[1,2]})"), Context(), ObjectData("read", "panel.one"),
        R"({"undo":true})", R"({"redo":true})", Context(), ObjectData("remove", "panel.one")}},
      {"Selection State",
       {kSelectArt, Script("Selection State", R"({"action":"read"})"),
        Script("Selection State", R"({"action":"watch","clientId":"w1","token":"t1"})"), kSelectFrame,
        kSelectionChanged, kDispatchPeriod,
        Script("Selection State", R"({"action":"read","clientId":"w1","token":"t1"})"),
        Script("Selection State", R"({"action":"unwatch","clientId":"w1","token":"t1"})")}},
      {"Key Art Index",
       {kSelectArt, R"({"key":"Logo"})", Script("Get Key Art Index", "{}"), Script("Draw Rectangle", "{}"),
        Script("Selection State", R"({"action":"read"})")}},
      {"crafts", crafts},
      {"Host UI",
       {subscribe, Script("Host UI", R"({"action":"state"})"),
        Script("Host UI",
               R"({"action":"configure","clientId":"p1","revision":"${revision}","config":{"commands":[)"
               R"({"id":"a","title":"A","type":"event","requiresDocument":false},)"
               R"({"id":"m","title":"M","type":"scene","requiresDocument":false,"editable":true,)"
               R"("scene":{"protocol":1,"steps":[{"key":"a"}],"items":[{"id":"l","type":"line","from":[0,0],"to":"a"}]}}],)"
               R"("menus":["a"],"controls":[{"id":"go","type":"button","label":"Go","command":"a"}]}})"),
        R"({"menu":"Pexa.Native.a"})", R"({"menuUpdate":"Pexa.Native.a"})",
        Script("Host UI", R"({"action":"invoke","clientId":"p1","command":"a"})"),
        Script("Host UI", R"({"action":"invoke","clientId":"p1","command":"m"})"), kDispatchPeriod,
        Script("Host UI", R"({"action":"show","clientId":"p1","visible":true})"), kDispatchPeriod, poll,
        Script("Host UI", R"({"action":"state"})"), release}},
      {"Script Shortcuts",
       {Script("Script Shortcuts", R"({"action":"connect","clientId":"s1","extensionId":"com.pexaworks.pexa.main"})"),
        Script("Script Shortcuts", R"({"action":"state"})"),
        Script("Script Shortcuts", R"({"action":"configure","revision":"${revision}","bindings":[)"
                                   R"({"scriptId":"0123456789abcdef01234567","key":83,"modifiers":4}]})"),
        Script("Script Shortcuts", R"({"action":"trigger","key":83,"modifiers":4})"),
        Script("Script Shortcuts", R"({"action":"release","clientId":"s1"})")}},
      {"documents",
       {R"({"document":"new"})", Context(), R"({"document":"close"})", Script("Selection State", R"({"action":"read"})")}},
  };
  all.insert(all.end(), panels.begin(), panels.end());
  return all;
}

bool IsEnvelope(const std::string& reply) {
  try {
    simhost::Json j = simhost::Json::Parse(reply);
    const simhost::Json* type = j.IsObject() ? j.Find("type") : nullptr;
    const simhost::Json* msg = j.IsObject() ? j.Find("msg") : nullptr;
    // Some successes carry no "msg" (Prepress Capabilities); every error says why.
    if (!type || !type->IsString()) return false;
    if (type->AsString() == "success") return true;
    return type->AsString() == "error" && msg && msg->IsString();
  } catch (const std::exception&) {
    return false;
  }
}

// The latest values replies named, for the requests that follow.
class Carried {
 public:
  void Take(const std::string& reply) {
    try {
      const simhost::Json parsed = simhost::Json::Parse(reply);
      const simhost::Json* data = parsed.IsObject() ? parsed.Find("data") : nullptr;
      if (!data || !data->IsObject()) return;
      for (const char* key : {"documentId", "revision"})
        if (const simhost::Json* v = data->Find(key); v && v->IsString()) values_[key] = v->AsString();
      const simhost::Json* selection = data->Find("selection");
      if (selection && selection->IsArray() && !selection->AsArray().empty() && selection->AsArray()[0].IsObject())
        if (const simhost::Json* v = selection->AsArray()[0].Find("reference"); v && v->IsString())
          values_["reference"] = v->AsString();
    } catch (const std::exception&) {
      // A reply that is not JSON names nothing.
    }
  }
  std::string Fill(std::string step) const {
    for (const auto& [key, value] : values_) {
      const std::string placeholder = "${" + key + "}";
      for (size_t at = step.find(placeholder); at != std::string::npos; at = step.find(placeholder, at + value.size()))
        step.replace(at, placeholder.size(), value);
    }
    return step;
  }

 private:
  std::map<std::string, std::string> values_;
};

bool SetKeyObject(simhost::Host& host, const std::string& step) {
  const simhost::Json parsed = simhost::Json::Parse(step);
  const simhost::Json* name = parsed.Find("key");
  if (name == nullptr) return false;
  const std::vector<simhost::ArtId> found = host.CurrentDocument().FindByName(name->AsString());
  EXPECT_EQ(found.size(), 1u) << step;
  if (!found.empty()) host.CurrentDocument().settings().keyArt = found.front();
  return true;
}

const std::string& SampleDocument() {
  static const std::string text = pexa_test::ReadText(std::string(PEXA_SOURCE_DIR) + "/examples/sample-document.json");
  return text;
}

size_t TableSize(const SuiteKey& suite) {
  simhost::Host probe;
  return probe.Suites().TableSize(suite.first, suite.second);
}

// The parts of a run that acquired each suite: part 0 is start-up and shut-down, part i the
// requests all[i - 1].
using Acquired = std::map<SuiteKey, std::set<size_t>>;

void NoteAcquired(const simhost::SuiteRegistry& r, size_t from, size_t part, Acquired& out) {
  const std::vector<std::string>& log = r.RequestLog();
  for (size_t i = from; i < log.size(); ++i) {
    const std::string& line = log[i];
    if (line.rfind("acquire ", 0) != 0) continue;
    size_t arrow = line.rfind(" -> ");
    size_t v = line.rfind(" v", arrow);
    SuiteKey key{line.substr(8, v - 8), std::stoi(line.substr(v + 2, arrow - v - 2))};
    if (r.Offers(key.first, key.second)) out[key].insert(part);
  }
}

// The faults of the run under way, for a crash to name (under ASan its report names the call).
std::string currentFaults;

extern "C" void NameTheFaultsAndCrash(int signalNumber) {
  constexpr char kCrashed[] = "\ncrashed with: ";
  (void)!write(2, kCrashed, sizeof kCrashed - 1);
  (void)!write(2, currentFaults.data(), currentFaults.size());
  (void)!write(2, "\n", 1);
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

// Start-up, the chosen parts and shut-down on a fresh host holding the sample document, with
// `faults` in place from the start; returns the suites each part acquired.
Acquired RunWith(const std::vector<Fault>& faults, const std::vector<Requests>& all, const std::set<size_t>& parts,
                 const pexa_test::TestFolder& folder) {
  std::filesystem::remove(folder.temp() / "PexaRur.log");
  simhost::Host host;
  host.Service<simhost::PanelEventsLibrary>().Install(host);
  host.OpenDocument(simhost::ReadDocumentJson(SampleDocument()));
  host.Link(PluginMain);
  for (const Fault& fault : faults) fault.Apply(host);
  const bool mayLeaveNoReply = std::any_of(faults.begin(), faults.end(), [](const Fault& f) { return f.MayLeaveNoReply(); });
  const bool keepsWhatItFrees = std::any_of(faults.begin(), faults.end(), [](const Fault& f) { return f.KeepsWhatItFrees(); });
  Acquired acquired;
  host.Startup();
  size_t mark = host.Suites().RequestLog().size();
  NoteAcquired(host.Suites(), 0, 0, acquired);
  simhost::StepRunner runner(host);
  Carried carried;
  for (size_t part : parts) {
    if (part == 0) continue;
    const Requests& requests = all[part - 1];
    SCOPED_TRACE(requests.name);
    for (const std::string& step : requests.steps) {
      if (SetKeyObject(host, step)) continue;
      const size_t before = runner.Replies().size();
      try {
        runner.Run(carried.Fill(step), 1);
      } catch (const simhost::StepError& e) {
        // The host refuses to pick a menu item the plug-in could not add.
        if (faults.empty()) ADD_FAILURE() << step << ": " << e.what();
        continue;
      }
      if (runner.Replies().size() == before) continue;
      const simhost::Json record = simhost::Json::Parse(runner.Replies().back());
      const std::string reply = record.Find("reply")->AsString();
      const ASErr code = static_cast<ASErr>(record.Find("code")->AsNumber());
      carried.Take(reply);
      if (code != kNoErr && reply.empty() && mayLeaveNoReply) continue;
      EXPECT_EQ(code, kNoErr) << step;
      EXPECT_TRUE(IsEnvelope(reply)) << step << ": " << reply;
    }
    NoteAcquired(host.Suites(), mark, part, acquired);
    mark = host.Suites().RequestLog().size();
  }
  host.Shutdown();
  NoteAcquired(host.Suites(), mark, 0, acquired);
  EXPECT_EQ(host.Suites().Outstanding(), 0) << ::testing::PrintToString(host.Suites().OutstandingSuites());
  if (!keepsWhatItFrees) {
    EXPECT_TRUE(host.Service<simhost::AppContextStack>().stack.empty());
    EXPECT_EQ(host.Service<simhost::UnicodeStrings>().Live(), 0u);
    EXPECT_TRUE(host.Service<simhost::Blocks>().live.empty());
  }
  return acquired;
}

// A suite to try, with the parts that acquired it and the faults of the run that first asked
// for it (a version asked for only when a newer one is missing is tried with that one missing).
struct Trial {
  SuiteKey suite;
  std::set<size_t> parts;
  std::vector<Fault> base;
};

// ctest runs the shards side by side. Each suite of the first run goes to one shard, with the
// older versions its faults make the plug-in ask for.
constexpr int kShards = 6;

class FaultInjection : public ::testing::TestWithParam<int> {};

TEST_P(FaultInjection, EverySuiteAndFunctionFailingLeavesAnswersAndNothingHeld) {
  pexa_test::TestFolder folder;
  const std::vector<Requests> all = AllRequests();
  std::set<size_t> everything;
  for (size_t part = 0; part <= all.size(); ++part) everything.insert(part);
  const Acquired first = RunWith({}, all, everything, folder);
  auto previous = std::signal(SIGSEGV, NameTheFaultsAndCrash);

  // The suites go to the shards, largest first, each to the one with the least work so far: a
  // suite's work is its table's size times the steps of the parts that acquired it.
  std::deque<Trial> pending;
  std::set<SuiteKey> seen;
  {
    std::vector<std::pair<size_t, Trial>> costed;
    for (const auto& [suite, parts] : first) {
      seen.insert(suite);
      size_t steps = 1;
      for (size_t part : parts) steps += part == 0 ? 0 : all[part - 1].steps.size();
      costed.push_back({(TableSize(suite) + 3) * steps, {suite, parts, {}}});
    }
    std::stable_sort(costed.begin(), costed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<size_t> load(kShards, 0);
    for (auto& [cost, trial] : costed) {
      const auto shard = std::min_element(load.begin(), load.end()) - load.begin();
      load[shard] += cost;
      if (shard == GetParam()) pending.push_back(std::move(trial));
    }
    // The basic suite's two functions, empty in turn, with the shard that has the least work.
    if (std::min_element(load.begin(), load.end()) - load.begin() == GetParam())
      for (size_t i = 0; i < 2; ++i) {
        const std::vector<Fault> faults = {{"slot " + std::to_string(i) + " null", {}, Fault::kNullBasicSlot, i}};
        currentFaults = Describe(faults);
        SCOPED_TRACE(currentFaults);
        (void)RunWith(faults, all, everything, folder);  // with no suite acquired, nothing falls back
      }
  }

  while (!pending.empty()) {
    Trial trial = std::move(pending.front());
    pending.pop_front();
    const SuiteKey& suite = trial.suite;
    // A null function is tried with every part that acquired its suite; a failing one, which
    // answers a code as the call helper does for an empty one, only with the empty requests
    // among them.
    std::set<size_t> plain;
    for (size_t part : trial.parts)
      if (part == 0 || all[part - 1].empty) plain.insert(part);
    const bool tryFailing = !plain.empty();
    trial.parts.insert(0);
    plain.insert(0);
    std::vector<std::pair<Fault, const std::set<size_t>*>> faults = {{{"missing", suite, Fault::kMissing}, &trial.parts},
                                                                     {{"failing", suite, Fault::kFailing}, &trial.parts},
                                                                     {{"null table", suite, Fault::kNullTable}, &trial.parts}};
    const size_t slots = TableSize(suite);
    for (size_t i = 0; i < slots; ++i) {
      faults.push_back({{"slot " + std::to_string(i) + " null", suite, Fault::kNullSlot, i}, &trial.parts});
      if (tryFailing) faults.push_back({{"slot " + std::to_string(i) + " failing", suite, Fault::kFailingSlot, i}, &plain});
    }
    for (const auto& [fault, parts] : faults) {
      std::vector<Fault> applied = trial.base;
      applied.push_back(fault);
      currentFaults = Describe(applied);
      SCOPED_TRACE(currentFaults);
      for (const auto& [more, where] : RunWith(applied, all, *parts, folder))
        if (seen.insert(more).second) pending.push_back({more, where, applied});
    }
  }
  std::signal(SIGSEGV, previous);
}

INSTANTIATE_TEST_SUITE_P(Shard, FaultInjection, ::testing::Range(0, kShards));

}  // namespace
