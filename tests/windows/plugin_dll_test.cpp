// The plug-in as the Windows host loads it: PexaRur.dll through LoadLibraryW, its export table
// and resources as the loader sees them, and its first messages.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "resources/plugin_property_list.h"
#include "tests/support/test_env.h"

namespace {

std::wstring PluginPath() { return std::filesystem::path(PEXA_PLUGIN_PATH).wstring(); }

std::vector<std::string> ExportedNames(HMODULE module) {
  auto base = reinterpret_cast<const BYTE*>(module);  // a loaded module's handle is its image's address
  auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);  // the image's bytes read as its headers
  auto nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew);  // the image's bytes read as its headers
  const IMAGE_DATA_DIRECTORY& entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  std::vector<std::string> names;
  if (entry.Size == 0) return names;
  auto exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);  // the image's bytes
  auto nameTable = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);  // the image's bytes
  for (DWORD i = 0; i < exports->NumberOfNames; ++i)
    names.emplace_back(reinterpret_cast<const char*>(base + nameTable[i]));  // the image's bytes
  EXPECT_EQ(exports->NumberOfFunctions, exports->NumberOfNames) << "exports without a name";
  return names;
}

TEST(PluginDll, IsA64BitImageExportingOnlyPluginMainWithItsPropertyList) {
  HMODULE module = LoadLibraryW(PluginPath().c_str());
  ASSERT_NE(module, nullptr) << GetLastError();
  auto base = reinterpret_cast<const BYTE*>(module);  // a loaded module's handle is its image's address
  auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);  // the image's bytes read as its headers
  auto nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew);  // the image's bytes read as its headers
  EXPECT_EQ(nt->FileHeader.Machine, IMAGE_FILE_MACHINE_AMD64);
  EXPECT_EQ(nt->OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR64_MAGIC);
  EXPECT_TRUE(nt->FileHeader.Characteristics & IMAGE_FILE_DLL);
  EXPECT_EQ(ExportedNames(module), std::vector<std::string>{"PluginMain"});

  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(16000), L"PIPL");
  ASSERT_NE(found, nullptr) << GetLastError();
  auto bytes = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + SizeofResource(module, found)), pexa::PluginPropertyListImage());
  FreeLibrary(module);
}

TEST(PluginDll, StartsAnswersAndShutsDownThroughTheDll) {
  pexa_test::TestFolder folder;
  simhost::Host host;
  std::string error;
  ASSERT_TRUE(host.LoadPlugin(PEXA_PLUGIN_PATH, &error)) << error;
  ASSERT_EQ(host.Startup(), 0);

  simhost::ScriptReply version = host.Script("Get Version", "{}");
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.reply,
            R"({"type":"success","msg":"ok","data":{"name":"PexaRur","version":25,"versionText":"1.0.53",)"
            R"("protocolVersion":1,"platform":"windows","sdkYear":2017,"sourceHash":""}})");

  // The session is this process's id and its start time as the system gives it, kept unchanged.
  const std::string pid = std::to_string(GetCurrentProcessId());
  simhost::ScriptReply session = host.Script("Get Host Session", "{}");
  EXPECT_EQ(session.code, 0);
  const std::regex form(R"(\{"type":"success","msg":"ok","data":\{"session":"p)" + pid +
                        R"(_20[0-9]{21}","pid":)" + pid + R"(\}\})");
  EXPECT_TRUE(std::regex_match(session.reply, form)) << session.reply;
  EXPECT_EQ(host.Script("Get Host Session", "{}").reply, session.reply);

  EXPECT_EQ(host.Shutdown(), 0);
  const std::string log = host.LogText();
  EXPECT_EQ(log.rfind("startup\r\nPexaRurVersionTag=1.0.53\r\n", 0), 0u) << log;
  EXPECT_NE(log.find("\r\nshutdown\r\n"), std::string::npos) << log;
}

}  // namespace
