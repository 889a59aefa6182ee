// The settings file in Documents\PexaData, read with full sharing and replaced atomically.
#include <string>

#include "core/errors.h"
#include "host_services/services.h"
#include "platform/win32.h"
#include "tools/settings/tool_settings.h"

namespace pexa {
namespace {

// Longest file accepted, in bytes; ParseToolSettings holds its text to the same length.
constexpr DWORD kMaxFileBytes = 128;
constexpr wchar_t kSettingsFileName[] = L"\\super-selection-settings.txt";

// Closes the handle when the work leaves early.
class FileHandle {
 public:
  explicit FileHandle(HANDLE h) : handle_(h) {}
  ~FileHandle() {
    if (Open()) (void)CloseHandle(handle_);  // an early exit; its own failure is the one reported
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  bool Open() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE get() const { return handle_; }
  // Closes now; false (with the last error set) when the system refuses.
  bool Close() {
    const HANDLE h = handle_;
    // Cleared before CloseHandle so that the destructor finds nothing open and can't close the
    // same handle twice, even when this close fails.
    handle_ = INVALID_HANDLE_VALUE;
    return CloseHandle(h) != FALSE;
  }

 private:
  HANDLE handle_;
};

}  // namespace

std::wstring ToolSettingsDirectory() {
  WCHAR folder[MAX_PATH] = {};
  const HRESULT result = SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, folder);
  RequireOrThrow(result >= 0 && folder[0] != 0, "Cannot locate selection settings directory");
  return std::wstring(folder) + L"\\PexaData";
}

bool ReadToolSettingsFile(ToolSettings& settings) {
  const std::wstring path = ToolSettingsDirectory() + kSettingsFileName;
  FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Open()) {
    const DWORD error = GetLastError();
    // A missing file or a missing folder is the normal first-run case and gives false, which sends
    // LoadToolSettings on to the host preference. Other open errors throw.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return false;
    ThrowIfWin32Failed(false, "Open selection settings");
  }
  // One byte more than the limit, so an oversized file shows itself without a size query: a
  // 200-byte file yields read = 129 and is rejected below, while one of exactly 128 bytes passes.
  // An empty file yields 0 and is rejected too.
  char bytes[kMaxFileBytes + 1] = {};
  DWORD read = 0;
  ThrowIfWin32Failed(ReadFile(file.get(), bytes, kMaxFileBytes + 1, &read, nullptr) != FALSE, "Read selection settings");
  ThrowIfWin32Failed(file.Close(), "Close selection settings");
  RequireOrThrow(read >= 1 && read <= kMaxFileBytes, "Invalid selection settings file size");
  // The caller's record is assigned only once the whole text has parsed, so a throw anywhere above
  // or in the parser leaves it as it was.
  settings = ParseToolSettings(std::string_view(bytes, read));
  return true;
}

void WriteToolSettingsFile(const std::string& text) {
  const std::wstring folder = ToolSettingsDirectory();
  if (CreateDirectoryW(folder.c_str(), nullptr) == FALSE) {
    const DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS) ThrowIfWin32Failed(false, "Create selection settings directory");
    // ERROR_ALREADY_EXISTS also comes back when a plain file has this name, so the attributes must
    // confirm a directory.
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    RequireOrThrow(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                   "Selection settings directory is not a folder");
  }
  WCHAR temporary[MAX_PATH] = {};
  // With 0 as the unique number, the call picks an unused name and creates an empty file there. It
  // sits in the target's own folder, so the final move is a rename within one volume. This stays
  // outside the try block because a failure here leaves no file to delete.
  ThrowIfWin32Failed(GetTempFileNameW(folder.c_str(), L"qsz", 0, temporary) != 0,
                     "Create temporary selection settings");
  const std::wstring target = folder + kSettingsFileName;
  try {
    // TRUNCATE_EXISTING fits because the temporary file already exists. Share mode 0 keeps others
    // from opening it until it is closed.
    FileHandle file(CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr));
    ThrowIfWin32Failed(file.Open(), "Open temporary selection settings");
    DWORD written = 0;
    ThrowIfWin32Failed(
        WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != FALSE,
        "Write selection settings");
    RequireOrThrow(written == text.size(), "Incomplete selection settings write");
    ThrowIfWin32Failed(FlushFileBuffers(file.get()) != FALSE, "Flush selection settings");
    // Must come before the move: this handle shares nothing, so the rename would fail while it is
    // open. The explicit close also turns a close failure into an error before the old settings
    // are replaced.
    ThrowIfWin32Failed(file.Close(), "Close temporary selection settings");
    ThrowIfWin32Failed(
        MoveFileExW(temporary, target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE,
        "Replace selection settings");
  } catch (...) {
    // Unwinding has already destroyed the FileHandle, so the temporary file is closed and can be
    // deleted. A failed delete is only reported, so that the caller gets the first error from the
    // rethrow.
    if (DeleteFileW(temporary) == FALSE) {
      ReportNativeHostError("directMarquee.settings.cleanup", "Cannot remove temporary selection settings");
    }
    throw;
  }
}

}  // namespace pexa
