#include "sysutils.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace sysutils {

std::string InOutErrorMessage(int code) {
  switch (code) {
    case 2: return "File not found";
    case 3: return "Path not found";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    default: return "I/O error " + std::to_string(code);
  }
}

EInOutError::EInOutError(int code, const std::string& message)
    : std::runtime_error(message), code_(code) {}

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
    case EACCES: case EPERM: case EROFS: case EISDIR: code = 5; break;
    case ENOSPC: case EDQUOT: code = 101; break;
    default: code = err; break;
  }
  return EInOutError(code, InOutErrorMessage(code));
}

void ReadRecords(const fs::path& path, std::uint8_t* dest, std::size_t bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw EInOutError::FromErrno(errno, path);
  struct stat st{};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw EInOutError::FromErrno(EISDIR, path);
  }
  std::size_t done = 0;
  while (done < bytes) {
    std::uint8_t record[kRecordSize];
    std::size_t want = std::min(kRecordSize, bytes - done);
    std::size_t got = 0;
    while (got < want) {
      ssize_t n = ::read(fd, record + got, want - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        int err = errno;
        ::close(fd);
        throw EInOutError::FromErrno(err, path);
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (got < want) {
      ::close(fd);
      throw EInOutError(100, InOutErrorMessage(100));
    }
    std::copy(record, record + want, dest + done);
    done += want;
  }
  ::close(fd);
}

void WriteFileReplacing(const fs::path& path, const void* data, std::size_t bytes) {
  fs::path tmp = path;
  tmp += ".tmp-" + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw EInOutError::FromErrno(errno, path);
  auto fail = [&](int err) {
    ::close(fd);
    ::unlink(tmp.c_str());
    throw EInOutError::FromErrno(err, path);
  };
  const auto* p = static_cast<const std::uint8_t*>(data);
  std::size_t done = 0;
  while (done < bytes) {
    ssize_t n = ::write(fd, p + done, bytes - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno);
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) fail(errno);
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    throw EInOutError::FromErrno(err, path);
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    throw EInOutError::FromErrno(err, path);
  }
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

DiskSpace QueryDiskSpace(const fs::path& path) {
  struct statvfs vfs{};
  if (::statvfs(path.c_str(), &vfs) != 0) return {};
  return {static_cast<std::int64_t>(vfs.f_bavail) * static_cast<std::int64_t>(vfs.f_frsize),
          static_cast<std::int64_t>(vfs.f_blocks) * static_cast<std::int64_t>(vfs.f_frsize)};
}

}  // namespace sysutils
