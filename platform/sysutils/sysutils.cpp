#include "sysutils/sysutils.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace sysutils {

std::string InOutErrorMessage(int code) {
  switch (code) {
    case 2: return "File not found";
    case 3: return "Path not found";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 223: return "File too large";
    default: return "I/O error " + std::to_string(code);
  }
}

std::string InOutErrorMessage(int code, const fs::path& file) {
  return InOutErrorMessage(code) + ": \"" + file.string() + "\"";
}

EInOutError::EInOutError(int code, const std::string& message)
    : std::runtime_error(message), code_(code) {}

EInOutError EInOutError::ForFile(int code, const fs::path& file, std::string_view reason) {
  std::string message = InOutErrorMessage(code, file);
  if (!reason.empty()) message.append(" ").append(reason);
  EInOutError error(code, message);
  error.reason_ = reason;
  return error;
}

EInOutError EInOutError::FromErrno(int err, const fs::path& path) {
  int code;
  switch (err) {
    case ENOENT: {
      std::error_code ec;
      code = fs::is_directory(path.parent_path().empty() ? fs::path(".") : path.parent_path(), ec)
                 ? 2 : 3;
      break;
    }
    case ENOTDIR: code = 3; break;
    case EACCES: case EPERM: case EROFS: case EISDIR: case ELOOP: code = 5; break;
    case ENOSPC: case EDQUOT: case EFBIG: code = 101; break;
    default: code = err; break;
  }
  return ForFile(code, path);
}

namespace {

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// What stands at a name that is no regular file, for the message that refuses it.
const char* NotAFile(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISFIFO(mode)) return "is a pipe (FIFO), not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  return "is not a regular file";
}

// Opens a regular file for reading. A FIFO is opened without blocking and refused like a folder
// or a device: none of them is a file the console can read.
int OpenRegularForRead(const fs::path& path) {
  struct stat st{};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) throw EInOutError::ForFile(5, path, NotAFile(st.st_mode));
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) throw EInOutError::FromErrno(errno, path);
  if (::fstat(fd.get(), &st) != 0) throw EInOutError::FromErrno(errno, path);
  if (!S_ISREG(st.st_mode)) throw EInOutError::ForFile(5, path, NotAFile(st.st_mode));
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  return fd.release();
}

// Reads up to `want` bytes; fewer only at the end of the file.
std::size_t ReadFully(int fd, std::uint8_t* dest, std::size_t want, const fs::path& path) {
  std::size_t got = 0;
  while (got < want) {
    const ssize_t n = ::read(fd, dest + got, want - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EInOutError::FromErrno(errno, path);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

// The kernel's rule for links in a sticky world-writable folder (/tmp), applied to every folder
// that others may write to, sticky or not: such a link is followed only when it belongs to us or
// to the folder's owner, so nobody can plant one that points a save at another file. `link` is
// the lstat of the link at `at`.
bool MayFollowLink(const fs::path& at, const struct stat& link) {
  const fs::path folder = at.parent_path().empty() ? fs::path(".") : at.parent_path();
  struct stat dir{};
  if (::stat(folder.c_str(), &dir) != 0) return false;
  const bool shared = (dir.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == ::geteuid() || link.st_uid == dir.st_uid;
}

// Why a write refuses `path`, whose final target (`target`, the same where it is no link) is no
// regular file: what stands there, and where a link leads.
std::string NotAFileAt(const fs::path& path, const fs::path& target, mode_t mode) {
  if (target == path) return NotAFile(mode);
  std::error_code ec;
  fs::path shown = fs::weakly_canonical(target, ec);
  if (ec) shown = target.lexically_normal();
  return "is a link to \"" + shown.string() + "\", which " + NotAFile(mode);
}

// The file a write to `path` really replaces: symbolic links followed to their final target
// (which need not exist yet). A link that the kernel would not follow is refused (code 5).
fs::path FinalTarget(const fs::path& path) {
  fs::path target = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st{};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
    if (!MayFollowLink(target, st))
      throw EInOutError::ForFile(5, path, (target == path ? std::string("is") : "leads to \"" + target.string() + "\",") +
                                              " a link of another user in a folder others may write to; not followed");
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
    if (n < 0 || static_cast<std::size_t>(n) >= link.size()) throw EInOutError::FromErrno(n < 0 ? errno : ELOOP, path);
    link.resize(static_cast<std::size_t>(n));
    const fs::path next(link);
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  throw EInOutError::FromErrno(ELOOP, path);
}

std::string RandomSuffix() {
  static thread_local std::mt19937_64 gen{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
  static const char hex[] = "0123456789abcdef";
  std::uint64_t v = gen();
  std::string s;
  for (int i = 0; i < 12; ++i, v >>= 4) s += hex[v & 15];
  return s;
}

}  // namespace

void ReadRecords(const fs::path& path, std::uint8_t* dest, std::size_t bytes) {
  Fd fd(OpenRegularForRead(path));
  std::size_t done = 0;
  while (done < bytes) {
    std::uint8_t record[kRecordSize];
    const std::size_t want = std::min(kRecordSize, bytes - done);
    if (ReadFully(fd.get(), record, want, path) < want) throw EInOutError::ForFile(100, path);
    std::copy(record, record + want, dest + done);
    done += want;
  }
}

std::string ReadRegularFile(const fs::path& path, std::size_t maxBytes) {
  Fd fd(OpenRegularForRead(path));
  std::string text;
  std::uint8_t chunk[16384];
  while (true) {
    const std::size_t got = ReadFully(fd.get(), chunk, sizeof chunk, path);
    if (text.size() + got > maxBytes)
      throw EInOutError::ForFile(223, path, "is larger than " + std::to_string(maxBytes) + " bytes");
    text.append(reinterpret_cast<const char*>(chunk), got);
    if (got < sizeof chunk) return text;
  }
}

void WriteFileReplacing(const fs::path& path, const void* data, std::size_t bytes) {
  const fs::path target = FinalTarget(path);
  struct stat old{};
  const bool hasOld = ::stat(target.c_str(), &old) == 0;
  if (hasOld && !S_ISREG(old.st_mode)) throw EInOutError::ForFile(5, path, NotAFileAt(path, target, old.st_mode));

  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  fs::path tmp;
  int raw = -1;
  // O_EXCL never opens what stands at the name, a planted link included: take another name.
  for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
    const std::string suffix = attempt == 0 ? std::to_string(::getpid()) : RandomSuffix();
    tmp = folder / ("." + target.filename().string() + ".tmp-" + suffix);
    raw = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, hasOld ? 0600 : 0666);
    if (raw < 0 && errno != EEXIST) throw EInOutError::FromErrno(errno, path);
  }
  if (raw < 0) throw EInOutError::FromErrno(EEXIST, path);
  Fd fd(raw);
  auto fail = [&](int err) {
    ::unlink(tmp.c_str());
    throw EInOutError::FromErrno(err, path);
  };
  if (hasOld) {
    if (::fchmod(fd.get(), old.st_mode & 0777) != 0) fail(errno);
    // Keep the group the file was shared with, where we may.
    [[maybe_unused]] const int kept = ::fchown(fd.get(), static_cast<uid_t>(-1), old.st_gid);
  }
  const auto* p = static_cast<const std::uint8_t*>(data);
  std::size_t done = 0;
  while (done < bytes) {
    const ssize_t n = ::write(fd.get(), p + done, bytes - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno);
    if (n == 0) fail(ENOSPC);
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd.get()) != 0) fail(errno);
  if (::close(fd.release()) != 0) fail(errno);
  if (std::rename(tmp.c_str(), target.c_str()) != 0) fail(errno);
  // The rename itself reaches the disk with the folder.
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

std::int64_t FileSize(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return -1;
  auto size = fs::file_size(path, ec);
  return ec ? -1 : static_cast<std::int64_t>(size);
}

bool FileExists(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool NameTaken(const fs::path& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0;
}

void IgnoreFileSizeSignal() {
  struct sigaction sa{};
  sa.sa_handler = SIG_IGN;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGXFSZ, &sa, nullptr);
}

DiskSpace QueryDiskSpace(const fs::path& path) {
  struct statvfs vfs{};
  if (::statvfs(path.c_str(), &vfs) != 0) return {};
  return {static_cast<std::int64_t>(vfs.f_bavail) * static_cast<std::int64_t>(vfs.f_frsize),
          static_cast<std::int64_t>(vfs.f_blocks) * static_cast<std::int64_t>(vfs.f_frsize)};
}

void WriteFileChecked(const std::filesystem::path& path, const void* data, std::size_t bytes) {
  struct stat st{};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    // No write bit at all, or none for us: the file is write-protected and must stay.
    const bool noWriteBit = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    if (noWriteBit || ::access(path.c_str(), W_OK) != 0) throw EInOutError::ForFile(5, path);
  }
  WriteFileReplacing(path, data, bytes);
}

}  // namespace sysutils
