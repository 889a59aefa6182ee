// "AI File Path Suite" 5: host file paths over the stand-in's files.
#include "sdk/suites/ai_file_path.h"

#include <cstring>
#include <filesystem>

#include "platform/win32.h"
#include "platform/win32sim/win32sim.h"
#include "simhost/host.h"
#include "simhost/suites/handles.h"
#include "simhost/ui/folders.h"

namespace simhost {
namespace {
HostFolders& Folders() { return Host::Current().Service<HostFolders>(); }
bool Live(AIFilePathHandle path) { return path != nullptr && Folders().livePaths.count(path) != 0; }

ASErr NewFilePath(AIFilePathHandle* path) {
  if (path == nullptr) return kBadParameterCode;
  *path = new AIFilePathOpaque{};
  Folders().livePaths.insert(*path);
  return kNoErr;
}

ASErr DisposeFilePath(AIFilePathHandle path) {
  if (!Live(path)) return kBadParameterCode;
  Folders().livePaths.erase(path);
  delete path;
  return kNoErr;
}

ASErr AddComponent(AIFilePathHandle path, const char* component) {
  if (!Live(path) || component == nullptr || *component == '\0' || std::strpbrk(component, "\\/") != nullptr)
    return kBadParameterCode;
  if (!path->text.empty() && path->text.back() != '\\') path->text.push_back('\\');
  path->text += component;
  return kNoErr;
}

ASErr Exists(AIFilePathHandle path, ASBoolean* exists, ASBoolean* isFile) {
  if (!Live(path) || exists == nullptr) return kBadParameterCode;
#ifdef _WIN32
  std::wstring wide = std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(path->text.data()), path->text.size())).wstring();
#else
  std::wstring wide = win32sim::WidenUtf8(path->text);
#endif
  DWORD attributes = path->text.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(wide.c_str());
  bool found = attributes != INVALID_FILE_ATTRIBUTES;
  *exists = found;
  if (isFile != nullptr) *isFile = found && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  return kNoErr;
}

ASErr GetFullPath(AIFilePathHandle path, AIUnicodeStringHandle text) {
  return Live(path) && AssignHostString(text, path->text) ? kNoErr : kBadParameterCode;
}
}  // namespace

void InstallFilePathSuite(Host& host) {
  const AIFilePathSuite suite{NewFilePath, DisposeFilePath, AddComponent, Exists, GetFullPath};
  host.Suites().OfferStruct(kAIFilePathSuite, kAIFilePathSuiteVersion, suite);
}

}  // namespace simhost
