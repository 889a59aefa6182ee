/*
 * Reads a file in full after checking what it is, and turns an image reference from an SVG into a
 * path below the SVG's folder. ResolveImageReference works on names: it strips the URL parts,
 * decodes, resolves links and compares folders. ReadRegularFile works on the opened descriptor and
 * repeats the file type check there. A refused reference comes back as a reason in the result,
 * while a file that cannot be read throws.
 */
#include "simhost/io/svg_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "simhost/io/document_json.h"

namespace simhost {
namespace {

// Closes the descriptor on every way out of ReadRegularFile, including the exceptions that
// `refuse` throws.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) close(fd);
  }
};

int HexDigit(char c) {
  return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

std::string PercentDecoded(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // A "%" without two hex digits after it stays as written. The text is decoded once: "%2541"
    // becomes "%41", not "A".
    if (s[i] == '%' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Whether `inner` is `outer` or lies below it (both canonical).
bool Inside(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  // Compares whole path components, so "/a/bc" does not count as lying inside "/a/b".
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i)
    if (i == inner.end() || *i != *o) return false;
  return true;
}

}  // namespace

std::string ReadRegularFile(const std::string& path, size_t cap, const std::string& what) {
  auto refuse = [&](const std::string& why) { throw DocumentFormatError("cannot read the " + what + " " + path + why); };
  Fd f;
  // Non-blocking, so that opening a pipe does not wait for a writer; what it opened is checked
  // before a byte is read.
  f.fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (f.fd < 0) refuse(std::string(": ") + std::strerror(errno));
  struct stat st{};
  // Asks about the open descriptor and not the path, so the checks and the reads concern the same
  // file even if the path is replaced meanwhile.
  if (fstat(f.fd, &st) != 0) refuse(std::string(": ") + std::strerror(errno));
  if (S_ISDIR(st.st_mode)) refuse(": it is a folder");
  if (!S_ISREG(st.st_mode)) refuse(": it is not a regular file (a device, a pipe or a socket)");
  const auto size = static_cast<unsigned long long>(st.st_size);
  if (size > cap) refuse(": it is larger than the " + std::to_string(cap >> 20) + " MiB an import reads");
  // A hole before the end: the file claims bytes that were never written.
  off_t hole = lseek(f.fd, 0, SEEK_HOLE);
  // A file without holes reports its own end as the first hole. A negative result, as for an empty
  // file or a file system without this query, passes.
  if (hole >= 0 && static_cast<unsigned long long>(hole) < size) refuse(": it is a sparse file (it has holes)");
  if (lseek(f.fd, 0, SEEK_SET) != 0) refuse(std::string(": ") + std::strerror(errno));
  int flags = fcntl(f.fd, F_GETFL);
  if (flags >= 0) fcntl(f.fd, F_SETFL, flags & ~O_NONBLOCK);
  std::string text(static_cast<size_t>(size), '\0');
  size_t done = 0;
  // One read may return less than was asked for, so the loop goes on until the size found above is
  // reached. Bytes appended after that are not read.
  while (done < text.size()) {
    ssize_t n = read(f.fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) refuse(std::string(": ") + std::strerror(errno));
    if (n == 0) break;  // it shrank while being read
    done += static_cast<size_t>(n);
  }
  text.resize(done);
  return text;
}

ImageReference ResolveImageReference(const std::string& href, const std::string& folder) {
  namespace fs = std::filesystem;
  std::string ref = href;
  bool url = false;
  if (ref.rfind("file:", 0) == 0) {
    ref = ref.substr(5);
    if (ref.rfind("//", 0) == 0) {
      // file://host/path: only the local host's (empty or "localhost") files.
      size_t slash = ref.find('/', 2);
      std::string host = ref.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
      if (!host.empty() && host != "localhost") return {"", "a file on another machine"};
      ref = slash == std::string::npos ? "" : ref.substr(slash);
    }
    url = true;
  } else {
    size_t colon = ref.find(':');
    size_t slash = ref.find('/');
    // A colon before the first slash marks a scheme, as in "https:". "a/b:c.png" stays a relative
    // path, and so does a single letter before the colon.
    if (colon != std::string::npos && (slash == std::string::npos || colon < slash) && colon > 1)
      return {"", "not a file (" + ref.substr(0, colon) + ":)"};
  }
  // Cut before decoding, so that a "%23" in a file name can still become a "#".
  if (size_t cut = ref.find_first_of("?#"); cut != std::string::npos) ref = ref.substr(0, cut);
  ref = PercentDecoded(ref);
  if (ref.empty()) return {"", "an empty reference"};
  if (ref.find('\0') != std::string::npos) return {"", "a path with a NUL"};
  std::error_code ec;
  fs::path base = fs::canonical(folder.empty() ? "." : folder, ec);
  if (ec) return {"", "the SVG's folder cannot be resolved"};
  fs::path candidate;
  if (fs::path(ref).is_absolute()) {
    // An absolute path is refused; a file: URL may name a file in the folder by its full path.
    if (!url) return {"", "an absolute path"};
    candidate = fs::path(ref);
  } else {
    candidate = base / ref;
  }
  // Resolves ".." and links while allowing the tail of the path to be missing. Inside needs this
  // canonical form, since it compares components as they stand.
  fs::path resolved = fs::weakly_canonical(candidate, ec);
  if (ec) return {"", "it cannot be resolved"};
  if (!Inside(resolved, base)) return {"", "it leads outside the SVG's folder"};
  fs::file_status status = fs::status(resolved, ec);
  if (ec || !fs::exists(status)) return {"", "no such file"};
  if (!fs::is_regular_file(status)) return {"", "not a regular file"};
  return {resolved.string(), ""};
}

}  // namespace simhost
