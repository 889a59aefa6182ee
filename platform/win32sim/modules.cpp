// Modules: lookup over the dynamic loader (a module handle is the loader's base address of the
// object), and run-time loading of the simulated libraries registered with the stand-in.
#include <dlfcn.h>
#include <sys/stat.h>

#include <map>
#include <memory>
#include <string>

#include "platform/win32sim/sandbox.h"
#include "platform/win32sim/state.h"
#include "platform/win32sim/win32sim.h"

extern "C" BOOL WINAPI GetModuleHandleExW(DWORD flags, LPCWSTR name, HMODULE* module) {
  if (module == nullptr || !(flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *module = nullptr;
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(name), &info) == 0 || info.dli_fbase == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  *module = static_cast<HMODULE>(info.dli_fbase);
  return TRUE;
}

// Run-time loading over a registry of simulated modules: one record per registered file name,
// whose address is the module handle while at least one reference is held.
namespace {
struct SimModule {
  win32sim::ModuleExports exports;
  int references = 0;
};
std::map<std::string, std::unique_ptr<SimModule>>& Modules() {
  static std::map<std::string, std::unique_ptr<SimModule>> byName;
  return byName;
}
SimModule* LoadedModule(HMODULE handle) {
  for (auto& [name, module] : Modules())
    if (reinterpret_cast<HMODULE>(module.get()) == handle && module->references > 0) return module.get();
  return nullptr;
}
}  // namespace

namespace win32sim {
void RegisterModule(const std::string& fileName, ModuleExports exports) {
  auto& slot = Modules()[fileName];
  if (!slot) slot = std::make_unique<SimModule>();
  slot->exports = std::move(exports);
}
void UnregisterModule(const std::string& fileName) { Modules().erase(fileName); }
int LoadedModuleReferences() {
  int total = 0;
  for (auto& [name, module] : Modules()) total += module->references;
  return total;
}
void SetFreeLibraryFails(bool fail) { detail::Get().freeLibraryFails = fail; }
}  // namespace win32sim

extern "C" HMODULE WINAPI LoadLibraryW(LPCWSTR path) {
  if (path == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  win32sim::detail::WindowsName name;
  win32sim::detail::Entry entry;
  if (win32sim::detail::Resolve(path, MAX_PATH, name, entry) != ERROR_SUCCESS || !entry.exists ||
      S_ISDIR(entry.st.st_mode)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  auto it = Modules().find(entry.name);
  if (it == Modules().end()) {
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  ++it->second->references;
  return reinterpret_cast<HMODULE>(it->second.get());
}

extern "C" FARPROC WINAPI GetProcAddress(HMODULE module, const char* name) {
  SimModule* loaded = LoadedModule(module);
  if (loaded == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  if (name != nullptr)
    for (const auto& [exported, address] : loaded->exports)
      if (exported == name) return address;
  SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}

extern "C" BOOL WINAPI FreeLibrary(HMODULE module) {
  SimModule* loaded = LoadedModule(module);
  if (loaded == nullptr || win32sim::detail::Get().freeLibraryFails) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  --loaded->references;
  return TRUE;
}
