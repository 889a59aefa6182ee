#include "simhost/ui/panel_events.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/win32.h"
#include "platform/win32sim/win32sim.h"
#include "sdk/panel_events.h"
#include "simhost/host.h"
#include "simhost/json.h"
#include "simhost/ui/folders.h"

namespace simhost {
namespace {
namespace fs = std::filesystem;

// The four entries that only need to exist answer 0 if ever called.
[[maybe_unused]] intptr_t UnusedEntry() { return 0; }

[[maybe_unused]] int32_t DispatchEvent(const PanelEvent* event) {
  if (event == nullptr || !Host::HasCurrent()) return 1;
  PanelEventsLibrary& library = Host::Current().Service<PanelEventsLibrary>();
  RecordedPanelEvent recorded;
  recorded.type = event->type ? event->type : "";
  recorded.scope = event->scope;
  recorded.appId = event->appId ? event->appId : "";
  recorded.hasExtensionId = event->extensionId != nullptr;
  recorded.extensionId = event->extensionId ? event->extensionId : "";
  recorded.data = event->data ? event->data : "";
  library.events.push_back(std::move(recorded));
  return library.dispatchResult;
}

fs::path LibraryFile(Host& host) {
  return fs::path(host.Service<HostFolders>().ApplicationFolder()) / kPanelEventsLibraryName;
}
}  // namespace

std::string RecordedPanelEvent::Json() const {
  simhost::Json record = simhost::Json::MakeObject();
  record.Set("type", type);
  record.Set("scope", static_cast<double>(scope));
  record.Set("appId", appId);
  record.Set("extensionId", hasExtensionId ? simhost::Json(extensionId) : simhost::Json());
  record.Set("data", data);
  return record.Dump();
}

#ifdef _WIN32
void PanelEventsLibrary::Install(Host& host) const {
  fs::path file = LibraryFile(host);
  fs::create_directories(file.parent_path());
  std::error_code ec;
  if (module_ == nullptr) fs::copy_file(PEXA_PANEL_EVENTS_DLL, file, fs::copy_options::overwrite_existing, ec);
  HMODULE module = LoadLibraryW(file.wstring().c_str());
  if (module == nullptr) return;
  if (module_ != nullptr) FreeLibrary(static_cast<HMODULE>(module_));
  module_ = module;
  using SetSink = void (*)(PlugPlugDispatchEventFn);
  auto setSink =
      reinterpret_cast<SetSink>(reinterpret_cast<void (*)()>(GetProcAddress(module, "SimHostSetPanelEventSink")));
  if (setSink != nullptr) setSink(&DispatchEvent);
}

void PanelEventsLibrary::Remove(Host& host) const {
  if (module_ != nullptr) FreeLibrary(static_cast<HMODULE>(module_));
  module_ = nullptr;
  std::error_code ec;
  fs::remove(LibraryFile(host), ec);
}

PanelEventsLibrary::~PanelEventsLibrary() {
  if (module_ != nullptr) FreeLibrary(static_cast<HMODULE>(module_));
}
#else
void PanelEventsLibrary::Install(Host& host) const {
  fs::path file = LibraryFile(host);
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << "simulated extension framework\n";
}

void PanelEventsLibrary::Remove(Host& host) const {
  std::error_code ec;
  fs::remove(LibraryFile(host), ec);
}

PanelEventsLibrary::~PanelEventsLibrary() = default;
#endif

void PanelEventsLibrary::OmitExport(const char* name) { RegisterPanelEventsModule(name); }

#ifdef _WIN32
// Windows loads modules itself: the simulated library exists only on the stand-in.
void RegisterPanelEventsModule(const char*) {}
#else
void RegisterPanelEventsModule(const char* omitted) {
  // Through void (*)(void), the one function type every other converts to without a warning.
  auto entry = [](auto fn) { return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(fn)); };
  win32sim::ModuleExports exports;
  for (const char* name : {kPlugPlugLoadExtension, kPlugPlugUnloadExtension, kPlugPlugAddEventListener,
                           kPlugPlugRemoveEventListener, kPlugPlugDispatchEvent}) {
    if (omitted != nullptr && std::strcmp(name, omitted) == 0) continue;
    bool dispatch = std::strcmp(name, kPlugPlugDispatchEvent) == 0;
    exports.emplace_back(name, dispatch ? entry(&DispatchEvent) : entry(&UnusedEntry));
  }
  win32sim::RegisterModule(kPanelEventsLibraryName, std::move(exports));
}
#endif

}  // namespace simhost
