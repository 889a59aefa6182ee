// "AI Folders Suite" 5: the application folder as a host file path.
#include "sdk/suites/ai_folders.h"

#include <filesystem>
#include <system_error>

#include "platform/win32sim/win32sim.h"
#include "simhost/host.h"
#include "simhost/ui/folders.h"

namespace simhost {
namespace {
ASErr FindFolder(int32_t type, ASBoolean createFolder, AIFilePathHandle folder) {
  HostFolders& folders = Host::Current().Service<HostFolders>();
  if (folder == nullptr || folders.livePaths.count(folder) == 0) return kBadParameterCode;
  if (folders.findFailure != 0) return folders.findFailure;
  if (type != kAIApplicationFolderType) return kBadParameterCode;
  std::string posix = folders.ApplicationFolder();
  if (createFolder) {
    std::error_code ec;
    std::filesystem::create_directories(posix, ec);
    if (ec) return kCantCode;
  }
#ifdef _WIN32
  std::string windows = std::filesystem::path(posix).make_preferred().string();
#else
  // Its Windows name on the stand-in's disk; a folder off that disk cannot be named.
  std::string windows = win32sim::NarrowToUtf8(win32sim::WindowsPathOf(posix));
#endif
  if (windows.empty()) return kCantCode;
  folder->text = windows;
  return kNoErr;
}
}  // namespace

void InstallFoldersSuite(Host& host) {
  const AIFoldersSuite suite{FindFolder};
  host.Suites().OfferStruct(kAIFoldersSuite, kAIFoldersSuiteVersion, suite);
}

}  // namespace simhost
