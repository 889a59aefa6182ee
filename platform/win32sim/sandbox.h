// The Windows disk of the stand-in (internal to win32sim): a POSIX folder, the sandbox, holds one
// folder per drive ("C" for C:). A Windows name is looked up in it folder by folder, without
// regard to case as Windows compares names, and never through a symbolic link, so no name can
// reach a file outside the sandbox; a file with a second name, which may lie outside, is not
// opened for writing, and nothing but files and folders is opened at all. Failures are the Win32
// error codes Windows gives.
#pragma once
#include <sys/stat.h>

#include <string>

#include "platform/win32.h"
#include "platform/win32sim/windows_names.h"

namespace win32sim::detail {

// An owned POSIX file descriptor.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(other.Release()) {}
  Fd& operator=(Fd&& other) noexcept;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd();
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

// An entry of the sandbox: the open folder that holds it and its name there, as stored when it
// exists (its case may differ from the Windows name's) and as written when it does not.
struct Entry {
  Fd folder;
  std::string name;
  bool exists = false;
  bool isRoot = false;  // the drive's root itself (name ".")
  struct stat st {};
};

// Parses `path` (see ParseWindowsName) and, unless it names a device, finds its entry. 0, or the
// parse error, ERROR_PATH_NOT_FOUND (no sandbox, no such drive, a folder on the way missing or
// a file) or ERROR_CANT_ACCESS_FILE (a symbolic link on the way or at the end).
DWORD Resolve(LPCWSTR path, size_t maxLength, WindowsName& name, Entry& entry);

// The Win32 error for a failed POSIX call.
DWORD ErrorFromErrno(int e);

}  // namespace win32sim::detail
