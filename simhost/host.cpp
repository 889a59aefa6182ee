#include "simhost/host.h"
#include "simhost/ui/annotators.h"
#include "simhost/ui/hit_refs.h"

#ifdef _WIN32
#include "platform/win32.h"
#else
#include <dlfcn.h>
#endif

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "simhost/document/changes.h"

#include "simhost/folders.h"
#include "simhost/suites/art_sets.h"
#include "simhost/suites/dictionary_refs.h"
#include "simhost/suites/memory_handles.h"
#ifndef _WIN32
#include "simhost/suites/text_refs.h"
#endif
#include "simhost/suites/unicode_strings.h"
#include "simhost/ui/panel_events.h"
#include "simhost/suites/views.h"
#include "simhost/ui/host_windows.h"

namespace simhost {
namespace {
Host* current = nullptr;

ASErr BasicAcquire(const char* name, int32_t version, const void** suite) {
  return Host::Current().Suites().Acquire(name, version, suite);
}
ASErr BasicRelease(const char* name, int32_t version) { return Host::Current().Suites().Release(name, version); }

// A stable, recognisable value for the host's handle of the plug-in.
struct SPPluginTag {
  int unused;
};
SPPluginTag pluginTag;

#ifdef _WIN32
void* OpenPluginLibrary(const std::string& path, std::string* error) {
  HMODULE lib = LoadLibraryW(std::filesystem::path(path).wstring().c_str());
  if (lib == nullptr && error) *error = "LoadLibraryW failed with error " + std::to_string(GetLastError()) + ": " + path;
  return lib;
}
PluginMainFn FindPluginMain(void* lib) {
  return reinterpret_cast<PluginMainFn>(reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(lib), "PluginMain")));
}
void ClosePluginLibrary(void* lib) {
  if (lib != nullptr) FreeLibrary(static_cast<HMODULE>(lib));
}
#else
void* OpenPluginLibrary(const std::string& path, std::string* error) {
  void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr && error) *error = dlerror();
  return lib;
}
PluginMainFn FindPluginMain(void* lib) { return reinterpret_cast<PluginMainFn>(dlsym(lib, "PluginMain")); }
void ClosePluginLibrary(void* lib) {
  if (lib != nullptr) dlclose(lib);
}
#endif
}  // namespace

Host::Host() : pluginRef_(reinterpret_cast<SPPluginRef>(&pluginTag)), windows_(std::make_unique<HostWindows>()) {
  if (current != nullptr) throw std::logic_error("only one simulated host may run at a time");
  current = this;
  Opened(Document::New());
  RegisterPanelEventsModule();
  basic_.AcquireSuite = BasicAcquire;
  basic_.ReleaseSuite = BasicRelease;
  InstallStandardSuites(*this);
}

Host::~Host() {
  // The plug-in's windows inside the host's go first, while its window procedures are loaded.
  windows_.reset();
  ClosePluginLibrary(library_);
  current = nullptr;
}

size_t Host::NewServiceSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

Host& Host::Current() {
  if (current == nullptr) throw std::logic_error("no simulated host is running");
  return *current;
}

bool Host::HasCurrent() { return current != nullptr; }

Document& Host::CurrentDocument() {
  if (!HasDocument()) throw std::logic_error("no document is open");
  return *documents_[current_].doc;
}

void Host::Opened(std::unique_ptr<Document> doc) {
  documents_.push_back({std::move(doc), nextSerial_++});
  current_ = documents_.size() - 1;
  ViewsFollow();
}

void Host::ViewsFollow() {
  if (auto* views = FindService<Views>(); views != nullptr && HasDocument()) views->Follow(CurrentDocument());
}

void Host::OpenDocument(std::unique_ptr<Document> doc) {
  if (doc == nullptr) throw std::invalid_argument("no document to open");
  if (HasDocument()) {
    documents_[current_] = {std::move(doc), nextSerial_++};
    ViewsFollow();
  } else {
    Opened(std::move(doc));
  }
  Notify("AI Document Opened Notifier");
  Notify("AI Document Changed Notifier");
}

void Host::AddDocument(std::unique_ptr<Document> doc) {
  if (doc == nullptr) throw std::invalid_argument("no document to open");
  Opened(std::move(doc));
  Notify("AI Document Opened Notifier");
  Notify("AI Document Changed Notifier");
}

long Host::IndexOfDocument(AIDocumentHandleValue handle) const {
  for (size_t i = 0; i < documents_.size(); ++i)
    if (documents_[i].serial == handle) return static_cast<long>(i);
  return -1;
}

bool Host::ActivateDocument(size_t index) {
  if (index >= documents_.size()) return false;
  if (index != current_) {
    current_ = index;
    ViewsFollow();
    Notify("AI Document Changed Notifier");
  }
  return true;
}

bool Host::CloseDocument(size_t index) {
  if (index >= documents_.size()) return false;
  Notify("AI Document About To Close Notifier");
  documents_.erase(documents_.begin() + static_cast<std::ptrdiff_t>(index));
  if (current_ == index)
    current_ = documents_.empty() ? SIZE_MAX : documents_.size() - 1;
  else if (current_ > index && current_ != SIZE_MAX)
    --current_;
  ViewsFollow();
  Notify("AI Document Closed Notifier");
  if (HasDocument()) Notify("AI Document Changed Notifier");
  return true;
}

bool Host::Undo() {
  if (!HasDocument()) return false;
  Notify("AI Command Notifier: Before Undo");
  bool done = CurrentDocument().Undo();
  if (done) Notify("AI Document Changed Notifier");
  return done;
}

bool Host::Redo() {
  if (!HasDocument()) return false;
  Notify("AI Command Notifier: Before Redo");
  bool done = CurrentDocument().Redo();
  if (done) Notify("AI Document Changed Notifier");
  return done;
}

void Host::Link(PluginMainFn pluginMain) { pluginMain_ = pluginMain; }


bool Host::LoadPlugin(const std::string& path, std::string* error) {
  void* lib = OpenPluginLibrary(path, error);
  if (lib == nullptr) return false;
  auto fn = FindPluginMain(lib);
  if (fn == nullptr) {
    if (error) *error = "the library exports no PluginMain: " + path;
    ClosePluginLibrary(lib);
    return false;
  }
  ClosePluginLibrary(library_);
  library_ = lib;
  pluginMain_ = fn;
  return true;
}

SPMessageData Host::Header(bool withBasic) {
  SPMessageData d{};
  d.check = kSPValidMessageCheck;
  d.self = pluginRef_;
  d.basic = withBasic ? &basic_ : nullptr;
  return d;
}

ASErr Host::Send(const char* caller, const char* selector, void* message) {
  if (pluginMain_ == nullptr) throw std::logic_error("no plug-in is loaded");
  if (caller != nullptr && std::string_view(caller) == kSPInterfaceCaller) return pluginMain_(caller, selector, message);
  // One transaction per message, on the document current when it began. A message sent while
  // another is being delivered (a tool pick's "AI Deselect" and "AI Select") joins that one's
  // transaction and its silence: one user action, one undo entry.
  const bool outermost = messageDepth_ == 0;
  Document* doc = outermost && HasDocument() ? &CurrentDocument() : nullptr;
  uint64_t revision = 0;
  if (doc != nullptr) {
    doc->BeginTransaction();
    revision = doc->Revision();
  }
  if (outermost) silentUndo_ = false;
  ASErr code;
  {
    struct Nesting {
      int& depth;
      explicit Nesting(int& d) : depth(d) { ++depth; }
      ~Nesting() { --depth; }
    } nesting(messageDepth_);
    code = pluginMain_(caller, selector, message);
  }
  if (doc != nullptr && HasDocument() && doc == &CurrentDocument()) Finish(*doc, revision);
  if (outermost) silentUndo_ = false;
  // What the message invalidated is drawn once it is over (drawing itself asks for no redraw).
  if (Annotators* annotators = FindService<Annotators>();
      annotators != nullptr && annotators->redrawPending &&
      (caller == nullptr || std::string_view(caller) != kCallerAIAnnotation)) {
    annotators->redrawPending = false;
    RedrawAnnotations(*this);
  }
  if (outermost && messageEpilogue_) messageEpilogue_();
  return code;
}

ASErr Host::SendWithin(const char* caller, const char* selector, void* message) {
  if (pluginMain_ == nullptr) throw std::logic_error("no plug-in is loaded");
  ++messageDepth_;
  ASErr code = pluginMain_(caller, selector, message);
  --messageDepth_;
  return code;
}

void Host::Finish(Document& doc, uint64_t revision) {
  // A message that changed nothing ends its transaction without looking at the document.
  const Changes changes = doc.Revision() == revision ? Changes{} : doc.TransactionChanges();
  if (changes.art) doc.settings().modified = true;
  if (silentUndo_)
    doc.DropTransaction();
  else
    doc.EndTransaction();
  if (changes.selection) Notify("AI Art Selection Changed Notifier");
  if (changes.art) Notify("AI Art Properties Changed Notifier");
  if (changes.selection || changes.art) Notify("AI Document Changed Notifier");
  if (changes.key) Notify("AI Alignment Key Art Changed Notifier");
}

std::vector<std::pair<std::string, long>> Host::HandleCounts() {
  std::vector<std::pair<std::string, long>> counts;
  auto* dictionaries = FindService<DictionaryRefs>();
  counts.emplace_back("dictionary references", dictionaries ? dictionaries->Outstanding() : 0);
  auto* memory = FindService<MemoryHandles>();
  counts.emplace_back("memory handles", memory ? memory->Outstanding() : 0);
  auto* strings = FindService<UnicodeStrings>();
  counts.emplace_back("host strings", strings ? static_cast<long>(strings->Live()) : 0);
  auto* hits = FindService<HitRefs>();
  counts.emplace_back("hit references", hits ? hits->Outstanding() : 0);
  auto* sets = FindService<ArtSets>();
  counts.emplace_back("art sets", sets ? sets->Outstanding() : 0);
#ifndef _WIN32
  auto* text = FindService<TextRefs>();
  counts.emplace_back("text references", text ? text->Outstanding() : 0);
#endif
  return counts;
}

void Host::Note(const std::string& line) {
  if (std::find(hostLog_.begin(), hostLog_.end(), line) == hostLog_.end()) hostLog_.push_back(line);
}

std::vector<std::string> Host::Outstanding() {
  std::vector<std::string> out = suites_.OutstandingSuites();
  for (const auto& [what, count] : HandleCounts())
    if (count != 0) out.push_back(what + ": " + std::to_string(count));
  return out;
}

ASErr Host::Startup() {
  SPMessageData d = Header();
  return Send(kSPInterfaceCaller, kSPInterfaceStartupSelector, &d);
}

ASErr Host::Shutdown() {
  SPMessageData d = Header();
  return Send(kSPInterfaceCaller, kSPInterfaceShutdownSelector, &d);
}

ScriptReply Host::Script(const std::string& selector, const std::string& request) {
  UnicodeStrings& strings = Service<UnicodeStrings>();
  AIScriptMessage message{};
  message.d = Header();
  message.input = strings.Make(request);
  message.output = strings.Make("");
  ScriptReply result;
  result.code = Send(kCallerAIScriptMessage, selector.c_str(), &message);
  result.reply = strings.Text(message.output);
  strings.Dispose(message.input);
  strings.Dispose(message.output);
  return result;
}

std::string Host::LogText() const {
  std::string root = TempFolder();
  if (root.empty()) return {};
  std::ifstream in(std::filesystem::path(root) / "PexaRur.log", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace simhost
