/*
 * Maps each Windows path to a host path through winpath::ToHost, then creates folder trees, tests
 * for or removes a file or link without following it, or compares two host files byte for byte. A
 * Windows path that winpath cannot map makes its function return false.
 */
#include "shell/fileops.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "winpath/winpath.h"

namespace fs = std::filesystem;

namespace shell {

bool ForceDirectories(const std::string& windowsPath) {
  auto host = winpath::ToHost(windowsPath);
  if (!host) return false;
  std::error_code ec;
  fs::create_directories(*host, ec);
  // The result comes from is_directory, so a folder that already existed counts as success and a
  // file standing at the name as failure.
  return fs::is_directory(*host, ec);
}

namespace {
bool FileOrLink(const fs::path& p) {
  struct stat st{};
  // lstat, not stat: a link is judged as itself, so a dangling link or a link to a folder still
  // counts.
  if (::lstat(p.c_str(), &st) != 0) return false;
  return S_ISREG(st.st_mode) || S_ISLNK(st.st_mode);
}
}  // namespace

bool FileOrLinkExists(const std::string& windowsPath) {
  auto host = winpath::ToHost(windowsPath);
  return host && FileOrLink(*host);
}

bool DeleteFile(const std::string& windowsPath) {
  auto host = winpath::ToHost(windowsPath);
  if (!host || !FileOrLink(*host)) return false;
  return ::unlink(host->c_str()) == 0;  // unlink removes a link itself, and never a folder
}

bool SameContent(const std::filesystem::path& a, const std::filesystem::path& b) {
  const int fa = ::open(a.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fa < 0) return false;
  const int fb = ::open(b.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fb < 0) {
    ::close(fa);
    return false;
  }
  struct stat sa{}, sb{};
  bool same = ::fstat(fa, &sa) == 0 && ::fstat(fb, &sb) == 0 && S_ISREG(sa.st_mode) && S_ISREG(sb.st_mode) &&
              sa.st_size == sb.st_size;
  // Two names of one inode are equal without reading; otherwise equal sizes are still confirmed
  // block by block.
  if (same && !(sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino)) {
    std::vector<char> ba(1 << 16), bb(1 << 16);
    for (;;) {
      const ssize_t na = ::read(fa, ba.data(), ba.size());
      if (na < 0 && errno == EINTR) continue;
      if (na <= 0) {
        // Reaching the end of a with every block matched means equal; a read error means not.
        same = na == 0;
        break;
      }
      ssize_t nb = 0;
      while (nb < na) {  // the same count from b, however its reads split
        const ssize_t n = ::read(fb, bb.data() + nb, static_cast<std::size_t>(na - nb));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        nb += n;
      }
      if (nb != na || std::memcmp(ba.data(), bb.data(), static_cast<std::size_t>(na)) != 0) {
        same = false;
        break;
      }
    }
  }
  ::close(fa);
  ::close(fb);
  return same;
}

}  // namespace shell
