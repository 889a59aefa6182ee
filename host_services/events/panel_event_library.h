// The host's extension-framework library ("PlugPlugOwl.dll" in the application folder), through
// which every panel event of the plug-in is pushed. It is accepted only with all five of its
// exports; a library that loads without them is freed again at once.
#pragma once
#include <cstdint>

#include "core/json/json_value.h"
#include "platform/win32.h"
#include "sdk/panel_events.h"
#include "sdk/sp_basic.h"
#include "sdk/suites/ai_file_path.h"
#include "sdk/suites/ai_folders.h"

namespace pexa {

struct PanelEventLibrary {
  HMODULE module = nullptr;
  PlugPlugEntryFn loadExtension = nullptr;
  PlugPlugEntryFn unloadExtension = nullptr;
  PlugPlugEntryFn addEventListener = nullptr;
  PlugPlugEntryFn removeEventListener = nullptr;
  PlugPlugDispatchEventFn dispatchEvent = nullptr;

  // 0, or 'CANT' when the system refuses to free the module (it is forgotten either way).
  ASErr Unload();
};

// The run's library, and whether it was loaded with all its exports (what PanelEventsAvailable
// answers).
PanelEventLibrary& NativePanelEventLibrary();
bool& PanelEventLibraryLoaded();

// Finds the application folder through the Folders suite, loads the library from it and looks
// up its exports. 0; the folder lookup's own code; or 'CANT' when the file is missing, does not
// load, or lacks an export (then nothing stays loaded). Throws when no host string can be made
// for the path.
ASErr LoadPlugPlug(PanelEventLibrary& library, const AIFoldersSuite* folders, const AIFilePathSuite* paths);

// The dispatch entry's result, or 1 when the library offers none.
int32_t DispatchPanelEvent(const PanelEventLibrary& library, const PanelEvent& event);

// Pushes `payload`, written as JSON, to every extension as a panel event of `type` through the
// process's library; its dispatch result as DispatchPanelEvent gives it.
int32_t DispatchJsonPanelEvent(const char* type, const JsonValue& payload);

}  // namespace pexa
