#include "host_services/events/panel_event_library.h"

#include <exception>
#include <string>
#include <type_traits>

#include "core/json/json_writer.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"
#include "core/suites/scoped_suite.h"
#include "core/wide_text.h"
#include "host_services/services.h"

namespace pexa {
namespace {
// A host file path given back on every way out.
class FilePath {
 public:
  explicit FilePath(const AIFilePathSuite* paths) : paths_(paths) {
    code_ = HostCall(paths, &AIFilePathSuite::NewFilePath, &path_);
  }
  ~FilePath() {
    // The load's answer is already decided; a refused disposal has no one to tell.
    if (path_ != nullptr) (void)HostCall(paths_, &AIFilePathSuite::DisposeFilePath, path_);
  }
  FilePath(const FilePath&) = delete;
  FilePath& operator=(const FilePath&) = delete;
  ASErr code() const { return code_; }
  AIFilePathHandle get() const { return path_; }

 private:
  const AIFilePathSuite* paths_;
  AIFilePathHandle path_ = nullptr;
  ASErr code_ = kNoErr;
};

template <class Fn>
Fn Export(HMODULE module, const char* name) {
  // Through void (*)(void), the one function type every other converts to without a warning.
  const auto entry = reinterpret_cast<void (*)()>(GetProcAddress(module, name));  // an export has no type of its own
  return reinterpret_cast<Fn>(entry);  // the library's entry has the form its header gives
}
}  // namespace

ASErr PanelEventLibrary::Unload() {
  if (module == nullptr) return kNoErr;
  const BOOL freed = FreeLibrary(module);
  *this = PanelEventLibrary{};
  return freed ? kNoErr : kCantCode;
}

ASErr LoadPlugPlug(PanelEventLibrary& library, const AIFoldersSuite* folders, const AIFilePathSuite* paths) {
  // A host table with an empty slot cannot load the library: 'CANT', as any other failure to find
  // it, not the '!IMP' of a single call.
  if (folders->FindFolder == nullptr || paths->NewFilePath == nullptr || paths->DisposeFilePath == nullptr ||
      paths->AddComponent == nullptr || paths->Exists == nullptr || paths->GetFullPath == nullptr)
    return kCantCode;
  FilePath path(paths);
  if (path.code() != kNoErr) return path.code();
  if (ASErr code = HostCall(folders, &AIFoldersSuite::FindFolder, kAIApplicationFolderType, false, path.get());
      code != kNoErr)
    return code;
  if (HostCall(paths, &AIFilePathSuite::AddComponent, path.get(), kPanelEventsLibraryName) != kNoErr) return kCantCode;
  ASBoolean exists = false, isFile = false;
  if (HostCall(paths, &AIFilePathSuite::Exists, path.get(), &exists, &isFile) != kNoErr || !exists) return kCantCode;
  HostString text;
  if (HostCall(paths, &AIFilePathSuite::GetFullPath, path.get(), text.get()) != kNoErr) return kCantCode;
  library.module = LoadLibraryW(ToWide(text.Utf8()).c_str());
  if (library.module == nullptr) return kCantCode;
  auto find = [&library](const char* name, auto& entry) {
    entry = Export<std::remove_reference_t<decltype(entry)>>(library.module, name);
    return entry != nullptr;
  };
  // In this order, stopping at the first one missing.
  if (!(find(kPlugPlugLoadExtension, library.loadExtension) && find(kPlugPlugUnloadExtension, library.unloadExtension) &&
        find(kPlugPlugAddEventListener, library.addEventListener) &&
        find(kPlugPlugRemoveEventListener, library.removeEventListener) &&
        find(kPlugPlugDispatchEvent, library.dispatchEvent))) {
    // A library without its entries could never be unloaded through the available flag.
    library.Unload();
    return kCantCode;
  }
  return kNoErr;
}

int32_t DispatchPanelEvent(const PanelEventLibrary& library, const PanelEvent& event) {
  return library.dispatchEvent != nullptr ? library.dispatchEvent(&event) : 1;
}

ASErr LoadPanelEvents(SPBasicSuite* basic) {
  bool& panelEventsAvailable = PanelEventLibraryLoaded();
  panelEventsAvailable = false;
  ASErr code = kCantCode;
  try {
    ScopedSuite folders(basic, kAIFoldersSuite, kAIFoldersSuiteVersion);
    ScopedSuite paths(basic, kAIFilePathSuite, kAIFilePathSuiteVersion);
    code = LoadPlugPlug(NativePanelEventLibrary(), folders.As<AIFoldersSuite>(), paths.As<AIFilePathSuite>());
  } catch (const std::exception&) {
    NativePanelEventLibrary().Unload();
  }
  panelEventsAvailable = code == kNoErr;
  return code;
}

void UnloadPanelEvents() {
  if (PanelEventLibraryLoaded()) NativePanelEventLibrary().Unload();
  PanelEventLibraryLoaded() = false;
}

bool PanelEventsAvailable() { return PanelEventLibraryLoaded(); }

int32_t DispatchPanelEvent(const PanelEvent& event) { return DispatchPanelEvent(NativePanelEventLibrary(), event); }

int32_t DispatchJsonPanelEvent(const char* type, const JsonValue& payload) {
  const std::string text = SerializeJson(payload, 12);
  return DispatchPanelEvent(PanelEvent{type, 1, "ILST", nullptr, text.c_str()});
}

}  // namespace pexa
