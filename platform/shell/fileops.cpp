#include "shell/fileops.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "winpath/winpath.h"

namespace fs = std::filesystem;

namespace shell {

bool ForceDirectories(const std::string& windowsPath) {
  auto host = winpath::ToHost(windowsPath);
  if (!host) return false;
  std::error_code ec;
  fs::create_directories(*host, ec);
  return fs::is_directory(*host, ec);
}

namespace {
bool FileOrLink(const fs::path& p) {
  struct stat st{};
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

}  // namespace shell
