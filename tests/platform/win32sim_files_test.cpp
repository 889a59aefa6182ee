// Files: the error codes, handle rights and temporary names of the Win32 calls, the same table
// against the stand-in and against Windows (Wine).
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/win32.h"
#include "platform/win32sim/win32sim.h"
#include "tests/support/running_on_wine.h"
#include "tests/support/test_env.h"

namespace {
namespace fs = std::filesystem;

std::wstring W(const fs::path& p) { return pexa_test::WindowsName(p); }

class Win32SimFiles : public ::testing::Test {
 protected:
  Win32SimFiles() {
    std::ofstream(existing_) << "text";
    std::ofstream(readOnly_) << "kept";
    fs::permissions(readOnly_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }
  // Windows deletes no read-only file, not even with its folder.
  ~Win32SimFiles() override {
    std::error_code ec;
    fs::permissions(readOnly_, fs::perms::owner_write, fs::perm_options::add, ec);
  }
  HANDLE Open(const fs::path& p, DWORD access, DWORD disposition) {
    return CreateFileW(W(p).c_str(), access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  }

  pexa_test::TestFolder folder_;
  fs::path existing_ = folder_.temp() / "existing.txt";
  fs::path readOnly_ = folder_.temp() / "read-only.txt";
  fs::path absent_ = folder_.temp() / "absent.txt";
  fs::path inAbsentFolder_ = folder_.temp() / "no-folder" / "file.txt";
};

TEST_F(Win32SimFiles, FailuresSetTheErrorCodesWindowsSets) {
  // Wine run as root opens read-only files for writing: the Unix check it relies on passes for root.
  const bool wine = pexa_test::RunningOnWine();
  auto opens = [&](const fs::path& p, DWORD access, DWORD disposition) {
    return [=, this] {
      HANDLE h = Open(p, access, disposition);
      return h == INVALID_HANDLE_VALUE ? FALSE : CloseHandle(h);
    };
  };
  const struct {
    const char* what;
    std::function<BOOL()> call;
    DWORD error;
    bool onWine = true;
  } cases[] = {
      {"open a missing file", opens(absent_, GENERIC_READ, OPEN_EXISTING), ERROR_FILE_NOT_FOUND},
      {"open in a missing folder", opens(inAbsentFolder_, GENERIC_WRITE, CREATE_ALWAYS), ERROR_PATH_NOT_FOUND},
      {"create a new file over one", opens(existing_, GENERIC_WRITE, CREATE_NEW), ERROR_FILE_EXISTS},
      {"write a read-only file", opens(readOnly_, GENERIC_WRITE, OPEN_EXISTING), ERROR_ACCESS_DENIED, false},
      {"replace a read-only file", opens(readOnly_, GENERIC_READ, CREATE_ALWAYS), ERROR_ACCESS_DENIED, false},
      {"delete a read-only file", [&] { return DeleteFileW(W(readOnly_).c_str()); }, ERROR_ACCESS_DENIED},
      {"delete a missing file", [&] { return DeleteFileW(W(absent_).c_str()); }, ERROR_FILE_NOT_FOUND},
      {"delete a folder", [&] { return DeleteFileW(W(folder_.temp()).c_str()); }, ERROR_ACCESS_DENIED},
      {"move onto a file without replacing",
       [&] { return MoveFileExW(W(readOnly_).c_str(), W(existing_).c_str(), 0); }, ERROR_ALREADY_EXISTS},
      {"move a missing file", [&] { return MoveFileExW(W(absent_).c_str(), W(existing_).c_str(), 0); },
       ERROR_FILE_NOT_FOUND},
      {"create a folder that exists", [&] { return CreateDirectoryW(W(folder_.temp()).c_str(), nullptr); },
       ERROR_ALREADY_EXISTS},
  };
  for (const auto& c : cases) {
    if (wine && !c.onWine) continue;
    SCOPED_TRACE(c.what);
    SetLastError(0);
    const BOOL done = c.call();
    const DWORD error = GetLastError();
    EXPECT_FALSE(done);
    EXPECT_EQ(error, c.error);
  }
  if (!wine) {
    EXPECT_EQ(pexa_test::ReadText(readOnly_), "kept");
  }
  EXPECT_EQ(GetFileAttributesW(W(readOnly_).c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(GetFileAttributesW(W(existing_).c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(GetFileAttributesW(W(folder_.temp()).c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}

TEST_F(Win32SimFiles, HandlesDoOnlyWhatTheyWereOpenedFor) {
  char buffer[4];
  DWORD count = 0;
  HANDLE reader = Open(existing_, GENERIC_READ, OPEN_EXISTING);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(WriteFile(reader, "x", 1, &count, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(FlushFileBuffers(reader));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(SetFilePointer(reader, -1, nullptr, FILE_BEGIN), 0xFFFFFFFFu);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  EXPECT_EQ(SetFilePointer(reader, 0, nullptr, 7), 0xFFFFFFFFu);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(ReadFile(reader, buffer, 4, &count, nullptr));
  EXPECT_EQ(count, 4u);
  EXPECT_TRUE(CloseHandle(reader));
  // A closed handle is no longer a handle.
  EXPECT_FALSE(CloseHandle(reader));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(ReadFile(reader, buffer, 4, &count, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

  HANDLE writer = Open(existing_, GENERIC_WRITE, OPEN_EXISTING);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(ReadFile(writer, buffer, 4, &count, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(FlushFileBuffers(writer));
  EXPECT_TRUE(CloseHandle(writer));
}

#ifndef _WIN32
// A full disk, made as a tiny memory file system in a mount namespace of a child process (devices
// are not opened on the stand-in's disk). Skipped where the machine allows no such namespace.
TEST_F(Win32SimFiles, AFullDiskIsReportedAsSuch) {
  const fs::path disk = folder_.temp() / "small-disk";
  fs::create_directories(disk);
  constexpr int kSkip = 77;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (unshare(CLONE_NEWNS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(kSkip);
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(kSkip);
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=4k") != 0) _exit(kSkip);
    HANDLE file = Open(disk / "full.bin", GENERIC_WRITE, CREATE_ALWAYS);
    if (file == INVALID_HANDLE_VALUE) _exit(2);
    const std::string block(64 * 1024, 'x');
    DWORD written = 0;
    const BOOL wrote = WriteFile(file, block.data(), static_cast<DWORD>(block.size()), &written, nullptr);
    const DWORD error = GetLastError();
    CloseHandle(file);
    _exit(!wrote && error == ERROR_DISK_FULL ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kSkip) GTEST_SKIP() << "no mount namespace for a small disk";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: not opened; 1: the write did not fail with ERROR_DISK_FULL";
}
#endif

#ifndef _WIN32
// The clock is the stand-in's to set.
TEST_F(Win32SimFiles, TempFileNamesCountUpFromTheClockAndSkipZero) {
  // The clock's milliseconds end in FFFE.
  win32sim::SetSystemFileTime((uint64_t{0x10000} * 1000000 + 0xFFFE) * 10000);
  std::wstring dir = W(folder_.temp());
  WCHAR name[MAX_PATH];
  const struct {
    UINT value;
    const char* file;
  } expected[] = {{0xFFFE, "pexFFFE.TMP"}, {0xFFFF, "pexFFFF.TMP"}, {1, "pex1.TMP"}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.file);
    EXPECT_EQ(GetTempFileNameW(dir.c_str(), L"pexa", 0, name), e.value);
    EXPECT_EQ(std::wstring(name), dir + L"\\" + win32sim::WidenUtf8(e.file));
    EXPECT_TRUE(fs::exists(folder_.temp() / e.file));
  }
}
#endif

TEST_F(Win32SimFiles, TempFileNamesOfTheCallersNumberAreOnlyMade) {
  std::wstring dir = W(folder_.temp());
  WCHAR name[MAX_PATH];
  EXPECT_EQ(GetTempFileNameW(dir.c_str(), L"pexa", 0x1234, name), 0x1234u);
  // Wine writes the extension in lower case.
  const char* file = pexa_test::RunningOnWine() ? "pex1234.tmp" : "pex1234.TMP";
  EXPECT_EQ(std::wstring(name), dir + L"\\" + std::wstring(file, file + 11));
  EXPECT_FALSE(fs::exists(folder_.temp() / file));

  // The folder must exist, whether or not the number is the caller's.
  for (UINT number : {0u, 0x1234u}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(GetTempFileNameW(W(folder_.temp() / "no-folder").c_str(), L"pex", number, name), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
    EXPECT_EQ(GetTempFileNameW(W(existing_).c_str(), L"pex", number, name), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
  }
}

TEST_F(Win32SimFiles, TempFileNamesTakeFoldersOfAtMostMaxPathLessFourteen) {
  WCHAR name[MAX_PATH];
  std::wstring temp = W(folder_.temp());
  ASSERT_LT(temp.size(), MAX_PATH - 16u);
  std::wstring longest = temp + L"\\" + std::wstring(MAX_PATH - 14 - temp.size() - 1, L'a');
  std::wstring tooLong = longest + L"a";
  ASSERT_TRUE(CreateDirectoryW(longest.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(tooLong.c_str(), nullptr));
  EXPECT_EQ(GetTempFileNameW(longest.c_str(), L"pex", 1, name), 1u);
  EXPECT_EQ(std::wstring(name), longest + (pexa_test::RunningOnWine() ? L"\\pex1.tmp" : L"\\pex1.TMP"));
  // Wine makes names in longer folders too.
  if (pexa_test::RunningOnWine()) return;
  EXPECT_EQ(GetTempFileNameW(tooLong.c_str(), L"pex", 1, name), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
}

}  // namespace
