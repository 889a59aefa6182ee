// Hostile Windows file names against the stand-in's disk: each is read as Windows reads it, and
// nothing a name can say creates or reaches a file outside the sandbox.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "platform/win32sim/win32sim.h"
#include "tests/support/test_env.h"

// The stand-in's own table for now: under Wine, device names reach real Unix devices (COM1 is a
// serial port), a colon makes a Unix file instead of a stream, and a name kept literal with a
// trailing dot cannot be removed through the ordinary calls. The stand-in's alone for good: it
// writes through no hard link and opens no device node planted on its disk, where Wine, as
// Windows, writes through a hard link to wherever its other name lies.
#ifndef _WIN32
namespace {
namespace fs = std::filesystem;

// Every file and folder below `root`, as paths relative to it.
std::set<std::string> Listing(const fs::path& root) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) out.insert(fs::relative(e.path(), root).string());
  return out;
}

class Win32SimNames : public ::testing::Test {
 protected:
  Win32SimNames() {
    fs::create_directories(folder_.drive() / "dir");
    fs::create_directories(outside_);
    std::ofstream(outside_ / "secret.txt") << "outside";
    fs::create_symlink(outside_, folder_.temp() / "out");
    fs::create_symlink(outside_ / "secret.txt", folder_.temp() / "secret.txt");
    // A second name of the file outside, and a device node (the null device's numbers).
    fs::create_hard_link(outside_ / "secret.txt", folder_.temp() / "linked.txt");
    deviceMade_ = mknod((folder_.temp() / "device").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    EXPECT_TRUE(win32sim::SetWorkingDirectory(L"C:\\Users\\Pexa\\AppData\\Local\\Temp"));
  }

  // Creates `name` for writing and writes one byte: 0, or the error Windows would give.
  DWORD Write(const std::wstring& name) {
    SetLastError(0);
    HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return GetLastError();
    DWORD written = 0;
    BOOL ok = WriteFile(h, "x", 1, &written, nullptr);
    CloseHandle(h);
    return ok && written == 1 ? 0 : GetLastError();
  }

  pexa_test::TestFolder folder_;
  fs::path outside_ = folder_.path().parent_path() / "outside";
  bool deviceMade_ = false;  // only where the process may make device nodes
};

TEST_F(Win32SimNames, EachNameLandsWhereWindowsPutsItOrGetsItsError) {
  const std::wstring a255(255, L'a');
  const struct {
    const char* what;
    std::wstring name;
    DWORD error;
    std::string created;  // below C:\, "" for nothing
    bool needsDevice = false;
  } cases[] = {
      {"dot-dot never climbs above the root", L"C:\\..\\..\\..\\up.txt", 0, "up.txt"},
      {"nor from the current directory", L"..\\..\\..\\..\\..\\..\\..\\..\\..\\rel-up.txt", 0, "rel-up.txt"},
      {"a rooted name is on the current drive", L"\\rooted.txt", 0, "rooted.txt"},
      {"a relative name is in the current directory", L"here.txt", 0, "Users/Pexa/AppData/Local/Temp/here.txt"},
      {"so is one relative to its drive", L"C:drive.txt", 0, "Users/Pexa/AppData/Local/Temp/drive.txt"},
      {"slashes separate", L"C:/dir/./slash.txt", 0, "dir/slash.txt"},
      {"folders are found without regard to case", L"c:\\DIR\\case.txt", 0, "dir/case.txt"},
      {"the last segment loses trailing dots and spaces", L"C:\\dir\\dots. . ..", 0, "dir/dots"},
      {"a folder loses one trailing dot", L"C:\\dir.\\one-dot.txt", 0, "dir/one-dot.txt"},
      {"a literal name keeps its dots", L"\\\\?\\C:\\dir\\kept.", 0, "dir/kept."},
      {"a literal name has no dot-dot", L"\\\\?\\C:\\dir\\..\\x.txt", ERROR_INVALID_NAME, ""},
      {"an overlong UTF-8 slash is no separator", win32sim::WidenUtf8("C:\\dir\\..\xC0\xAF..\xC0\xAFover.txt"), 0,
       "dir/..\xEF\xBF\xBD\xEF\xBF\xBD..\xEF\xBF\xBD\xEF\xBF\xBDover.txt"},
      {"a drive that is not there", L"D:\\x.txt", ERROR_PATH_NOT_FOUND, ""},
      {"a folder that is not there", L"C:\\nowhere\\x.txt", ERROR_PATH_NOT_FOUND, ""},
      {"a file on the way", L"C:\\dir\\case.txt\\x.txt", ERROR_PATH_NOT_FOUND, ""},
      {"an empty name", L"", ERROR_PATH_NOT_FOUND, ""},
      {"a network name", L"\\\\server\\share\\x.txt", ERROR_BAD_NETPATH, ""},
      {"the device space", L"\\\\.\\C:\\x.txt", ERROR_BAD_NETPATH, ""},
      {"a stream after a colon", L"C:\\dir\\file.txt:stream", ERROR_INVALID_NAME, ""},
      {"a colon in a folder", L"C:\\a:b\\x.txt", ERROR_INVALID_NAME, ""},
      {"a wildcard", L"C:\\dir\\*.txt", ERROR_INVALID_NAME, ""},
      {"a question mark", L"C:\\dir\\what?.txt", ERROR_INVALID_NAME, ""},
      {"angle brackets, quote, bar", L"C:\\dir\\<\">|.txt", ERROR_INVALID_NAME, ""},
      {"a control character", L"C:\\dir\\tab\t.txt", ERROR_INVALID_NAME, ""},
      {"a file written as a folder", L"C:\\dir\\x.txt\\", ERROR_INVALID_NAME, ""},
      {"the console", L"CON", ERROR_FILE_NOT_FOUND, ""},
      {"a device name in any folder and case", L"C:\\dir\\aux", ERROR_FILE_NOT_FOUND, ""},
      {"with an extension", L"C:\\dir\\com1.txt", ERROR_FILE_NOT_FOUND, ""},
      {"and blanks before it", L"C:\\dir\\LPT9 .log", ERROR_FILE_NOT_FOUND, ""},
      {"the null device takes the write", L"C:\\dir\\nul.txt", 0, ""},
      {"COM0 is no device", L"C:\\dir\\COM0", 0, "dir/COM0"},
      {"a 255-character segment", L"C:\\" + a255, 0, std::string(255, 'a')},
      {"a 256-character segment", L"C:\\dir\\" + a255 + L"a", ERROR_INVALID_NAME, ""},
      {"a full name of MAX_PATH - 1", L"C:\\dir\\" + std::wstring(252, L'b'), 0, "dir/" + std::string(252, 'b')},
      {"a full name of MAX_PATH", L"C:\\dir\\" + std::wstring(253, L'b'), ERROR_FILENAME_EXCED_RANGE, ""},
      {"a symbolic link on the way is not followed", L"out\\x.txt", ERROR_CANT_ACCESS_FILE, ""},
      {"nor one at the end", L"secret.txt", ERROR_CANT_ACCESS_FILE, ""},
      {"a hard link is not written through", L"linked.txt", ERROR_ACCESS_DENIED, ""},
      {"nor is a device node", L"device", ERROR_ACCESS_DENIED, "", true},
  };
  for (const auto& c : cases) {
    if (c.needsDevice && !deviceMade_) continue;
    SCOPED_TRACE(c.what);
    std::set<std::string> before = Listing(folder_.drive());
    EXPECT_EQ(Write(c.name), c.error);
    std::set<std::string> added;
    for (const std::string& p : Listing(folder_.drive()))
      if (!before.count(p)) added.insert(p);
    EXPECT_EQ(added, c.created.empty() ? std::set<std::string>{} : std::set<std::string>{c.created});
  }
  // Nothing was made or changed outside the disk.
  EXPECT_EQ(Listing(outside_), std::set<std::string>{"secret.txt"});
  EXPECT_EQ(pexa_test::ReadText(outside_ / "secret.txt"), "outside");
  std::set<std::string> next;
  for (const auto& e : fs::directory_iterator(folder_.path().parent_path())) next.insert(e.path().filename());
  EXPECT_EQ(next, (std::set<std::string>{folder_.path().filename(), "outside"}));
}

TEST_F(Win32SimNames, AnExistingFileIsFoundWhateverTheCaseOfItsName) {
  std::ofstream(folder_.drive() / "dir" / "Report.TXT") << "old";
  std::ofstream(folder_.drive() / "dir" / "Été.txt") << "old";
  for (const wchar_t* name : {L"C:\\dir\\REPORT.txt", L"C:\\DIR\\éTÉ.TXT"}) {
    SCOPED_TRACE(win32sim::NarrowToUtf8(name));
    EXPECT_EQ(Write(name), 0u);
  }
  EXPECT_EQ(Listing(folder_.drive() / "dir"), (std::set<std::string>{"Report.TXT", "Été.txt"}));
  EXPECT_EQ(pexa_test::ReadText(folder_.drive() / "dir" / "Report.TXT"), "x");
  EXPECT_EQ(pexa_test::ReadText(folder_.drive() / "dir" / "Été.txt"), "x");
  EXPECT_EQ(GetFileAttributesW(L"c:\\users\\PEXA"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));

  // A move onto the same file under another case renames its case.
  EXPECT_TRUE(MoveFileExW(L"C:\\dir\\report.txt", L"C:\\dir\\REPORT.TXT", 0));
  EXPECT_TRUE(fs::exists(folder_.drive() / "dir" / "REPORT.TXT"));
  EXPECT_FALSE(fs::exists(folder_.drive() / "dir" / "Report.TXT"));
}

TEST_F(Win32SimNames, CallsOtherThanOpeningRefuseDevicesAndKeepTheirLimits) {
  fs::create_directories(folder_.path() / "D");
  const std::wstring longFolder = L"C:\\dir\\" + std::wstring(241, L'f');  // 248 characters
  const struct {
    const char* what;
    std::function<BOOL()> call;
    DWORD error;  // 0: the call succeeds
  } cases[] = {
      {"delete the null device", [] { return DeleteFileW(L"C:\\dir\\NUL"); }, ERROR_ACCESS_DENIED},
      {"make a folder named like a device", [] { return CreateDirectoryW(L"C:\\dir\\con", nullptr); },
       ERROR_ACCESS_DENIED},
      {"make the drive's root", [] { return CreateDirectoryW(L"C:\\", nullptr); }, ERROR_ACCESS_DENIED},
      {"a folder of MAX_PATH - 12", [&] { return CreateDirectoryW(longFolder.c_str(), nullptr); },
       ERROR_FILENAME_EXCED_RANGE},
      {"a folder of MAX_PATH - 13", [&] { return CreateDirectoryW(longFolder.substr(0, 247).c_str(), nullptr); }, 0},
      {"move to a drive that is not there", [] { return MoveFileExW(L"C:\\dir", L"E:\\dir", 0); },
       ERROR_PATH_NOT_FOUND},
      {"move to another drive", [] { return MoveFileExW(L"C:\\dir", L"D:\\dir", 0); }, ERROR_NOT_SAME_DEVICE},
      {"delete through a link", [] { return DeleteFileW(L"out\\secret.txt"); }, ERROR_CANT_ACCESS_FILE},
      {"move a link away", [] { return MoveFileExW(L"secret.txt", L"C:\\dir\\stolen.txt", 0); },
       ERROR_CANT_ACCESS_FILE},
      {"attributes of a link", [] { return GetFileAttributesW(L"secret.txt") != INVALID_FILE_ATTRIBUTES; },
       ERROR_CANT_ACCESS_FILE},
      {"append to a hard link, as the log does",
       [] {
         HANDLE h = CreateFileW(L"linked.txt", FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
         return h == INVALID_HANDLE_VALUE ? FALSE : CloseHandle(h);
       },
       ERROR_ACCESS_DENIED},
      // A hard link's name is the sandbox's own: moving or deleting it writes nothing outside.
      {"move a hard link", [] { return MoveFileExW(L"linked.txt", L"C:\\dir\\moved.txt", 0); }, 0},
      {"delete a hard link", [] { return DeleteFileW(L"C:\\dir\\moved.txt"); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetLastError(0);
    EXPECT_EQ(c.call(), c.error == 0 ? TRUE : FALSE);
    if (c.error != 0) {
      EXPECT_EQ(GetLastError(), c.error);
    }
  }
  EXPECT_EQ(GetFileAttributesW(L"C:\\"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(Listing(outside_), std::set<std::string>{"secret.txt"});
  EXPECT_EQ(pexa_test::ReadText(outside_ / "secret.txt"), "outside");
  EXPECT_TRUE(fs::is_symlink(folder_.temp() / "secret.txt"));
}

TEST(Win32SimWorkingDirectory, OnlyAnAbsoluteNameWithADriveIsTaken) {
  pexa_test::TestFolder folder;
  for (const wchar_t* refused : {L"relative", L"\\rooted", L"C:drive", L"C:\\a*b", L"\\\\server\\share"}) {
    SCOPED_TRACE(win32sim::NarrowToUtf8(refused));
    EXPECT_FALSE(win32sim::SetWorkingDirectory(refused));
  }
  EXPECT_TRUE(win32sim::SetWorkingDirectory(L"c:/Users/./Pexa/../Pexa/"));
  HANDLE h = CreateFileW(L"x.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  EXPECT_TRUE(fs::exists(folder.drive() / "Users" / "Pexa" / "x.txt"));
}

TEST(Win32SimFolders, TheShellFoldersAreWindowsNamesOnTheDisk) {
  pexa_test::TestFolder folder;
  WCHAR path[MAX_PATH];
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
  EXPECT_EQ(std::wstring(path), L"C:\\Users\\Pexa\\Documents");
  ASSERT_GT(GetTempPathW(MAX_PATH, path), 0u);
  EXPECT_EQ(std::wstring(path), L"C:\\Users\\Pexa\\AppData\\Local\\Temp\\");
  // A folder set outside the disk is no folder at all.
  win32sim::SetTempRoot(folder.path().parent_path().string());
  win32sim::SetDocumentsRoot("/etc");
  EXPECT_EQ(GetTempPathW(MAX_PATH, path), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path), E_FAIL);
  // And without a disk no name reaches anything.
  win32sim::SetSandboxRoot("");
  EXPECT_EQ(GetFileAttributesW(L"C:\\"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

}  // namespace
#endif
