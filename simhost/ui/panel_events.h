// The simulated extension-framework library, whose PlugPlugDispatchEvent records every event it
// is given and answers a chosen result: on Linux a module that the stand-in's LoadLibraryW loads
// from a file named "PlugPlugOwl.dll" (see win32sim::RegisterModule); on Windows a real DLL
// (simhost/panel_events_dll) copied into the application folder and loaded by the host too,
// so that the plug-in's LoadLibraryW finds the same module, whose events reach this record.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace simhost {

class Host;

struct RecordedPanelEvent {
  std::string type;
  int32_t scope = 0;
  std::string appId;
  bool hasExtensionId = false;
  std::string extensionId;
  std::string data;
  // {"type","scope","appId","extensionId","data"} with extensionId null when none was given.
  std::string Json() const;
};

struct PanelEventsLibrary {
  std::vector<RecordedPanelEvent> events;
  int32_t dispatchResult = 0;

  PanelEventsLibrary() = default;
  PanelEventsLibrary(const PanelEventsLibrary&) = delete;
  PanelEventsLibrary& operator=(const PanelEventsLibrary&) = delete;
  ~PanelEventsLibrary();

  // Puts the library's file into the application folder, or removes it.
  void Install(Host& host) const;
  void Remove(Host& host) const;
  // Leaves one export out of the module (null: none left out; Linux only).
  void OmitExport(const char* name);

 private:
  mutable void* module_ = nullptr;  // the host's own reference (Windows)
};

// Registers the module with the stand-in (done by every Host).
void RegisterPanelEventsModule(const char* omitted = nullptr);

}  // namespace simhost
