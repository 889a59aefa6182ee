// Files and folders on the stand-in's disk (sandbox.h), with the Win32 error codes the plug-in checks.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <set>
#include <string>

#include "platform/win32sim/sandbox.h"
#include "platform/win32sim/state.h"
#include "platform/win32sim/win32sim.h"

namespace {
using win32sim::detail::Device;
using win32sim::detail::Entry;
using win32sim::detail::ErrorFromErrno;
using win32sim::detail::Resolve;
using win32sim::detail::SetError;
using win32sim::detail::TakeFileCallFailure;
using win32sim::detail::WindowsName;

// CreateDirectoryW leaves room for an 8.3 file name inside MAX_PATH.
constexpr size_t kMaxFolderPath = MAX_PATH - 12;

struct SimFile {
  int fd;
  bool readable;
  bool writable;
};

// Handles handed out and not yet closed, so that a stale or foreign handle is refused.
std::set<SimFile*>& OpenFiles() {
  static std::set<SimFile*> files;
  return files;
}

BOOL Fail(DWORD error) {
  SetError(error);
  return FALSE;
}

// Copies `text` with its terminator into a caller buffer of `capacity` WCHARs.
DWORD CopyOut(const std::wstring& text, DWORD capacity, LPWSTR buffer) {
  if (buffer == nullptr || capacity <= text.size()) return static_cast<DWORD>(text.size() + 1);
  std::wmemcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

bool IsFolder(const Entry& e) { return e.exists && S_ISDIR(e.st.st_mode); }

// A name written with a separator after it must be a folder.
DWORD FolderExpected(const WindowsName& n, const Entry& e) {
  return n.trailingSeparator && !IsFolder(e) ? ERROR_INVALID_NAME : ERROR_SUCCESS;
}

SimFile* AsFile(HANDLE h) {
  auto it = OpenFiles().find(static_cast<SimFile*>(h));
  return it == OpenFiles().end() ? nullptr : *it;
}

// The read-only attribute stands on the owner's write permission; Windows honours it even for
// administrators, so it is checked here rather than left to the permissions of the process.
bool ReadOnly(const struct stat& st) { return !S_ISDIR(st.st_mode) && !(st.st_mode & S_IWUSR); }
}  // namespace

extern "C" {

HRESULT WINAPI SHGetFolderPathW(HWND, int folder, HANDLE, DWORD, LPWSTR path) {
  if (path == nullptr || (folder & 0xFF) != CSIDL_PERSONAL) return E_FAIL;
  std::wstring root = win32sim::WindowsPathOf(win32sim::detail::Get().documentsRoot);
  if (root.empty() || root.size() >= MAX_PATH) return E_FAIL;
  std::wmemcpy(path, root.c_str(), root.size() + 1);
  return S_OK;
}

DWORD WINAPI GetTempPathW(DWORD bufferLength, LPWSTR buffer) {
  std::wstring text = win32sim::WindowsPathOf(win32sim::detail::Get().tempRoot);
  if (text.empty()) {
    SetError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  if (text.back() != L'\\') text.push_back(L'\\');
  return CopyOut(text, bufferLength, buffer);
}

BOOL WINAPI CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES) {
  if (DWORD error = TakeFileCallFailure(win32sim::FileCall::kCreateDirectory)) return Fail(error);
  WindowsName name;
  Entry entry;
  if (DWORD error = Resolve(path, kMaxFolderPath, name, entry); error != ERROR_SUCCESS) return Fail(error);
  if (name.device != Device::kNone || entry.isRoot) return Fail(ERROR_ACCESS_DENIED);
  if (entry.exists) return Fail(ERROR_ALREADY_EXISTS);
  if (mkdirat(entry.folder.get(), entry.name.c_str(), 0755) == 0) return TRUE;
  return Fail(errno == EEXIST ? ERROR_ALREADY_EXISTS : ErrorFromErrno(errno));
}

DWORD WINAPI GetFileAttributesW(LPCWSTR path) {
  WindowsName name;
  Entry entry;
  DWORD error = Resolve(path, MAX_PATH, name, entry);
  if (error == ERROR_SUCCESS && name.device != Device::kNone) error = ERROR_ACCESS_DENIED;
  if (error == ERROR_SUCCESS && !entry.exists) error = ERROR_FILE_NOT_FOUND;
  if (error == ERROR_SUCCESS) error = FolderExpected(name, entry);
  if (error != ERROR_SUCCESS) {
    SetError(error);
    return INVALID_FILE_ATTRIBUTES;
  }
  if (IsFolder(entry)) return FILE_ATTRIBUTE_DIRECTORY;
  // Files made by CreateFileW carry the archive flag, as on Windows.
  return FILE_ATTRIBUTE_ARCHIVE | (ReadOnly(entry.st) ? FILE_ATTRIBUTE_READONLY : 0u);
}

HANDLE WINAPI CreateFileW(LPCWSTR path, DWORD desiredAccess, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD,
                          HANDLE) {
  auto refuse = [](DWORD error) {
    SetError(error);
    return INVALID_HANDLE_VALUE;
  };
  if (DWORD error = TakeFileCallFailure(win32sim::FileCall::kCreate)) return refuse(error);
  if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING) return refuse(ERROR_INVALID_PARAMETER);
  WindowsName name;
  Entry entry;
  if (DWORD error = Resolve(path, MAX_PATH, name, entry); error != ERROR_SUCCESS) return refuse(error);
  bool read = (desiredAccess & GENERIC_READ) != 0;
  bool write = (desiredAccess & (GENERIC_WRITE | FILE_APPEND_DATA)) != 0;
  int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY);
  if ((desiredAccess & FILE_APPEND_DATA) && !(desiredAccess & GENERIC_WRITE)) flags |= O_APPEND;
  const bool truncates = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
  const bool isNull = name.device == Device::kNull;
  int fd = -1;
  if (name.device == Device::kAbsent) return refuse(ERROR_FILE_NOT_FOUND);
  if (isNull) {
    fd = open("/dev/null", flags & ~O_NOFOLLOW);  // the one device there is
  } else {
    if (IsFolder(entry)) return refuse(ERROR_ACCESS_DENIED);
    if (DWORD error = FolderExpected(name, entry); error != ERROR_SUCCESS) return refuse(error);
    // Devices, pipes and sockets planted on the disk are no Windows files.
    if (entry.exists && !S_ISREG(entry.st.st_mode)) return refuse(ERROR_ACCESS_DENIED);
    if (entry.exists && ReadOnly(entry.st) && (write || truncates)) return refuse(ERROR_ACCESS_DENIED);
    // A second name of a file may lie outside the sandbox: such a file is not written through.
    if (entry.exists && entry.st.st_nlink > 1 && (write || truncates)) return refuse(ERROR_ACCESS_DENIED);
    switch (disposition) {
      case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
      case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
      case OPEN_ALWAYS: flags |= O_CREAT; break;
      case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
      default: break;
    }
    fd = openat(entry.folder.get(), entry.name.c_str(), flags, 0644);
  }
  if (fd < 0) return refuse(ErrorFromErrno(errno));
  // Checked again on what was opened: the disk may have changed since the name was looked up.
  struct stat st{};
  if (fstat(fd, &st) != 0 || !(isNull ? S_ISCHR(st.st_mode) : S_ISREG(st.st_mode)) ||
      (!isNull && st.st_nlink > 1 && (write || truncates))) {
    close(fd);
    return refuse(ERROR_ACCESS_DENIED);
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // Windows reports an existing file that CREATE_ALWAYS or OPEN_ALWAYS opened.
  bool existed = entry.exists || isNull;
  SetError(existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                  : ERROR_SUCCESS);
  SimFile* file = new SimFile{fd, read, write};
  OpenFiles().insert(file);
  return file;
}

BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPVOID) {
  SimFile* f = AsFile(file);
  if (read) *read = 0;
  if (f == nullptr) return Fail(ERROR_INVALID_HANDLE);
  if (!f->readable) return Fail(ERROR_ACCESS_DENIED);
  if (buffer == nullptr && toRead > 0) return Fail(ERROR_INVALID_PARAMETER);
  if (DWORD error = TakeFileCallFailure(win32sim::FileCall::kRead)) return Fail(error);
  ssize_t n;
  do {
    n = ::read(f->fd, buffer, toRead);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return Fail(ERROR_READ_FAULT);
  if (read) *read = static_cast<DWORD>(n);
  return TRUE;
}

BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPVOID) {
  SimFile* f = AsFile(file);
  if (written) *written = 0;
  if (f == nullptr) return Fail(ERROR_INVALID_HANDLE);
  if (!f->writable) return Fail(ERROR_ACCESS_DENIED);
  if (buffer == nullptr && toWrite > 0) return Fail(ERROR_INVALID_PARAMETER);
  if (DWORD error = TakeFileCallFailure(win32sim::FileCall::kWrite)) return Fail(error);
  if (win32sim::detail::Get().shortWriteBytes >= 0) {
    toWrite = std::min<DWORD>(toWrite, static_cast<DWORD>(win32sim::detail::Get().shortWriteBytes));
    win32sim::detail::Get().shortWriteBytes = -1;
  }
  const char* p = static_cast<const char*>(buffer);
  DWORD done = 0;
  while (done < toWrite) {
    ssize_t n = ::write(f->fd, p + done, toWrite - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (written) *written = done;
      return Fail(n < 0 && errno == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT);
    }
    done += static_cast<DWORD>(n);
  }
  if (written) *written = done;
  return TRUE;
}

BOOL WINAPI FlushFileBuffers(HANDLE file) {
  SimFile* f = AsFile(file);
  if (f == nullptr) return Fail(ERROR_INVALID_HANDLE);
  if (DWORD error = TakeFileCallFailure(win32sim::FileCall::kFlush)) return Fail(error);
  if (!f->writable) return Fail(ERROR_ACCESS_DENIED);
  return fsync(f->fd) == 0 ? TRUE : Fail(ERROR_WRITE_FAULT);
}

DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method) {
  SimFile* f = AsFile(file);
  if (f == nullptr) {
    SetError(ERROR_INVALID_HANDLE);
    return 0xFFFFFFFFu;
  }
  int64_t offset = distanceHigh ? (static_cast<int64_t>(*distanceHigh) << 32) | static_cast<uint32_t>(distance)
                                : static_cast<int64_t>(distance);
  if (method > FILE_END) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0xFFFFFFFFu;
  }
  int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : SEEK_END;
  off_t at = lseek(f->fd, offset, whence);
  if (at < 0) {
    SetError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : ErrorFromErrno(errno));
    return 0xFFFFFFFFu;
  }
  if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<int64_t>(at) >> 32);
  SetError(ERROR_SUCCESS);
  return static_cast<DWORD>(at & 0xFFFFFFFF);
}

BOOL WINAPI CloseHandle(HANDLE object) {
  SimFile* f = AsFile(object);
  if (f == nullptr) return Fail(ERROR_INVALID_HANDLE);
  OpenFiles().erase(f);
  int rc = close(f->fd);
  delete f;
  // An armed failure is reported after the handle is given back, so nothing leaks.
  if (DWORD error = TakeFileCallFailure(win32sim::FileCall::kClose)) return Fail(error);
  return rc == 0 ? TRUE : Fail(ERROR_INVALID_HANDLE);
}

BOOL WINAPI DeleteFileW(LPCWSTR path) {
  if (DWORD error = TakeFileCallFailure(win32sim::FileCall::kDelete)) return Fail(error);
  WindowsName name;
  Entry entry;
  if (DWORD error = Resolve(path, MAX_PATH, name, entry); error != ERROR_SUCCESS) return Fail(error);
  if (name.device != Device::kNone) return Fail(ERROR_ACCESS_DENIED);
  if (!entry.exists) return Fail(ERROR_FILE_NOT_FOUND);
  if (DWORD error = FolderExpected(name, entry); error != ERROR_SUCCESS) return Fail(error);
  if (IsFolder(entry) || ReadOnly(entry.st)) return Fail(ERROR_ACCESS_DENIED);
  if (unlinkat(entry.folder.get(), entry.name.c_str(), 0) == 0) return TRUE;
  return Fail(ErrorFromErrno(errno));
}

BOOL WINAPI MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
  if (DWORD error = TakeFileCallFailure(win32sim::FileCall::kMove)) return Fail(error);
  if (from == nullptr || to == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  WindowsName fromName, toName;
  Entry source, target;
  if (DWORD error = Resolve(from, MAX_PATH, fromName, source); error != ERROR_SUCCESS) return Fail(error);
  if (DWORD error = Resolve(to, MAX_PATH, toName, target); error != ERROR_SUCCESS) return Fail(error);
  if (fromName.device != Device::kNone || toName.device != Device::kNone) return Fail(ERROR_ACCESS_DENIED);
  if (!source.exists) return Fail(ERROR_FILE_NOT_FOUND);
  if (source.isRoot || target.isRoot) return Fail(ERROR_ACCESS_DENIED);
  if (fromName.drive != toName.drive && !(flags & MOVEFILE_COPY_ALLOWED)) return Fail(ERROR_NOT_SAME_DEVICE);
  std::string targetName = target.name;
  // The same entry under another case is a rename of its case.
  bool sameEntry = target.exists && target.st.st_dev == source.st.st_dev && target.st.st_ino == source.st.st_ino;
  if (sameEntry) {
    targetName = win32sim::NarrowToUtf8(toName.parts.back());
  } else if (target.exists) {
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) return Fail(ERROR_ALREADY_EXISTS);
    if (IsFolder(target) || ReadOnly(target.st)) return Fail(ERROR_ACCESS_DENIED);
  }
  if (renameat(source.folder.get(), source.name.c_str(), target.folder.get(), targetName.c_str()) == 0) return TRUE;
  return Fail(ErrorFromErrno(errno));
}

UINT WINAPI GetTempFileNameW(LPCWSTR folder, LPCWSTR prefix, UINT unique, LPWSTR tempFileName) {
  if (folder == nullptr || tempFileName == nullptr) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The folder must exist, also when only a name is made.
  const DWORD attributes = GetFileAttributesW(folder);
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    SetError(ERROR_DIRECTORY);
    return 0;
  }
  std::wstring base(folder);
  // Room for the separator, three prefix characters, four digits and ".TMP" within MAX_PATH.
  if (base.size() > MAX_PATH - 14) {
    SetError(ERROR_BUFFER_OVERFLOW);
    return 0;
  }
  if (!base.empty() && base.back() != L'\\' && base.back() != L'/') base.push_back(L'\\');
  std::wstring pre = prefix ? std::wstring(prefix).substr(0, 3) : std::wstring();
  auto nameFor = [&](UINT value) {
    wchar_t hex[8];
    std::swprintf(hex, 8, L"%X", value & 0xFFFFu);
    return base + pre + hex + L".TMP";
  };
  auto hand = [&](const std::wstring& name, UINT value) {
    std::wmemcpy(tempFileName, name.c_str(), name.size() + 1);
    SetError(ERROR_SUCCESS);
    return value;
  };
  // With a number of its own the caller creates the file; only the name is made.
  if (unique != 0) return hand(nameFor(unique), unique);
  // Otherwise the number starts from the system time and counts up past names already taken.
  UINT start = static_cast<UINT>(win32sim::SystemFileTime() / 10000) & 0xFFFFu;
  if (start == 0) start = 1;
  UINT value = start;
  do {
    std::wstring name = nameFor(value);
    WindowsName parsed;
    Entry entry;
    DWORD error = Resolve(name.c_str(), MAX_PATH, parsed, entry);
    if (error == ERROR_SUCCESS && parsed.device != Device::kNone) error = ERROR_ACCESS_DENIED;
    if (error == ERROR_SUCCESS && !entry.exists) {
      int fd = openat(entry.folder.get(), entry.name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW,
                      0644);
      if (fd >= 0) {
        close(fd);
        return hand(name, value);
      }
      if (errno != EEXIST) error = ErrorFromErrno(errno);
    }
    if (error != ERROR_SUCCESS) {
      SetError(error);
      return 0;
    }
    value = value == 0xFFFFu ? 1 : value + 1;
  } while (value != start);
  SetError(ERROR_FILE_EXISTS);
  return 0;
}

}  // extern "C"
