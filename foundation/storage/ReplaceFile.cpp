/*
 * Writes new content to a temporary file and renames it over the target. The order matters: write,
 * fsync, close, rename, then fsync of the directory. Creation, rename and removal are relative to
 * one open directory descriptor, so both names stay in the same directory even if the path leading
 * to it changes meanwhile. Fail builds its message from errno, so errno is saved before clean-up
 * calls and put back after them.
 */
#include "foundation/storage/ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace PelPlugin::Security {
namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now and tells whether the close succeeded (a delayed write error shows up here).
  bool Close() {
    const int fd = fd_;
    // Clearing the field first keeps the destructor from closing the same number again, which by
    // then may belong to another open file.
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool Fail(std::string* error, const std::string& what) {
  if (error != nullptr) *error = what + ": " + std::strerror(errno);
  return false;
}

// Unique within the process and, through the process id, among processes.
std::string TemporaryName(const std::string& name) {
  static std::atomic<unsigned> counter{0};
  return std::string(kPartialFilePrefix) + name + "-" + std::to_string(::getpid()) + "-" +
         std::to_string(counter.fetch_add(1));
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    // A signal can interrupt the call before anything is written, so the same bytes are tried
    // again. A short write is handled below by cutting off the part already taken.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A return of zero sets no errno, so one is supplied for the message.
      if (written == 0) errno = EIO;
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

bool IsPartialFileName(std::string_view name) {
  return name.starts_with(kPartialFilePrefix);
}

bool ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string* error) {
  const std::string name = path.filename().string();
  const std::string where = path.string();
  if (name.empty() || name == "." || name == "..") {
    errno = EINVAL;
    return Fail(error, "cannot write " + where);
  }
  const std::filesystem::path parent = path.has_parent_path() ? path.parent_path() : ".";
  Descriptor dir(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (dir.get() < 0) return Fail(error, "cannot open the directory of " + where);

  const std::string temporary = TemporaryName(name);
  Descriptor file(
      ::openat(dir.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (file.get() < 0) return Fail(error, "cannot create a temporary file for " + where);
  // The content must be on the disk before the rename; otherwise a crash could leave the final
  // name on an incomplete file.
  bool written = WriteAll(file.get(), bytes) && ::fsync(file.get()) == 0;
  int writeErrno = errno;
  if (!file.Close() && written) {
    written = false;
    // A close error is reported only when writing went well; otherwise the earlier errno is kept.
    writeErrno = errno;
  }
  if (!written) {
    ::unlinkat(dir.get(), temporary.c_str(), 0);
    errno = writeErrno;
    return Fail(error, "cannot write " + where);
  }
  if (::renameat(dir.get(), temporary.c_str(), dir.get(), name.c_str()) != 0) {
    const int renameErrno = errno;
    ::unlinkat(dir.get(), temporary.c_str(), 0);
    errno = renameErrno;
    return Fail(error, "cannot replace " + where);
  }
  // The rename itself reaches the disk with the directory.
  ::fsync(dir.get());
  return true;
}

bool ReplaceFile(const std::filesystem::path& path, std::string_view text, std::string* error) {
  return ReplaceFile(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, error);
}

}  // namespace PelPlugin::Security
